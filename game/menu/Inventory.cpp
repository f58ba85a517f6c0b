// The inventory: fifty slots of item numbers, filled from the front.
#include "game/Unit1.h"

int TForm1::getitem(int getno) {
    for (int i = 1; i <= 50; ++i) {
        if (item[i] == 0) {
            item[i] = getno;
            return 1;
        }
    }
    return 0;
}

void TForm1::lostitem(int lostno) {
    int i = 1;
    while (i <= 50 && item[i] != lostno) ++i;
    if (i > 50) return;
    for (int j = i; j <= 49; ++j) item[j] = item[j + 1];
    item[50] = 0;
}

int TForm1::haveitem() {
    int last = 0;
    for (int i = 1; i <= 50; ++i) {
        if (item[i] >= 1) last = i;
    }
    return last;
}

// Items carry no display text of their own.
std::u16string TForm1::itemname(int /*itemno*/) { return {}; }
std::u16string TForm1::itemtext(int /*itemno*/) { return {}; }
