# SPDX-License-Identifier: MIT
"""Names and sizes of every built-in picture."""

JPEG_PICTURES = [("BACK", (660, 440))] + [(f"BG{n:03d}", (660, 312)) for n in list(range(0, 7)) + list(range(100, 115))]

BITMAP_PICTURES = (
    [(f"ACTOR1_{d}{f}", (38, 86)) for d in "LR" for f in ("", "1", "2", "3")]
    + [
        ("ACTOR2_L", (38, 74)), ("ACTOR2_R", (38, 74)),
        ("ACTOR3_R", (43, 63)),
        ("ACTOR4", (40, 66)),
        ("ACTOR5", (33, 81)),
        ("MOB1_L", (38, 84)),
        ("MOB2_L", (38, 86)), ("MOB2_R", (38, 86)),
        ("MOB3_R", (38, 81)),
        ("MOB4", (38, 72)),
        ("MOB5", (120, 28)),
        ("MOB6_R", (34, 84)),
        ("MOB7", (32, 83)),
        ("MOB8_R", (46, 73)),
        ("OBJ1", (19, 26)),
        ("OBJ2", (28, 19)),
        ("OBJ3", (7, 15)),
        ("OBJ4", (28, 26)),
        ("BALLOON1", (29, 22)), ("BALLOON2", (29, 22)), ("BALLOON3", (29, 22)),
        ("COMF", (84, 22)), ("COMF_S", (83, 22)),
        ("CH001", (660, 312)), ("CH002", (660, 312)), ("CH003", (660, 312)), ("CH004", (660, 312)),
        ("CH005", (660, 312)),  # the title logo
        ("BG001F", (660, 312)), ("BG005F", (660, 312)),
    ]
)

FILES_PICTURES = [("menubg", (660, 312)), ("back", (660, 440))]

# Bitmaps drawn opaque: no key colour.
OPAQUE_BITMAPS = {"COMF", "COMF_S"}
