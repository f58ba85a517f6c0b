#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the game under Xvfb in a scratch folder with a four-line opening script, turns
# auto-advance on with A and waits until the second line has replaced the first by itself
# (the "AUTO" mark in the corner meanwhile); then hides the message window with H (its
# text goes, the picture stays) and brings it back with a click (the window as it was,
# the story not advanced).
set -euo pipefail
game=$1
repo=$2
here=$(cd "$(dirname "$0")" && pwd)

. "$repo/scripts/xvfb.sh"
. "$here/wait.sh"
. "$here/scratch.sh"
scratch_folder "// reading test" "bg000winx24.winy370.一行目の文章です。" "二行目の文章がここに出ます。" \
  "三行目です。" "四行目です。"
# The lines appear at once and auto waits its shortest (0.5 s and 40 ms a character).
printf 'textspeed=instant\nautospeed=fast\n' > "$work/files/config.txt"
start_xvfb
launch_game
# The default 1024x768 screen holds the picture once: the window is 660x440, the message
# window's text at 24,370.
# A line is typed a few characters at a time: it is shown once it has stopped changing.
first_line_shown() {
  settled first && /usr/bin/python3 "$here/text_pixels.py" "$work/first.png" 24 370 540 69 >/dev/null
}
retry 40 "the first line in the message window, typed to its end" first_line_shown

# Auto-advance: A, then the second line comes by itself (due 1.2 s after A).
xdotool key --window "$win" a
second_line_shown() {
  import -window "$win" "$work/auto.png" &&
    /usr/bin/python3 "$here/text_pixels.py" "$work/auto.png" 24 370 540 69 "$work/first.png" >/dev/null
}
retry 20 "auto-advance to replace the first line by the second (A pressed)" second_line_shown
# The mark in the top right corner (596..652 x 6..24) says AUTO: bright text on black.
auto_mark() { /usr/bin/python3 "$here/text_pixels.py" "$work/auto.png" 596 6 56 18 >/dev/null; }
retry 1 "the AUTO mark in the corner while auto-advance runs" auto_mark
xdotool key --window "$win" a  # auto off again
mkdir -p /tmp/quillmarsh-window-test && cp "$work/auto.png" /tmp/quillmarsh-window-test/reading_auto.png
retry 20 "the second line typed to its end" settled before

# Hiding: H takes the text away; a click brings back exactly what was there.
xdotool key --window "$win" h
text_gone() {
  import -window "$win" "$work/hidden.png" &&
    ! /usr/bin/python3 "$here/text_pixels.py" "$work/hidden.png" 24 370 540 69 >/dev/null
}
retry 10 "H to take the message window's text away" text_gone
cp "$work/hidden.png" /tmp/quillmarsh-window-test/reading_hidden.png
xdotool mousemove --window "$win" 330 200 click 1
same_as_before() {
  import -window "$win" "$work/shown.png" &&
    /usr/bin/python3 "$here/same_picture.py" "$work/before.png" "$work/shown.png" >/dev/null
}
retry 10 "a click to bring the message window back as it was, the story not advanced" same_as_before
echo "ok"
