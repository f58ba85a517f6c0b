# SPDX-License-Identifier: MIT
"""The game's icon, made from its own pictures: the heroine's portrait (ch001) in front of
the city at night (bg100), on a square with rounded corners.

Every size is reduced from one large drawing, except that the small sizes crop closer to
the face, so that the eyes and the scarf still read at 48 pixels.
"""
import os

from PIL import Image, ImageChops, ImageDraw

import scene

SIZES = (48, 128, 256)
BIG = 512
KEY_WHITE = (255, 255, 255)

# Regions of the 660 x 312 pictures, (left, top, right, bottom).
SKY = (40, 0, 352, 312)          # stars above, the lit houses along the bottom
PORTRAIT = (420, 24, 660, 312)   # head and scarf; the coat runs off the bottom
FACE = (456, 32, 632, 232)       # the same, closer: for the small sizes


def _portrait(src_dir, region):
    """The portrait cut to `region`, its key white made transparent."""
    img = scene.render_file(os.path.join(src_dir, "layers", "ch001.scene"), src_dir, scale=1)
    img = img.convert("RGB").crop(region)
    key = Image.new("RGB", img.size, KEY_WHITE)
    alpha = ImageChops.difference(img, key).convert("L").point(lambda v: 255 if v else 0)
    img.putalpha(alpha)
    return img


def _rounded_mask(size, radius):
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, size - 1, size - 1), radius=radius, fill=255)
    return mask


def _moon(ground, centre, radius):
    """A full moon with a soft halo: the dark hair stands out against it."""
    halo = Image.new("RGBA", ground.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(halo)
    cx, cy = centre
    for step in range(12, 0, -1):
        r = radius + step * radius // 10
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(238, 226, 190, 14))
    d.ellipse((cx - radius, cy - radius, cx + radius, cy + radius), fill=(240, 232, 204, 255))
    ground.alpha_composite(halo)


def draw(src_dir, close_up=False):
    """The icon at BIG x BIG pixels, RGBA."""
    sky = scene.render_file(os.path.join(src_dir, "scenes", "bg100.scene"), src_dir, scale=2)
    ground = sky.convert("RGB").crop(SKY).resize((BIG, BIG), Image.LANCZOS).convert("RGBA")
    face = _portrait(src_dir, FACE if close_up else PORTRAIT)
    # The portrait stands on the bottom edge, filling most of the height, its head
    # in front of the moon.
    height = BIG * (96 if close_up else 88) // 100
    width = face.width * height // face.height
    face = face.resize((width, height), Image.LANCZOS)
    left, top = (BIG - width) // 2, BIG - height
    # The moon rises behind the head, up to the right, so the dark hair has a bright edge.
    _moon(ground, (BIG * 70 // 100, BIG * 26 // 100), BIG * 19 // 100)
    ground.alpha_composite(face, (left, top))
    icon = Image.new("RGBA", (BIG, BIG), (0, 0, 0, 0))
    icon.paste(ground, (0, 0), _rounded_mask(BIG, BIG // 6))
    return icon


def window_icon(src_dir, size=48):
    """The icon for the game's own window, flat on the key white (its rounded corners keyed
    out again by the window), so that it travels as one more bitmap of the data set."""
    img = draw(src_dir, True).resize((size, size), Image.LANCZOS).convert("RGBA")
    flat = Image.new("RGB", img.size, KEY_WHITE)
    flat.paste(img, mask=img.split()[3].point(lambda v: 255 if v >= 128 else 0))
    return flat


def build(src_dir, out_dir):
    """Writes <out_dir>/<N>x<N>/apps/quillmarsh.png for every size, the hicolor theme's layout."""
    drawings = {False: draw(src_dir, False), True: draw(src_dir, True)}
    for size in SIZES:
        folder = os.path.join(out_dir, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        img = drawings[size < 128].resize((size, size), Image.LANCZOS)
        img.save(os.path.join(folder, "quillmarsh.png"), "PNG", optimize=False)
