// SPDX-License-Identifier: MIT
// The built-in places: background, front layer, the objects and people standing in each
// place (shown or not by the story flags), and the walking values of the place.
#include <array>

#include "game/Unit1.h"
#include "game/form/Decimal.h"

namespace {

using Flags = std::array<int, 51>;

enum class SlotKind { Obj, Ppl };

struct SlotEntry {
    int place;
    SlotKind kind;
    int no;
    const char16_t* picture;  // empty: a hot spot
    int x, y;
    bool (*shown)(const Flags&);
};

bool always(const Flags&) { return true; }

// In the order in which showplace places them.
constexpr SlotEntry kSlots[] = {
    {1, SlotKind::Ppl, 1, u"mob1_l", 343, 185, [](const Flags& f) { return f[2] < 5; }},
    {1, SlotKind::Ppl, 2, u"actor2_l", 470, 190, always},
    {1, SlotKind::Ppl, 3, u"mob2_r", 200, 182, always},
    {1, SlotKind::Ppl, 4, u"mob3_r", 140, 185, always},
    {1, SlotKind::Obj, 1, u"obj1", 30, 244, [](const Flags& f) { return f[2] < 3; }},
    {1, SlotKind::Obj, 1, u"obj1", 343, 244, [](const Flags& f) { return f[2] == 5; }},

    {2, SlotKind::Ppl, 1, u"actor3_r", 78, 143, always},
    {2, SlotKind::Ppl, 2, u"mob4", 259, 141, always},
    {2, SlotKind::Ppl, 3, u"mob5", 466, 164, always},
    {2, SlotKind::Ppl, 4, u"mob2_l", 593, 131, [](const Flags& f) { return f[31] == 1 && f[10] != 2; }},
    {2, SlotKind::Obj, 1, u"", 37, 122, always},
    {2, SlotKind::Obj, 2, u"obj2", 389, 92, [](const Flags& f) { return f[6] == 0; }},
    {2, SlotKind::Obj, 3, u"", 143, 159, always},
    {2, SlotKind::Obj, 5, u"obj3", 174, 153, always},

    {3, SlotKind::Ppl, 1, u"mob4", 259, 141, always},
    {3, SlotKind::Ppl, 2, u"mob5", 466, 164, always},
    {3, SlotKind::Obj, 1, u"", 37, 122, always},
    {3, SlotKind::Obj, 2, u"obj2", 389, 92, [](const Flags& f) { return f[6] == 0; }},
    {3, SlotKind::Obj, 3, u"", 143, 159, always},
    // ナギ's seat: her scarf lies on it until it is taken (flag 21), then a hot spot with
    // the same centre, so the seat answers from where it did.
    {3, SlotKind::Obj, 4, u"obj4", 82, 180, [](const Flags& f) { return f[21] == 0; }},
    {3, SlotKind::Obj, 4, u"", 95, 159, [](const Flags& f) { return f[21] != 0; }},
    {3, SlotKind::Obj, 5, u"obj3", 174, 153, always},

    {4, SlotKind::Obj, 1, u"", 102, 126, always},
    {4, SlotKind::Obj, 2, u"", 168, 138, always},
    {4, SlotKind::Obj, 3, u"", 200, 138, always},
    {4, SlotKind::Obj, 4, u"", 504, 127, always},
    {4, SlotKind::Obj, 5, u"", 569, 142, always},
    {4, SlotKind::Obj, 6, u"", 349, 150, always},
    {4, SlotKind::Ppl, 1, u"actor4", 266, 136, always},
    {4, SlotKind::Ppl, 2, u"mob6_r", 436, 125, always},

    {5, SlotKind::Obj, 1, u"", 519, 180, always},
    {5, SlotKind::Obj, 2, u"", 202, 175, always},
    {5, SlotKind::Ppl, 1, u"actor4", 390, 157, always},
    {5, SlotKind::Ppl, 2, u"mob7", 41, 140, always},

    {6, SlotKind::Ppl, 1, u"actor2_r", 221, 139, always},
    {6, SlotKind::Ppl, 3, u"actor5", 339, 132, [](const Flags& f) { return f[28] == 1; }},
    {6, SlotKind::Ppl, 2, u"mob8_r", 336, 138, [](const Flags& f) { return f[28] != 1; }},
};

struct WalkValues {
    int walkSpeed, charaRange, actorY, mapLeft, mapRight;
};

// Places 1 to 6; place 1's right bound opens once the man on the platform has gone.
WalkValues walkValues(int place, const Flags& f) {
    switch (place) {
        case 1: return {2, 34, 182, 15, f[2] < 5 ? 317 : 620};
        case 2: return {2, 34, 132, 28, 620};
        case 3: return {2, 34, 132, 28, 620};
        case 4: return {2, 34, 125, 5, 620};
        case 5: return {2, 34, 142, 5, 620};
        default: return {2, 34, 127, 5, 620};
    }
}

const char* const kSlotNames[] = {"obj1", "obj2", "obj3", "obj4", "obj5", "obj6", "obj7", "obj8",
                                  "obj9", "obj10", "ppl1", "ppl2", "ppl3", "ppl4", "ppl5", "ppl6"};

}  // namespace

void TForm1::showplace() {
    clearplace();
    std::u16string name = u"bg";
    if (place <= 9)
        name += u"00";
    else if (place <= 99)
        name += u"0";
    name += qm::decimal(place);
    ImagefromRS("Bg", name, "jpg");
    if (place == 1 || place == 5) ImagefromRS("Bg_front", name + u"f", "bmp");
    walk_charge = 0;
    if (place < 1 || place > 6) return;

    for (const SlotEntry& e : kSlots) {
        if (e.place != place || !e.shown(flag)) continue;
        if (e.kind == SlotKind::Obj)
            showobj(e.no, e.picture, e.x, e.y);
        else
            showppl(e.no, e.picture, e.x, e.y);
    }
    const WalkValues w = walkValues(place, flag);
    walk_speed = w.walkSpeed;
    chara_range = w.charaRange;
    actor_y = w.actorY;
    map_left = w.mapLeft;
    map_right = w.mapRight;
}

void TForm1::clearplace() {
    Bg->clearPicture();
    Bg_front->clearPicture();
    actor->clearPicture();
    for (const char* slotName : kSlotNames) {
        tk::Image& slot = imageNamed(slotName);
        slot.clearPicture();
        slot.setLeft(-1);
        slot.setTop(-1);
        slot.setEnabled(false);
    }
}

std::u16string TForm1::placename(int placeno) { return placeno == 1 ? u"\u3000" : u""; }
