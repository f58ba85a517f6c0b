// SPDX-License-Identifier: MIT
// The inventory: fifty slots of item numbers, filled from the front, and the names
// and descriptions of the items from the item table.
#include "game/Unit1.h"
#include "game/menu/ItemTable.h"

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

// The table is read when an item is first named, so a faulty line is reported once.
const qm::ItemTable& TForm1::itemtable() {
    if (!itemTable_) itemTable_ = std::make_shared<const qm::ItemTable>(qm::loadItemTable());
    return *itemTable_;
}

// An item the table does not list has an empty name and description.
std::u16string TForm1::itemname(int itemno) {
    const qm::ItemTable::Entry* e = itemtable().find(itemno);
    return e ? e->name : std::u16string();
}

std::u16string TForm1::itemtext(int itemno) {
    const qm::ItemTable::Entry* e = itemtable().find(itemno);
    return e ? e->text : std::u16string();
}
