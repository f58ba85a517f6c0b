# SPDX-License-Identifier: MIT
"""Drawing people at sprite size: the house palette, plain shapes without smoothing, heads and
bodies in three-quarter and front view, and the darkened rim that keeps a silhouette crisp."""
import math

from PIL import Image, ImageDraw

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
