# SPDX-License-Identifier: MIT
"""Text pixel grids: one character per pixel, with a legend of colours.

    # comment
    key .                 the character of the transparent key colour (default ".")
    . = #ffffff           legend: character = colour
    K = #1c1a24
    mirror NAME           this picture is sprites/NAME.spr flipped left to right (no grid then)
    grid                  every following line is one row of pixels, all rows of equal length
"""
import os

from PIL import Image


class SpriteError(Exception):
    pass


def _colour(tok, where):
    if not (tok.startswith("#") and len(tok) == 7):
        raise SpriteError(f"{where}: bad colour {tok}")
    try:
        return tuple(int(tok[i:i + 2], 16) for i in (1, 3, 5))
    except ValueError:
        raise SpriteError(f"{where}: bad colour {tok}") from None


def parse(path):
    """Returns (legend, key_char, rows) or ('mirror', name)."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise SpriteError(f"cannot read {path}: {e.strerror}") from None
    name = os.path.basename(path)
    legend, key, rows, in_grid = {}, ".", [], False
    for n, line in enumerate(lines, 1):
        where = f"{name}:{n}"
        if in_grid:
            if line.strip():
                rows.append(line.rstrip("\n"))
            continue
        s = line.strip()
        if not s or s.startswith("#"):
            continue
        if s == "grid":
            in_grid = True
        elif s.startswith("mirror "):
            return ("mirror", s.split()[1])
        elif s.startswith("key "):
            key = s.split()[1]
        elif len(s) >= 5 and s[1:4] == " = ":
            legend[s[0]] = _colour(s[4:].strip(), where)
        else:
            raise SpriteError(f"{where}: cannot read '{s}'")
    if not rows:
        raise SpriteError(f"{name}: no grid")
    width = len(rows[0])
    for i, r in enumerate(rows):
        if len(r) != width:
            raise SpriteError(f"{name}: grid row {i + 1} has {len(r)} pixels, the first has {width}")
        for ch in r:
            if ch not in legend:
                raise SpriteError(f"{name}: grid row {i + 1} uses '{ch}', which the legend lacks")
    if key not in legend:
        raise SpriteError(f"{name}: the key character '{key}' has no colour")
    return legend, key, rows


def render_file(path, src_dir, depth=0):
    """Returns (image, key colour)."""
    parsed = parse(path)
    if parsed[0] == "mirror":
        if depth > 4:
            raise SpriteError(f"{os.path.basename(path)}: mirror loop")
        img, key = render_file(os.path.join(src_dir, "sprites", parsed[1] + ".spr"), src_dir, depth + 1)
        return img.transpose(Image.FLIP_LEFT_RIGHT), key
    legend, key, rows = parsed
    img = Image.new("RGB", (len(rows[0]), len(rows)))
    img.putdata([legend[ch] for r in rows for ch in r])
    return img, legend[key]


def write_file(path, img, key_colour, comment, key_char="."):
    """Writes an image as a grid; used by the authoring tools that make first drafts."""
    img = img.convert("RGB")
    colours = sorted({c for c in img.getdata()} - {key_colour})
    chars = [ch for ch in "KDkdABCEFGHIJLMNOPQRSTUVWXYZabcefghijlmnopqrstuvwxyz0123456789+*=-%&@$"
             if ch != key_char]
    if len(colours) > len(chars):
        raise SpriteError(f"{path}: {len(colours)} colours, more than a grid can name")
    legend = {key_colour: key_char}
    legend.update({c: chars[i] for i, c in enumerate(colours)})
    out = [f"# {line}" for line in comment.splitlines()]
    out.append(f"key {key_char}")
    for c, ch in sorted(legend.items(), key=lambda kv: kv[1]):
        out.append(f"{ch} = #{c[0]:02x}{c[1]:02x}{c[2]:02x}")
    out.append("grid")
    w, h = img.size
    px = img.load()
    for y in range(h):
        out.append("".join(legend[px[x, y]] for x in range(w)))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
