// The choice of an action's target: the active slot within reach in front of the
// player character; the last one found in the scan wins.
#include <string>

#include "game/Unit1.h"
#include "game/form/Decimal.h"

void TForm1::com_basic(int comno) {
    mesdemo.clear();
    com_basic_select = comno;
    const long long ac = static_cast<long long>(actor_x) + actor->width() / 2;  // any script-set actor_x

    struct Family {
        const char* prefix;
        int count;
    };
    for (const Family fam : {Family{"ppl", 6}, Family{"obj", 10}}) {
        for (int no = 1; no <= fam.count; ++no) {
            const std::string name = fam.prefix + qm::decimalAscii(no);
            const tk::Image& slot = imageNamed(name);
            if (!slot.enabled()) continue;
            const int tc = slot.left() + slot.width() / 2;
            const bool inReach = (actor_dir == u"right" && tc - chara_range < ac && ac < tc) ||
                                 (actor_dir == u"left" && tc < ac && ac < tc + chara_range);
            if (!inReach) continue;
            activeobj = std::u16string(name.begin(), name.end());
            mesdemo = std::u16string(fam.prefix, fam.prefix + 3) + qm::decimal(place) + u"_" + qm::decimal(no);
        }
    }
    if (!mesdemo.empty() && !keycontrol && !mousedown) {
        act_caption_mode = true;
        messagestart();
    }
}
