// SPDX-License-Identifier: MIT
// The choice of an action's target: the active slot within reach in front of the
// player character; the last one found in the scan wins. With nothing in reach the
// action is answered by a caption of its own.
#include <array>
#include <string>

#include "game/Unit1.h"
#include "game/form/Decimal.h"
#include "game/stage/NoTarget.h"
#include "game/stage/Reach.h"

namespace stage {

std::string reachslot(const TForm1& f) {
    const long long ac = static_cast<long long>(f.actor_x) + f.actor->width() / 2;  // any script-set actor_x
    struct Family {
        const char* prefix;
        int count;
    };
    std::string found;
    for (const Family fam : {Family{"ppl", 6}, Family{"obj", 10}}) {
        for (int no = 1; no <= fam.count; ++no) {
            const std::string name = fam.prefix + qm::decimalAscii(no);
            const tk::Image& slot = f.imageNamed(name);
            if (!slot.enabled()) continue;
            const int tc = slot.left() + slot.width() / 2;
            const bool inReach = (f.actor_dir == u"right" && tc - f.chara_range < ac && ac < tc) ||
                                 (f.actor_dir == u"left" && tc < ac && ac < tc + f.chara_range);
            if (inReach) found = name;
        }
    }
    return found;
}

}  // namespace stage

void TForm1::com_basic(int comno) {
    mesdemo.clear();
    com_basic_select = comno;
    const std::string slot = stage::reachslot(*this);
    if (!slot.empty()) {
        activeobj = std::u16string(slot.begin(), slot.end());
        // "ppl3" in place 1 answers with the script ppl1_3.
        mesdemo = activeobj.substr(0, 3) + qm::decimal(place) + u"_" + activeobj.substr(3);
    }
    if (keycontrol || mousedown) return;
    if (!mesdemo.empty()) {
        act_caption_mode = true;
        messagestart();
    } else {
        act_caption_entry(stage::notargetanswer(comno));
    }
}
