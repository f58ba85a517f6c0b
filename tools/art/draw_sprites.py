#!/usr/bin/env python3
"""Authoring aid: draws first drafts of the small bitmaps and writes them as pixel grids.

    draw_sprites.py <data/art/sprites>  [NAME ...]

The grids in data/art/sprites are the sources the build reads; this tool only makes
drafts of them from a few body measurements and poses, so that a whole cast can be
redrawn in one go. Touch-ups by hand go into the grids (and are lost if a draft is
written over them again, so name the sprites to redraw).
"""
import os
import sys

try:
    from PIL import Image, ImageDraw
except ImportError:
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sprite  # noqa: E402

KEY = (255, 255, 255)
BALLOON_KEY = (127, 124, 162)

# -- the house palette ---------------------------------------------------------------
P = {
    "ink": (31, 27, 41),
    "skin": (236, 188, 150), "skin2": (205, 146, 112), "skin_old": (222, 176, 140),
    "hair_black": (40, 34, 48), "hair_brown": (96, 62, 44), "hair_grey": (150, 146, 156),
    "hair_red": (140, 62, 44), "hair_auburn": (118, 54, 48),
    "teal": (46, 110, 118), "teal2": (32, 80, 88),
    "mustard": (214, 162, 58), "cream": (232, 224, 204), "offwhite": (226, 224, 216),
    "navy": (44, 52, 92), "navy2": (32, 36, 66), "gold": (224, 184, 72),
    "grey": (104, 104, 116), "grey2": (76, 76, 90), "charcoal": (58, 56, 66),
    "brown": (122, 84, 56), "brown2": (92, 62, 42), "tan": (176, 136, 94),
    "red": (184, 58, 58), "red2": (140, 40, 48), "wine": (120, 44, 66),
    "plum": (112, 74, 120), "plum2": (84, 54, 94),
    "olive": (104, 112, 64), "olive2": (78, 86, 48),
    "green": (72, 124, 84), "blue": (72, 104, 156), "blue2": (52, 78, 122),
    "rose": (212, 120, 130), "shoe": (48, 40, 44), "denim": (64, 84, 120),
    "apron": (206, 196, 170), "broom": (168, 128, 72), "straw": (210, 176, 96),
    "steel": (130, 136, 150), "steel2": (92, 96, 110), "steel_hi": (184, 190, 204),
    "rust": (150, 86, 52), "coat_grey": (124, 126, 140), "violet": (122, 92, 150), "violet2": (96, 70, 122),
    "postal": (62, 78, 104), "headscarf": (92, 142, 150), "button_red": (214, 52, 48), "panel": (190, 186, 170),
}


def darker(c, f=0.62):
    ink = P["ink"]
    return tuple(round(c[i] * f + ink[i] * (1 - f) * 0.6) for i in range(3))


def outline(img, key=KEY, skip=()):
    """Darkens the rim of every shape (inner outline), which keeps the silhouette crisp on any ground."""
    w, h = img.size
    src = img.load()
    out = img.copy()
    dst = out.load()
    for y in range(h):
        for x in range(w):
            c = src[x, y]
            if c == key or c in skip:
                continue
            edge = False
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if not (0 <= nx < w and 0 <= ny < h) or src[nx, ny] == key:
                    edge = True
                    break
            if edge:
                dst[x, y] = darker(c, 0.5)
    return out


class Fig:
    """Draws on a keyed canvas in pixel coordinates; parts are plain shapes without smoothing."""

    def __init__(self, w, h, key=KEY):
        self.img = Image.new("RGB", (w, h), key)
        self.d = ImageDraw.Draw(self.img)
        self.w, self.h = w, h

    def poly(self, pts, c):
        self.d.polygon([(round(x), round(y)) for x, y in pts], fill=c)

    def rect(self, x0, y0, x1, y1, c):
        self.d.rectangle([round(x0), round(y0), round(x1), round(y1)], fill=c)

    def ell(self, x0, y0, x1, y1, c):
        self.d.ellipse([round(x0), round(y0), round(x1), round(y1)], fill=c)

    def px(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.img.putpixel((round(x), round(y)), c)

    def limb(self, a, b, wd, c):
        """A limb from a to b, wd pixels thick, with round joints."""
        import math
        (x0, y0), (x1, y1) = a, b
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln * wd / 2, dx / ln * wd / 2
        self.poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], c)
        r = wd / 2 - 0.5
        self.ell(x0 - r, y0 - r, x0 + r, y0 + r, c)
        self.ell(x1 - r, y1 - r, x1 + r, y1 + r, c)

    def flip(self):
        self.img = self.img.transpose(Image.FLIP_LEFT_RIGHT)
        self.d = ImageDraw.Draw(self.img)


# -- heads -----------------------------------------------------------------------------
def head_side(f, cx, top, hw, hh, s):
    """Head in three-quarter view facing right; cx is the head's centre."""
    skin, hair = s["skin"], s["hair"]
    x0, x1 = cx - hw / 2, cx + hw / 2
    f.ell(x0, top, x1, top + hh, skin)
    style = s.get("hair_style", "short")
    if style == "cap":
        f.ell(x0 - 1, top + hh * 0.18, x0 + hw * 0.45, top + hh * 0.62, hair)
        cap = s["cap"]
        f.rect(x0 - 1, top - 1, x1, top + hh * 0.28, cap)
        f.poly([(x0 + 1, top - 2), (x1 - 1, top - 2), (x1, top + 2), (x0, top + 2)], cap)
        f.poly([(x1 - 2, top + hh * 0.22), (x1 + 4, top + hh * 0.28), (x1 + 3, top + hh * 0.34), (x1 - 2, top + hh * 0.32)], s.get("visor", P["ink"]))
        f.rect(x0 + hw * 0.3, top + hh * 0.12, x0 + hw * 0.5, top + hh * 0.2, P["gold"])
    elif style == "long":
        f.ell(x0 - 1, top - 1, x1 + 1, top + hh * 0.55, hair)
        f.poly([(x0 - 1, top + hh * 0.3), (x0 + hw * 0.55, top + hh * 0.3), (x0 + hw * 0.5, top + hh * 1.55), (x0 - 2, top + hh * 1.5)], hair)
        f.poly([(x1 - 1, top + hh * 0.2), (x1 + 1, top + hh * 0.35), (x1 - 3, top + hh * 0.35)], hair)
    elif style == "bob":
        f.ell(x0 - 1, top - 1, x1 + 1, top + hh * 0.6, hair)
        f.poly([(x0 - 1, top + hh * 0.3), (x0 + hw * 0.6, top + hh * 0.3), (x0 + hw * 0.55, top + hh * 0.9), (x0 - 1, top + hh * 0.95)], hair)
        f.rect(x1 - hw * 0.35, top + hh * 0.2, x1, top + hh * 0.33, hair)
    elif style == "bun":
        f.ell(x0 - 1, top, x1, top + hh * 0.5, hair)
        f.poly([(x0 - 1, top + hh * 0.25), (x0 + hw * 0.5, top + hh * 0.25), (x0 + hw * 0.4, top + hh * 0.65), (x0, top + hh * 0.7)], hair)
        f.ell(x0 - 4, top - 2, x0 + 3, top + 5, hair)
    elif style == "messy":
        f.ell(x0 - 1, top - 1, x1 + 1, top + hh * 0.42, hair)
        f.poly([(x0 - 1, top + hh * 0.25), (x0 + hw * 0.45, top + hh * 0.25), (x0 + hw * 0.4, top + hh * 0.7), (x0, top + hh * 0.72)], hair)
        f.poly([(x1 - 4, top + hh * 0.3), (x1, top + hh * 0.3), (x1 - 1, top + hh * 0.45)], hair)
        for i in range(4):
            f.poly([(x0 + i * hw / 4, top + 1), (x0 + i * hw / 4 + 2, top - 2), (x0 + i * hw / 4 + 3, top + 1)], hair)
    elif style == "bald":
        f.ell(x0 - 1, top + hh * 0.25, x0 + hw * 0.4, top + hh * 0.6, hair)
    elif style == "hat":
        f.ell(x0 - 1, top + hh * 0.2, x0 + hw * 0.5, top + hh * 0.7, hair)
        f.ell(x0 + 1, top - 3, x1 - 1, top + hh * 0.35, s["hat"])
        f.rect(x0 - 3, top + hh * 0.28, x1 + 3, top + hh * 0.36, s["hat"])
        f.rect(x0 + 1, top + hh * 0.22, x1 - 1, top + hh * 0.27, s.get("hat_band", P["ink"]))
    elif style == "headscarf":
        f.ell(x0 - 1, top - 1, x1 + 1, top + hh * 0.45, s["kerchief"])
        f.poly([(x0 - 1, top + hh * 0.3), (x0 + hw * 0.45, top + hh * 0.3), (x0 + hw * 0.3, top + hh * 0.65), (x0 - 1, top + hh * 0.6)], s["kerchief"])
        f.poly([(x0, top + hh * 0.5), (x0 - 4, top + hh * 0.75), (x0 - 1, top + hh * 0.8), (x0 + 2, top + hh * 0.6)], darker(s["kerchief"], 0.85))
        f.rect(x1 - 4, top + hh * 0.36, x1 - 1, top + hh * 0.42, hair)
    else:  # short
        f.ell(x0 - 1, top - 1, x1 + 1, top + hh * 0.42, hair)
        f.poly([(x0 - 1, top + hh * 0.25), (x0 + hw * 0.45, top + hh * 0.25), (x0 + hw * 0.4, top + hh * 0.62), (x0, top + hh * 0.66)], hair)
    if s.get("clip"):
        f.rect(x1 - 4, top + hh * 0.22, x1 - 2, top + hh * 0.22 + 1, s["clip"])
    # ear, eye, brow, nose, mouth
    f.rect(cx - 1, top + hh * 0.45, cx, top + hh * 0.58, s.get("skin2", P["skin2"]))
    ey = round(top + hh * 0.52)
    ex = round(x1 - hw * 0.27)
    f.rect(ex, ey, ex, ey + 1, P["ink"])
    if s.get("glasses"):
        f.rect(ex - 2, ey - 1, ex + 2, ey - 1, P["ink"])
        f.rect(ex - 2, ey + 2, ex + 2, ey + 2, P["ink"])
        f.rect(cx - 1, ey - 1, ex - 2, ey - 1, P["ink"])
    brow = s.get("brow", "plain")
    if brow == "angry":
        f.px(ex - 1, ey - 3, P["ink"]); f.px(ex, ey - 2, P["ink"]); f.px(ex + 1, ey - 2, P["ink"])
    elif brow == "worried":
        f.px(ex - 1, ey - 2, P["ink"]); f.px(ex, ey - 3, P["ink"]); f.px(ex + 1, ey - 3, P["ink"])
    elif not s.get("glasses"):
        f.rect(ex - 1, ey - 2, ex + 1, ey - 2, darker(s["hair"], 0.8))
    f.px(x1, ey + 2, s["skin"])
    f.px(x1 + 1, ey + 3, s["skin"])
    mouth = s.get("mouth", P["skin2"])
    f.rect(x1 - 3, round(top + hh * 0.78), x1 - 1, round(top + hh * 0.78), mouth)
    if s.get("blush"):
        f.px(ex - 1, ey + 3, P["rose"]); f.px(ex, ey + 3, P["rose"])


def head_front(f, cx, top, hw, hh, s):
    skin, hair = s["skin"], s["hair"]
    x0, x1 = cx - hw / 2, cx + hw / 2
    f.ell(x0, top, x1, top + hh, skin)
    style = s.get("hair_style", "short")
    if style in ("long", "bob"):
        f.ell(x0 - 1, top - 1, x1 + 1, top + hh * 0.55, hair)
        ln = 1.45 if style == "long" else 0.95
        f.rect(x0 - 1, top + hh * 0.3, x0 + 1, top + hh * ln, hair)
        f.rect(x1 - 1, top + hh * 0.3, x1 + 1, top + hh * ln, hair)
        f.poly([(x0 + 1, top + hh * 0.3), (cx, top + hh * 0.22), (x1 - 1, top + hh * 0.3), (x1 - 1, top + hh * 0.38), (x0 + 1, top + hh * 0.38)], hair)
    elif style == "cap":
        f.rect(x0, top - 1, x1, top + hh * 0.3, s["cap"])
        f.rect(x0 - 1, top + hh * 0.28, x1 + 1, top + hh * 0.34, P["ink"])
    elif style == "bald":
        f.rect(x0 - 1, top + hh * 0.3, x0 + 1, top + hh * 0.6, hair)
        f.rect(x1 - 1, top + hh * 0.3, x1 + 1, top + hh * 0.6, hair)
    else:
        f.ell(x0 - 1, top - 1, x1 + 1, top + hh * 0.5, hair)
        f.rect(x0 - 1, top + hh * 0.25, x0 + 1, top + hh * 0.55, hair)
        f.rect(x1 - 1, top + hh * 0.25, x1 + 1, top + hh * 0.55, hair)
        if style == "messy":
            for i in range(5):
                f.poly([(x0 + i * hw / 5, top + 1), (x0 + i * hw / 5 + 2, top - 3), (x0 + i * hw / 5 + 3, top + 1)], hair)
    if s.get("clip"):
        f.rect(x1 - 4, top + hh * 0.25, x1 - 2, top + hh * 0.25 + 1, s["clip"])
    if style == "bun":
        f.ell(cx - 4, top - 3, cx + 4, top + 3, hair)
    ey = round(top + hh * 0.52)
    closed = s.get("eyes_closed")
    for ex in (round(cx - hw * 0.22), round(cx + hw * 0.22) - 1):
        if closed:
            f.rect(ex - 1, ey + 1, ex + 1, ey + 1, P["ink"])
        else:
            f.rect(ex, ey, ex, ey + 1, P["ink"])
        if s.get("glasses"):
            f.rect(ex - 2, ey - 1, ex + 2, ey - 1, P["ink"])
    if s.get("blush"):
        f.px(round(cx - hw * 0.3), ey + 3, P["rose"]); f.px(round(cx + hw * 0.3) - 1, ey + 3, P["rose"])
    if s.get("moustache"):
        f.rect(cx - 3, round(top + hh * 0.72), cx + 2, round(top + hh * 0.74), s["moustache"])
    f.rect(cx - 1, round(top + hh * 0.8), cx, round(top + hh * 0.8), s.get("mouth", P["skin2"]))


# -- bodies ----------------------------------------------------------------------------
def body_side(f, s, pose):
    """A standing or walking figure in three-quarter view facing right, feet on the bottom row.

    pose: legs = (back foot dx, front foot dx, lift of back foot), arms = (back hand dx, front hand dx),
    bob = pixels the body rises.
    """
    H = f.h
    cx = s.get("cx", f.w / 2)
    k = (H - 1) / 85.0  # body scale against a full-height adult
    hh, hw = s.get("head", 15) * min(1, k * 1.08), s.get("head", 15) * 0.86 * min(1, k * 1.08)
    bob = pose.get("bob", 0)
    top = 1 + bob + s.get("top_pad", 0) + (2 if s.get("hair_style") == "messy" else 0)
    neck = top + hh
    shoulder = neck + 2 * k
    hip = shoulder + s.get("torso", 29) * k
    ankle = H - 4
    foot_y = H - 1
    tw = s.get("shoulder_w", 13)
    leg_w = s.get("leg_w", 5)
    bf, ff, lift = pose.get("legs", (-1, 1, 0))
    bhand, fhand = pose.get("arms", (0, 1))
    lean = pose.get("lean", 0)
    # back leg and back arm, a shade darker
    bottom = s["bottom"]
    back_bottom = darker(bottom, 0.8)
    knee_y = hip + (ankle - hip) * 0.5
    f.limb((cx - 1, hip), (cx - 1 + bf * 0.5, knee_y), leg_w, back_bottom)
    f.limb((cx - 1 + bf * 0.5, knee_y), (cx - 1 + bf, ankle - lift), leg_w - 0.5, back_bottom)
    f.poly([(cx - 4 + bf, ankle - lift - 1), (cx + 3 + bf, ankle - lift - 1), (cx + 4 + bf, foot_y - lift), (cx - 4 + bf, foot_y - lift)], darker(s["shoes"], 0.85))
    sleeve = s.get("sleeve", s["top"])
    back_arm = darker(sleeve, 0.8)
    arm_w = s.get("arm_w", 4)
    sh_y = shoulder + 2
    if pose.get("arms_up"):
        elbow = (cx - 8, sh_y - 2)
        hand = (cx - 9, top + 2)
    else:
        elbow = (cx - 1 + bhand * 0.4 + lean, sh_y + (hip - sh_y) * 0.55)
        hand = (cx - 1 + bhand + lean, hip - 1)
    f.limb((cx - 1 + lean, sh_y), elbow, arm_w, back_arm)
    f.limb(elbow, hand, arm_w - 0.5, back_arm)
    f.ell(hand[0] - 1.5, hand[1] - 1, hand[0] + 1.5, hand[1] + 2, s.get("skin2", P["skin2"]))
    # front leg
    f.limb((cx + 1, hip), (cx + 1 + ff * 0.5, knee_y), leg_w, bottom)
    f.limb((cx + 1 + ff * 0.5, knee_y), (cx + 1 + ff, ankle), leg_w - 0.5, bottom)
    f.poly([(cx - 2 + ff, ankle - 1), (cx + 4 + ff, ankle - 1), (cx + 6 + ff, foot_y), (cx - 2 + ff, foot_y)], s["shoes"])
    # skirt or long coat over the legs
    top_c = s["top"]
    if s.get("skirt"):
        sk = s["skirt"]
        f.poly([(cx - tw / 2 + 1, hip - 3), (cx + tw / 2 - 1, hip - 3), (cx + tw / 2 + 2, hip + s.get("skirt_len", 14) * k), (cx - tw / 2 - 2, hip + s.get("skirt_len", 14) * k)], sk)
    if s.get("coat_len"):
        cl = s["coat_len"] * k
        f.poly([(cx - tw / 2, shoulder + 4), (cx + tw / 2, shoulder + 4), (cx + tw / 2 + 2 + max(0, ff) * 0.3, hip + cl), (cx - tw / 2 - 2 + min(0, bf) * 0.3, hip + cl)], top_c)
    # torso
    f.poly([(cx - tw / 2 + lean, shoulder + 1), (cx - tw / 2 + 2 + lean, shoulder - 1), (cx + tw / 2 - 2 + lean, shoulder - 1), (cx + tw / 2 + lean, shoulder + 2),
            (cx + tw / 2 - 1, hip), (cx - tw / 2 + 1, hip)], top_c)
    # the back of the body turned from the light, a shade darker
    shade = darker(top_c, 0.86)
    f.poly([(cx - tw / 2 + lean, shoulder + 1), (cx - tw / 2 + 2 + lean, shoulder - 1), (cx - tw / 2 + 4 + lean, shoulder - 1),
            (cx - tw / 2 + 3, hip), (cx - tw / 2 + 1, hip)], shade)
    if s.get("coat_len"):
        cl = s["coat_len"] * k
        f.poly([(cx - tw / 2 + 1, hip), (cx - tw / 2 + 3, hip), (cx - tw / 2 + 1 + min(0, bf) * 0.3, hip + cl),
                (cx - tw / 2 - 2 + min(0, bf) * 0.3, hip + cl)], shade)
    if s.get("belt"):
        f.rect(cx - tw / 2 + 1, hip - 2, cx + tw / 2 - 1, hip - 1, s["belt"])
    # neck and collar details
    f.rect(cx - 1 + lean, neck - 1, cx + 2 + lean, shoulder, s.get("skin2", P["skin2"]))
    if s.get("shirt"):
        f.poly([(cx + lean, shoulder - 1), (cx + 4 + lean, shoulder - 1), (cx + 3 + lean, shoulder + 6)], s["shirt"])
    if s.get("tie"):
        f.poly([(cx + 2 + lean, shoulder), (cx + 3 + lean, shoulder), (cx + 4, shoulder + 10), (cx + 2, shoulder + 11)], s["tie"])
    if s.get("scarf"):
        sc = s["scarf"]
        f.rect(cx - 3 + lean, shoulder - 2, cx + 4 + lean, shoulder + 1, sc)
        f.poly([(cx + 2 + lean, shoulder), (cx + 5 + lean, shoulder), (cx + 5, shoulder + 9), (cx + 3, shoulder + 9)], sc)
    if s.get("buttons"):
        for i in range(3):
            f.px(cx + tw / 2 - 3, shoulder + 5 + i * 7 * k, s["buttons"])
    if s.get("bag_strap"):
        f.limb((cx + tw / 2 - 2 + lean, shoulder), (cx - tw / 2 + 1, hip - 2), 2, s["bag_strap"])
    if s.get("satchel"):
        sx = cx - tw / 2 - 2 + min(0, bf) * 0.2
        f.rect(sx - 1, hip - 5, sx + 5, hip + 3, s["satchel"])
        f.rect(sx - 1, hip - 5, sx + 5, hip - 3, darker(s["satchel"], 0.8))
    # front arm
    sh = (cx + lean, sh_y)
    if pose.get("arms_up"):
        elbow = (cx + 10 + lean, sh_y - 1)
        hand = (cx + 13 + lean, top + 2)
    elif pose.get("raise_"):
        elbow = (cx + 6 + lean, sh_y + 4)
        hand = (cx + 13 + lean, sh_y + 1)
    elif pose.get("fist"):
        elbow = (cx + 3 + lean, sh_y + 9)
        hand = (cx + 8 + lean, sh_y + 8)
    else:
        elbow = (cx + fhand * 0.4 + lean, sh_y + (hip - sh_y) * 0.55)
        hand = (cx + fhand + lean * 0.5, hip)
    rim = darker(sleeve, 0.55)
    f.limb(sh, elbow, arm_w + 2, rim)
    f.limb(elbow, hand, arm_w + 1.5, rim)
    f.limb(sh, elbow, arm_w, sleeve)
    f.limb(elbow, hand, arm_w - 0.5, sleeve)
    f.ell(hand[0] - 1.5, hand[1] - 1, hand[0] + 1.5, hand[1] + 2, s["skin"])
    if s.get("carry"):
        s["carry"](f, hand)
    head_side(f, cx + 1 + lean, top, hw, hh, s)
    return f


def body_front(f, s, pose=None):
    """Standing figure seen from the front, feet on the bottom row."""
    pose = pose or {}
    H = f.h
    cx = s.get("cx", (f.w - 1) / 2)
    k = (H - 1) / 85.0
    hh = s.get("head", 15) * min(1, k * 1.1)
    hw = hh * 0.86
    top = 1 + s.get("top_pad", 0)
    neck = top + hh
    shoulder = neck + 2 * k
    hip = shoulder + s.get("torso", 29) * k
    tw = s.get("shoulder_w", 15)
    ankle = H - 4
    bottom = s["bottom"]
    for side in (-1, 1):
        x = cx + side * 2.5
        f.limb((x, hip), (x + side * 0.5, ankle), s.get("leg_w", 5), bottom)
        f.poly([(x - 3 + side, ankle - 1), (x + 3 + side, ankle - 1), (x + 3 + side * 2, H - 1), (x - 3 + side * 0, H - 1)], s["shoes"])
    if s.get("skirt"):
        f.poly([(cx - tw / 2 + 1, hip - 3), (cx + tw / 2 - 1, hip - 3), (cx + tw / 2 + 2, hip + s.get("skirt_len", 14) * k), (cx - tw / 2 - 2, hip + s.get("skirt_len", 14) * k)], s["skirt"])
    if s.get("coat_len"):
        cl = s["coat_len"] * k
        f.poly([(cx - tw / 2, shoulder + 3), (cx + tw / 2, shoulder + 3), (cx + tw / 2 + 1, hip + cl), (cx - tw / 2 - 1, hip + cl)], s["top"])
    sleeve = s.get("sleeve", s["top"])
    arm_w = s.get("arm_w", 4)
    hands = pose.get("hands", "down")
    for side in (-1, 1):
        sx = cx + side * (tw / 2 - 1)
        if hands == "pockets":
            f.limb((sx, shoulder + 2), (sx + side * 2, shoulder + 12 * k), arm_w, sleeve)
            f.limb((sx + side * 2, shoulder + 12 * k), (sx - side * 1, hip - 1), arm_w, sleeve)
        elif hands == "clasped":
            f.limb((sx, shoulder + 2), (sx + side * 1, shoulder + 13 * k), arm_w, sleeve)
            f.limb((sx + side * 1, shoulder + 13 * k), (cx + side * 2, hip - 2), arm_w, sleeve)
        else:
            f.limb((sx, shoulder + 2), (sx + side * 2, hip), arm_w, sleeve)
            f.ell(sx + side * 2 - 1.5, hip - 1, sx + side * 2 + 1.5, hip + 2, s["skin"])
    f.poly([(cx - tw / 2, shoulder + 1), (cx - tw / 2 + 2, shoulder - 1), (cx + tw / 2 - 2, shoulder - 1), (cx + tw / 2, shoulder + 1),
            (cx + tw / 2 - 2, hip), (cx - tw / 2 + 2, hip)], s["top"])
    if hands == "clasped":
        f.ell(cx - 2, hip - 4, cx + 2, hip, s["skin"])
    f.rect(cx - 1, neck - 1, cx + 1, shoulder, s.get("skin2", P["skin2"]))
    if s.get("shirt"):
        f.poly([(cx - 3, shoulder - 1), (cx + 3, shoulder - 1), (cx, shoulder + 6)], s["shirt"])
    if s.get("tie"):
        f.poly([(cx - 1, shoulder), (cx + 1, shoulder), (cx + 1, shoulder + 10), (cx - 1, shoulder + 10)], s["tie"])
    if s.get("scarf"):
        f.rect(cx - 4, shoulder - 2, cx + 4, shoulder + 1, s["scarf"])
        f.rect(cx + 1, shoulder, cx + 3, shoulder + 8, s["scarf"])
    if s.get("zip"):
        f.rect(cx, shoulder + 2, cx, hip - 1, s["zip"])
    if s.get("buttons"):
        for i in range(4):
            f.px(cx, shoulder + 4 + i * 6 * k, s["buttons"])
    if s.get("belt"):
        f.rect(cx - tw / 2 + 2, hip - 2, cx + tw / 2 - 2, hip - 1, s["belt"])
    if s.get("apron"):
        f.poly([(cx - tw / 2 + 2, shoulder + 8), (cx + tw / 2 - 2, shoulder + 8), (cx + tw / 2, hip + 12 * k), (cx - tw / 2, hip + 12 * k)], s["apron"])
    head_front(f, cx, top, hw, hh, s)
    return f


# -- the cast ------------------------------------------------------------------------
# The player character: a young traveller with a teal coat, mustard scarf and a satchel.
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


def draw_seated_side(f, s):
    """Seated figure facing right: hips at the seat, thighs forward, shins down."""
    H = f.h
    cx = 15
    hh, hw = 15, 13
    top = 3  # slumped a little
    neck = top + hh
    shoulder = neck + 2
    hip = shoulder + 22
    seat = hip + 2
    knee = (cx + 15, seat)
    foot = (cx + 16, H - 3)
    bottom = s["bottom"]
    f.limb((cx, seat), knee, 6, darker(bottom, 0.85))
    f.limb(knee, foot, 5, bottom)
    f.poly([(foot[0] - 2, H - 4), (foot[0] + 4, H - 4), (foot[0] + 6, H - 1), (foot[0] - 2, H - 1)], s["shoes"])
    if s.get("skirt"):
        f.poly([(cx - 6, hip - 2), (cx + 3, hip - 3), (knee[0] + 3, seat - 4), (knee[0] + 4, seat + 4), (cx - 6, seat + 4)], s["skirt"])
    if s.get("coat_len"):
        f.poly([(cx - 6, shoulder + 3), (cx + 5, shoulder + 3), (cx + 8, seat + 3), (cx - 7, seat + 3)], s["top"])
    f.poly([(cx - 6, shoulder + 1), (cx - 4, shoulder - 1), (cx + 4, shoulder - 1), (cx + 6, shoulder + 2), (cx + 5, hip), (cx - 5, hip)], s["top"])
    f.rect(cx - 1, neck - 1, cx + 2, shoulder, P["skin2"])
    if s.get("scarf"):
        f.rect(cx - 3, shoulder - 2, cx + 4, shoulder + 1, s["scarf"])
        f.poly([(cx + 2, shoulder), (cx + 5, shoulder), (cx + 5, shoulder + 8), (cx + 3, shoulder + 8)], s["scarf"])
    # arm resting on the lap
    f.limb((cx, shoulder + 2), (cx + 2, hip - 4), 4, s["top"])
    f.limb((cx + 2, hip - 4), (cx + 10, hip - 1), 3.5, s["top"])
    f.ell(cx + 9, hip - 2, cx + 12, hip + 1, s["skin"])
    head_side(f, cx + 2, top, hw, hh, s)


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
    import math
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
