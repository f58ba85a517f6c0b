#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the game under Xvfb and a real window manager (openbox) in a scratch folder
# with a short opening script.
# On a 1920x1080 screen: the window opens at twice the picture's size (1320x880) with
# its title; Enter brings the next line (text pixels, and not the ones shown before the
# key); a right click before that hides the message window and a click brings it back as
# it was, advancing nothing. Then F11: the screen shows
# the picture at the largest whole factor, centred on black, and a click on the second
# choice as scaled picks it (its line ends the game).
# On a 1280x1024 screen: the window opens at 660x440; F11 fits the picture to the
# screen's width, F11 again comes back to 660x440; the window dragged to an odd size
# keeps the picture centred, and a click on the second choice there picks it.
set -euo pipefail
game=$1
repo=$2
here=$(cd "$(dirname "$0")" && pwd)

. "$repo/scripts/xvfb.sh"
. "$here/wait.sh"
. "$here/scratch.sh"
shots=/tmp/quillmarsh-window-test
mkdir -p "$shots"

# Line 2 puts the message window at 24,370 over the black band; line 3 is the one Enter shows.
# Line 4 offers two choices: the first goes on at line 5, the second at line 6.
scratch_folder "// window test" "bg000winx24.winy370.一行目の文章です。" "二行目の文章がここに出ます。" \
  "slct上を選ぶ/6.下を選ぶ" "上が選ばれた。" "gameover"

# start_game SCREEN: a fresh X server and window manager, the game in it, $win its window.
start_game() {
  [ -n "${WM_PID:-}" ] && { kill "$WM_PID" 2>/dev/null || true; WM_PID=""; }
  [ -n "${XVFB_PID:-}" ] && { kill "$XVFB_PID" 2>/dev/null || true; XVFB_PID=""; }
  start_xvfb "$1"
  start_wm
  rm -f "$work/files/config.txt"
  launch_game
}

# Waits for the game to end (a click that picked the second choice ends it).
game_ended() {
  for _ in $(seq 150); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then return 1; fi
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# Once the choices have slid in, two pictures in a row are the same.
choices_settled() {
  import -window "$win" "$work/choices_prev.png" && sleep 0.3 &&
    import -window "$win" "$work/choices.png" &&
    /usr/bin/python3 "$here/same_picture.py" "$work/choices_prev.png" "$work/choices.png" >/dev/null
}

# ---- 1920x1080: twice the size ----
start_game 1920x1080
size_is() { geometry=$(window_size "$win"); [ "$geometry" = "$1" ]; }
retry 20 "the window to be 1320x880 on 1920x1080" size_is 1320x880 || { echo "it is $geometry"; exit 1; }
echo "window $win: $geometry"

first_line_shown() {
  settled before && /usr/bin/python3 "$here/text_pixels.py" "$work/before.png" 48 740 1190 138 >/dev/null
}
retry 40 "the first line in the message window, typed to its end" first_line_shown
# The right button hides the message window (its text goes) and advances nothing: a click
# brings back the screen as it was.
xdotool mousemove --window "$win" 660 400 click 3
text_hidden() {
  import -window "$win" "$work/right_click.png" &&
    ! /usr/bin/python3 "$here/text_pixels.py" "$work/right_click.png" 48 740 1190 138 >/dev/null
}
retry 20 "a right click to hide the message window's text" text_hidden
xdotool click 1
as_before() {
  import -window "$win" "$work/shown_again.png" &&
    /usr/bin/python3 "$here/same_picture.py" "$work/before.png" "$work/shown_again.png" >/dev/null
}
retry 20 "a click to bring the message window back as it was, the story not advanced" as_before
xdotool key --window "$win" Return
# The message window spans 24..618 x 370..438 of the picture, 48..1237 x 740..877 at 2x.
# The line is typed a few characters at a time: it is shown once it has stopped changing
# (a key pressed while it types would only show the rest of it).
next_line_shown() {
  settled after && /usr/bin/python3 "$here/text_pixels.py" "$work/after.png" 48 740 1190 138 "$work/before.png"
}
shown=0; retry 20 "Enter to bring the next line" next_line_shown && shown=1
cp "$work"/*.png "$shots/"
[ "$shown" = 1 ] || exit 1

# The choice line comes up; both choices are on screen before F11.
xdotool key --window "$win" Return
retry 20 "the choices to settle" choices_settled || true
xdotool key --window "$win" F11
scaled_shown() {
  import -window root "$work/fullscreen.png" &&
    /usr/bin/python3 "$here/scaled_pixels.py" "$work/choices.png" "$work/fullscreen.png"
}
shown=0; retry 20 "F11 to show the picture at the largest whole factor" scaled_shown && shown=1
cp "$work"/*.png "$shots/"
[ "$shown" = 1 ] || exit 1
# The second choice stands at 162,142 (240 wide) in the picture: click its middle as scaled.
xdotool mousemove $((300 + (162 + 120) * 2)) $((100 + (142 + 9) * 2)) click 1
game_ended || { echo "the click on the scaled second choice did not pick it"; exit 1; }

# ---- 1280x1024: once, fitted in full screen, an odd size ----
start_game 1280x1024
retry 20 "the window to be 660x440 on 1280x1024" size_is 660x440 || { echo "it is $geometry"; exit 1; }
xdotool key --window "$win" F11
# Fitted to the width: 1280x853 at 0,85 (the factor 1280/660). The message window
# (24..618 x 370..438 of the picture) holds its text at 46..1199 x 802..936 of the screen.
fitted() {
  import -window root "$work/fit.png" &&
    /usr/bin/python3 "$here/text_pixels.py" "$work/fit.png" 46 802 1154 135
}
shown=0; retry 20 "F11 on 1280x1024 to fit the picture to the screen" fitted && shown=1
cp "$work/fit.png" "$shots/"
[ "$shown" = 1 ] || exit 1
xdotool key --window "$win" F11
retry 20 "F11 twice to come back to 660x440" size_is 660x440 || { echo "it is $geometry"; exit 1; }

xdotool key --window "$win" Return
sleep 0.5
xdotool key --window "$win" Return
retry 20 "the choices to settle" choices_settled || true
# An odd size: the picture at 1x, centred: 660x440 at 170,130 of 1001x701.
timeout 10 xdotool windowsize --sync "$win" 1001 701 2>/dev/null || xdotool windowsize "$win" 1001 701
retry 20 "the window to take 1001x701" size_is 1001x701 || { echo "it is $geometry"; exit 1; }
centred() {
  import -window "$win" "$work/odd.png" &&
    /usr/bin/python3 - "$work/odd.png" "$work/choices.png" <<'PY'
import sys
from PIL import Image
odd, pic = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
ox, oy = (odd.width - 660) // 2, (odd.height - 440) // 2
same = sum(1 for y in range(0, 440, 4) for x in range(0, 660, 4) if odd.getpixel((ox + x, oy + y)) == pic.getpixel((x, y)))
border = [(ox - 1, oy + 200), (ox + 660, oy + 200), (ox + 300, oy - 1), (ox + 300, oy + 440)]
lit = [p for p in border if odd.getpixel(p) != (0, 0, 0)]
print(f"picture at {ox},{oy}: {same} of {165 * 110} samples as before, border lit at {lit}")
sys.exit(0 if same > 165 * 110 * 0.98 and not lit else 1)
PY
}
shown=0; retry 20 "the picture centred in the 1001x701 window" centred && shown=1
cp "$work/odd.png" "$shots/"
[ "$shown" = 1 ] || exit 1
xdotool mousemove --window "$win" $((170 + 162 + 120)) $((130 + 142 + 9)) click 1
game_ended || { echo "the click on the second choice in the odd-sized window did not pick it"; exit 1; }
echo "ok"
