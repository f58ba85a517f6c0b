#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the game under Xvfb in a scratch folder with a two-line opening script, presses
# F1 and checks that the help panel appears over the screen (its text in the panel's
# area, which held the scene before), then that Enter closes it without advancing the story.
set -euo pipefail
game=$1
repo=$2
here=$(cd "$(dirname "$0")" && pwd)

. "$repo/scripts/xvfb.sh"
. "$here/wait.sh"
. "$here/scratch.sh"
scratch_folder "// help test" "bg000winx24.winy370.一行目の文章です。" "二行目の文章がここに出ます。"
start_xvfb
launch_game
# The default 1024x768 screen holds the picture once: the window is 660x440.
first_line_shown() {
  settled before && /usr/bin/python3 "$here/text_pixels.py" "$work/before.png" 24 370 595 69 >/dev/null
}
retry 40 "the first line in the message window, typed to its end" first_line_shown
xdotool key --window "$win" F1
# The panel's first rows (60..599 x 36..135): text on black where the scene was.
help_shown() {
  import -window "$win" "$work/help.png" &&
    /usr/bin/python3 "$here/text_pixels.py" "$work/help.png" 60 36 540 100 "$work/before.png"
}
shown=0; retry 20 "F1 to show the help panel" help_shown && shown=1
mkdir -p /tmp/quillmarsh-window-test && cp "$work/help.png" /tmp/quillmarsh-window-test/
[ "$shown" = 1 ] || exit 1
xdotool key --window "$win" Return
# Enter closed the help and did not advance the story: the window is as it was before F1.
help_closed() {
  import -window "$win" "$work/closed.png" &&
    /usr/bin/python3 - "$work/closed.png" "$work/before.png" <<'PY'
import sys
from PIL import Image
a, b = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
changed = sum(1 for x, y in zip(a.getdata(), b.getdata()) if x != y)
print(f"{changed} pixels differ from the window before the help")
sys.exit(0 if changed < 40 else 1)
PY
}
retry 10 "Enter to close the help and leave the story where it was" help_closed
echo "ok"
