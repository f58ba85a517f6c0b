#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Authoring aid: draws first drafts of the small bitmaps and writes them as pixel grids.

    draw_sprites.py <data/art/sprites>  [NAME ...]

The grids in data/art/sprites are the sources the build reads; this tool only makes
drafts of them from a few body measurements and poses, so that a whole cast can be
redrawn in one go. Touch-ups by hand go into the grids (and are lost if a draft is
written over them again, so name the sprites to redraw).
"""
import math
import os
import sys

import pillow  # noqa: F401,E402  (before Pillow itself)
from PIL import Image  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sprite  # noqa: E402
from figure import (BALLOON_KEY, KEY, P, Fig, body_front, body_side, darker, draw_seated_side,  # noqa: E402
                    head_front, outline)

# -- the cast ------------------------------------------------------------------------
# The player character, メスエス: a young traveller with a teal coat, rust scarf and a satchel.
HERO = dict(skin=P["skin"], hair=P["hair_black"], hair_style="messy", top=P["teal"], bottom=P["charcoal"],
            shoes=P["brown2"], scarf=P["rust"], satchel=P["tan"], bag_strap=P["brown"], coat_len=10,
            head=16, torso=29, shoulder_w=13)

HERO_POSES = {
    "": dict(legs=(-1, 1, 0), arms=(-1, 1)),
    "1": dict(legs=(-6, 6, 0), arms=(5, -4)),
    "2": dict(legs=(-1, 1, 3), arms=(1, 0), bob=-1),
    "3": dict(legs=(6, -6, 0), arms=(-5, 5)),
}

# ナギ, the travelling companion: short dark hair with a clip, grey travelling coat, mustard scarf.
COMPANION = dict(skin=P["skin"], hair=P["hair_black"], hair_style="bob", clip=P["red"], top=P["coat_grey"],
                 bottom=P["charcoal"], shoes=P["brown2"], coat_len=14, scarf=P["mustard"], head=16,
                 torso=26, shoulder_w=12, blush=True, buttons=P["ink"])


def hero(d):
    for side in ("r", "l"):
        for frame, pose in HERO_POSES.items():
            f = Fig(38, 86)
            body_side(f, dict(HERO), pose)
            img = outline(f.img)
            if side == "l":
                img = img.transpose(Image.FLIP_LEFT_RIGHT)
            save(d, f"actor1_{side}{frame}", img, f"the player character, facing {'right' if side == 'r' else 'left'}"
                 + (f", walking frame {frame}" if frame else ", standing"))


def companion(d):
    f = Fig(38, 74)
    body_side(f, dict(COMPANION), dict(legs=(-1, 1, 0), arms=(-1, 1)))
    img = outline(f.img)
    save(d, "actor2_r", img, "the travelling companion, standing, facing right")
    save(d, "actor2_l", img.transpose(Image.FLIP_LEFT_RIGHT), "the travelling companion, standing, facing left")
    # seated on the long bench, facing right
    f = Fig(43, 63)
    s = dict(COMPANION)
    draw_seated_side(f, s)
    save(d, "actor3_r", outline(f.img), "the travelling companion, seated, facing right")
    # front view, hands clasped
    f = Fig(40, 66)
    s = dict(COMPANION, coat_len=12, torso=25, shoulder_w=13, head=15, scarf=None)
    body_front(f, s, dict(hands="clasped"))
    # the scarf held in both hands, hanging down
    f.poly([(16, 39), (24, 39), (23, 52), (17, 52)], P["mustard"])
    f.rect(17, 50, 23, 52, darker(P["mustard"], 0.85))
    f.ell(17, 37, 23, 41, P["skin"])
    save(d, "actor4", outline(f.img), "the travelling companion, facing the player")


def trouble_man(d):
    s = dict(skin=(214, 150, 120), skin2=(186, 118, 96), hair=P["hair_black"], hair_style="messy", top=P["brown"],
             bottom=P["brown2"], shoes=P["shoe"], shirt=P["offwhite"], tie=P["red"], brow="angry", head=15, torso=28,
             shoulder_w=16, mouth=P["ink"], leg_w=6, arm_w=5, top_pad=7)
    f = Fig(38, 84)
    body_side(f, s, dict(legs=(-4, 4, 0), arms_up=True))
    img = outline(f.img)
    save(d, "mob1_l", img.transpose(Image.FLIP_LEFT_RIGHT), "the man on the platform: rumpled suit, loosened tie, arms raised, facing left")


STAFF = dict(skin=P["skin"], hair=P["hair_black"], hair_style="cap", cap=P["navy"], visor=P["ink"], top=P["navy"],
             bottom=P["navy2"], shoes=P["shoe"], buttons=P["gold"], shirt=P["offwhite"], tie=P["navy2"], head=15,
             torso=30, shoulder_w=14)


def staff(d):
    f = Fig(38, 86)
    body_side(f, dict(STAFF), dict(legs=(-1, 1, 0), arms=(-1, 1)))
    img = outline(f.img)
    save(d, "mob2_r", img, "station or train attendant in a navy uniform and cap, facing right")
    save_mirror(d, "mob2_l", "mob2_r", "the attendant facing left")


def woman_passenger(d):
    s = dict(skin=P["skin_old"], hair=P["hair_grey"], hair_style="hat", hat=P["plum"], hat_band=P["rose"],
             top=P["olive"], bottom=(70, 60, 64), shoes=P["red2"], skirt=P["olive2"], skirt_len=20, coat_len=18,
             head=15, torso=27, shoulder_w=13, mouth=P["rose"], top_pad=2,
             carry=lambda f, h: (f.poly([(h[0] - 5, h[1] + 2), (h[0] + 5, h[1] + 2), (h[0] + 4, h[1] + 13), (h[0] - 4, h[1] + 13)], P["straw"]),
                                 f.rect(h[0] - 4, h[1] + 6, h[0] + 4, h[1] + 7, P["red2"]),
                                 f.px(h[0] - 2, h[1] + 1, P["green"]), f.px(h[0] - 1, h[1], P["green"]),
                                 f.ell(h[0] - 1.5, h[1] - 1, h[0] + 1.5, h[1] + 2, P["skin_old"])))
    f = Fig(38, 81)
    body_side(f, s, dict(legs=(-1, 1, 0), arms=(-1, 2)))
    save(d, "mob3_r", outline(f.img), "woman passenger: an elderly lady with a hat and a shopping bag, facing right")


def seated_man(d):
    """Seated on the long bench, facing the aisle, reading a newspaper."""
    f = Fig(38, 72)
    s = dict(skin=P["skin_old"], hair=P["hair_grey"], hair_style="short", top=P["brown"], bottom=P["charcoal"],
             shoes=P["shoe"], glasses=True, head=15)
    cx = 18.5
    # legs: thighs toward the viewer, shins down
    for side in (-1, 1):
        x = cx + side * 4
        f.rect(x - 3, 48, x + 3, 55, darker(s["bottom"], 0.9))
        f.limb((x, 55), (x, 67), 6, s["bottom"])
        f.poly([(x - 3, 67), (x + 3, 67), (x + 4, 71), (x - 4, 71)], s["shoes"])
    f.poly([(cx - 9, 20), (cx - 6, 17), (cx + 6, 17), (cx + 9, 20), (cx + 10, 50), (cx - 10, 50)], s["top"])
    f.rect(cx - 1, 15, cx + 1, 18, P["skin2"])
    head_front(f, cx, 1, 13, 15, s)
    # newspaper held open at the chest
    paper = P["cream"]
    f.poly([(cx - 14, 27), (cx + 14, 27), (cx + 15, 45), (cx - 15, 45)], paper)
    f.rect(cx, 27, cx, 45, P["steel"])
    for i in range(5):
        f.rect(cx - 12, 30 + i * 3, cx - 3, 30 + i * 3, P["steel"])
        f.rect(cx + 3, 30 + i * 3, cx + 12, 30 + i * 3, P["steel"])
    f.rect(cx - 12, 29, cx - 6, 31, P["grey2"])
    for side in (-1, 1):
        f.ell(cx + side * 15 - 2, 33, cx + side * 15 + 2, 37, s["skin"])
    save(d, "mob4", outline(f.img), "seated man reading a newspaper on the long bench")


def lying_man(d):
    """Asleep along the bench seats, head to the right, 120 x 28."""
    f = Fig(120, 28)
    s = dict(skin=P["skin_old"], hair=P["hair_grey"], hair_style="short", top=P["blue2"], bottom=P["charcoal"], shoes=P["shoe"])
    # legs to the left, slightly bent
    f.limb((60, 20), (30, 18), 7, s["bottom"])
    f.limb((30, 18), (12, 22), 6, s["bottom"])
    f.limb((58, 23), (32, 23), 7, darker(s["bottom"], 0.85))
    f.limb((32, 23), (14, 25), 6, darker(s["bottom"], 0.85))
    f.poly([(4, 18), (12, 18), (12, 27), (4, 27)], s["shoes"])
    f.poly([(6, 21), (14, 21), (14, 27), (6, 27)], darker(s["shoes"], 0.8))
    # torso
    f.poly([(58, 13), (96, 11), (98, 26), (58, 27)], s["top"])
    f.rect(60, 24, 96, 25, darker(s["top"], 0.8))
    # arm folded over the chest
    f.limb((92, 15), (78, 19), 5, darker(s["top"], 0.9))
    f.limb((78, 19), (66, 17), 4.5, darker(s["top"], 0.9))
    f.ell(62, 15, 67, 19, s["skin"])
    # his coat spread over him
    f.poly([(34, 14), (94, 9), (97, 24), (92, 27), (36, 27), (30, 22)], P["brown"])
    f.poly([(40, 22), (92, 20), (92, 23), (40, 25)], P["brown2"])
    f.rect(88, 10, 95, 14, P["tan"])
    # jacket rolled as a pillow, head on it
    f.ell(102, 18, 118, 27, P["olive"])
    f.ell(98, 6, 113, 21, s["skin"])
    f.ell(99, 4, 115, 13, s["hair"])
    f.poly([(110, 6), (116, 8), (115, 17), (111, 18)], s["hair"])
    f.rect(103, 14, 105, 14, P["ink"])
    f.rect(100, 17, 101, 17, P["skin2"])
    # little "z" drawn as pixels
    for i, (x, y) in enumerate([(88, 1), (89, 1), (90, 1), (89, 2), (88, 3), (89, 3), (90, 3)]):
        f.px(x, y, P["blue"])
    save(d, "mob5", outline(f.img, skip=(P["blue"],)), "old man asleep along the seats, his coat over him")


def bag_man(d):
    s = dict(skin=P["skin"], hair=P["hair_brown"], hair_style="short", top=P["blue2"], bottom=P["blue2"],
             shoes=P["shoe"], shirt=P["offwhite"], tie=P["mustard"], glasses=True, brow="worried", head=15, torso=29,
             shoulder_w=12, leg_w=4.5)
    f = Fig(34, 84)
    body_side(f, s, dict(legs=(-2, 2, 0), arms=(-1, 0), fist=True))
    save(d, "mob6_r", outline(f.img), "nervous young salesman who left his bag on the train, facing right")


def acquaintance(d):
    s = dict(skin=P["skin_old"], hair=P["hair_grey"], hair_style="cap", cap=P["postal"], top=P["postal"],
             bottom=P["navy2"], shoes=P["shoe"], buttons=P["gold"], head=15, torso=28, shoulder_w=14, leg_w=5,
             moustache=P["hair_grey"], top_pad=1)
    f = Fig(32, 83)
    body_front(f, s, dict(hands="down"))
    # the mailbag on its strap
    f.limb((9, 20), (23, 44), 2, P["brown2"])
    f.poly([(19, 40), (29, 40), (29, 52), (19, 52)], P["tan"])
    f.rect(19, 40, 29, 43, P["brown"])
    f.rect(23, 44, 25, 45, P["gold"])
    f.rect(12, 4, 19, 4, P["gold"])
    save(d, "mob7", outline(f.img), "ゲンさん, the old postman: cap, uniform and mailbag")


def neighbour(d):
    s = dict(skin=P["skin_old"], hair=P["hair_grey"], hair_style="bun", top=P["violet"], bottom=P["charcoal"],
             shoes=P["shoe"], shirt=P["cream"], skirt=P["brown2"], skirt_len=26, head=15, torso=27, shoulder_w=13,
             leg_w=4, glasses=True, top_pad=3, buttons=P["cream"])
    f = Fig(33, 81)
    body_front(f, s, dict(hands="clasped"))
    save(d, "actor5", outline(f.img), "ヨシノさん, the neighbour: an old woman, grey bun, round glasses, violet cardigan")


def cleaning_woman(d):
    """Sweeping with a broom, bent a little forward, facing right."""
    s = dict(skin=P["skin"], hair=P["hair_black"], hair_style="headscarf", kerchief=P["headscarf"], top=P["plum"], bottom=P["plum2"],
             shoes=P["shoe"], skirt=P["plum2"], skirt_len=20, head=15, torso=24, shoulder_w=12, cx=17)
    f = Fig(46, 73)
    # broom behind the figure's front hand
    f.limb((26, 28), (40, 66), 2, P["broom"])
    f.poly([(36, 63), (43, 63), (45, 72), (34, 72)], P["straw"])
    f.rect(36, 63, 43, 64, P["red2"])
    body_side(f, s, dict(legs=(-3, 3, 0), arms=(6, 8), lean=2))
    f.poly([(14, 30), (24, 30), (26, 55), (12, 55)], P["apron"])
    save(d, "mob8_r", outline(f.img, skip=()), "woman cleaning: apron, headscarf, sweeping with a broom, facing right")


# -- objects -------------------------------------------------------------------------
def objects(d):
    # obj1: a short iron pipe lying slanted, rusty at the ends
    f = Fig(19, 26)
    f.limb((4, 22), (14, 3), 5, P["steel2"])
    f.limb((5, 20), (13, 5), 2, P["steel"])
    f.limb((6, 18), (12, 7), 1, P["steel_hi"])
    f.ell(11, 0, 17, 6, P["steel2"])
    f.ell(13, 2, 15, 4, P["ink"])
    f.rect(3, 20, 6, 23, P["rust"])
    save(d, "obj1", outline(f.img, skip=(P["ink"],)), "an iron pipe")
    # obj2: a travel bag with handles
    f = Fig(28, 19)
    f.poly([(2, 7), (25, 7), (26, 18), (1, 18)], P["brown"])
    f.rect(1, 7, 26, 9, P["brown2"])
    f.rect(2, 13, 25, 13, P["tan"])
    f.limb((8, 7), (10, 1), 2, P["brown2"])
    f.limb((10, 1), (17, 1), 2, P["brown2"])
    f.limb((17, 1), (19, 7), 2, P["brown2"])
    f.rect(12, 10, 15, 12, P["gold"])
    f.rect(20, 11, 24, 15, P["cream"])
    save(d, "obj2", outline(f.img, skip=(P["gold"], P["cream"])), "a travel bag")
    # obj3: the call button panel
    f = Fig(7, 15)
    f.rect(0, 0, 6, 14, P["panel"])
    f.ell(1, 2, 5, 6, P["button_red"])
    f.rect(2, 9, 4, 9, P["ink"])
    f.rect(2, 11, 4, 11, P["ink"])
    save(d, "obj3", outline(f.img, skip=(P["button_red"], P["ink"])), "the call button: a red push button on a panel")


# -- balloons and command frames -------------------------------------------------------
def balloons(d):
    white = (250, 250, 246)
    ink = P["ink"]
    # 1: a white burst with "!"
    f = Fig(29, 22, BALLOON_KEY)
    pts = []
    for i in range(20):
        a = i / 20 * 2 * math.pi
        r = 10.5 if i % 2 == 0 else 7
        pts.append((14 + math.cos(a) * r * 1.3, 10.5 + math.sin(a) * r))
    f.poly(pts, ink)
    pts2 = [(14 + (x - 14) * 0.84, 10.5 + (y - 10.5) * 0.82) for x, y in pts]
    f.poly(pts2, white)
    f.rect(13, 4, 15, 12, P["red"])
    f.rect(13, 15, 15, 17, P["red"])
    save(d, "balloon1", f.img, "balloon: a white burst with an exclamation mark", key=BALLOON_KEY)
    for n, mark in ((2, "dots"), (3, "q")):
        f = Fig(29, 22, BALLOON_KEY)
        f.ell(1, 0, 27, 17, ink)
        f.poly([(9, 14), (15, 14), (7, 21)], ink)
        f.ell(2, 1, 26, 16, white)
        f.poly([(10, 13), (14, 13), (9, 19)], white)
        if mark == "dots":
            for x in (8, 13, 18):
                f.rect(x, 8, x + 2, 10, ink)
        else:
            f.rect(11, 3, 16, 4, P["blue2"])
            f.rect(16, 4, 17, 7, P["blue2"])
            f.rect(14, 7, 16, 8, P["blue2"])
            f.rect(13, 8, 14, 10, P["blue2"])
            f.rect(10, 4, 11, 5, P["blue2"])
            f.rect(13, 12, 14, 13, P["blue2"])
        save(d, f"balloon{n}", f.img, "balloon: a speech bubble with " + ("an ellipsis" if n == 2 else "a question mark"), key=BALLOON_KEY)


def frames(d):
    f = Fig(84, 22, (0, 0, 0))
    f.rect(0, 0, 83, 21, (74, 70, 92))
    f.rect(1, 1, 82, 20, (22, 20, 30))
    f.rect(2, 2, 81, 2, (40, 38, 54))
    save(d, "comf", f.img, "command button frame: near-black box with a lighter border (drawn opaque)", key_char="o", key=None)
    f = Fig(83, 22, (0, 0, 0))
    f.rect(0, 0, 82, 21, (84, 72, 60))
    f.rect(1, 1, 81, 20, (236, 226, 196))
    f.rect(2, 19, 80, 19, (214, 202, 170))
    save(d, "comf_s", f.img, "command button frame, highlighted: pale beige box with a dark border (drawn opaque)", key_char="o", key=None)


# -- output ---------------------------------------------------------------------------
ONLY = set()


def save(d, name, img, comment, key_char=".", key=KEY):
    """Writes a grid; a transparent picture keys on its bottom-left pixel, so that one is always the key."""
    if ONLY and name not in ONLY:
        return
    w, h = img.size
    if key is None:
        key = img.getpixel((0, h - 1))
    else:
        img = img.copy()
        img.putpixel((0, h - 1), key)
    sprite.write_file(os.path.join(d, name + ".spr"), img, key, f"{name.upper()} {w}x{h}: {comment}", key_char)


def save_mirror(d, name, src, comment):
    if ONLY and name not in ONLY:
        return
    with open(os.path.join(d, name + ".spr"), "w", encoding="utf-8") as f:
        f.write(f"# {name.upper()}: {comment}\nmirror {src}\n")


def main(argv):
    d = argv[1]
    ONLY.update(argv[2:])
    os.makedirs(d, exist_ok=True)
    for fn in (hero, companion, trouble_man, staff, woman_passenger, seated_man, lying_man, bag_man,
               acquaintance, neighbour, cleaning_woman, objects, balloons, frames):
        fn(d)


if __name__ == "__main__":
    main(sys.argv)
