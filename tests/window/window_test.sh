#!/usr/bin/env bash
# Starts the game under Xvfb and a real window manager (openbox) in a scratch folder
# with a short opening script, checks the window's size and title, presses Enter and
# checks that the message window now shows the next line: text pixels, and not the
# ones shown before the key. A right click before that changes nothing on screen.
# Then F11: the screen shows the window scaled by a whole number, centred on black,
# and a click on the scaled second choice picks it (its line ends the game); a second
# run checks that F11 comes back to the window.
set -euo pipefail
game=$1
repo=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/files" "$work/text"
cp "$repo"/files/*.jpg "$work/files/" 2>/dev/null || true
# Line 2 puts the message window at 24,370 over the black band; line 3 is the one Enter shows.
# Line 4 offers two choices: the first goes on at line 5, the second at line 6.
printf '%s\r\n' "// window test" "bg000winx24.winy370.一行目の文章です。" "二行目の文章がここに出ます。" \
  "slct上を選ぶ/6.下を選ぶ" "上が選ばれた。" "gameover" \
  | iconv -f UTF-8 -t CP932 > "$work/text/demo1.txt"

. "$repo/scripts/xvfb.sh"
# Room for the picture at twice its size.
start_xvfb 1400x900
openbox --sm-disable >/dev/null 2>&1 &
WM_PID=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done

cd "$work"
# Runs a check up to N times half a second apart: a loaded machine draws late.
retry() {
  local tries=$1; shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.5; done
  return 1
}
SDL_AUDIODRIVER=dummy "$game" >"$work/game.log" 2>&1 &
game_pid=$!

win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillmarsh$' | head -n 1)
[ -n "$win" ] || { echo "no window titled Quillmarsh"; cat "$work/game.log"; exit 1; }
geometry=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
echo "window $win: $geometry"
[ "$geometry" = "660x440" ] || { echo "window is $geometry, not 660x440"; exit 1; }

sleep 1
import -window "$win" "$work/before.png"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" || true
# The right button advances nothing in the story: the screen stays as it was.
xdotool mousemove --window "$win" 330 200 click 3
sleep 1.5
import -window "$win" "$work/right_click.png"
/usr/bin/python3 "$here/same_picture.py" "$work/before.png" "$work/right_click.png"
xdotool key --window "$win" Return
sleep 1.5
# The message window spans 24..618 x 370..438 on a black band: count bright pixels.
next_line_shown() {
  import -window "$win" "$work/after.png" &&
    /usr/bin/python3 "$here/text_pixels.py" "$work/after.png" 24 370 595 69 "$work/before.png"
}
shown=0; retry 20 next_line_shown && shown=1
mkdir -p /tmp/quillmarsh-window-test && cp "$work"/*.png /tmp/quillmarsh-window-test/
[ "$shown" = 1 ] || { echo "Enter did not bring the next line"; exit 1; }

# The choice line comes up; both choices are on screen before F11.
xdotool key --window "$win" Return
sleep 1.5
# Once the choices have slid in, two pictures in a row are the same.
choices_settled() {
  import -window "$win" "$work/choices_prev.png" && sleep 0.3 &&
    import -window "$win" "$work/choices.png" &&
    /usr/bin/python3 "$here/same_picture.py" "$work/choices_prev.png" "$work/choices.png" >/dev/null
}
retry 20 choices_settled || true
xdotool key --window "$win" F11
sleep 2
full=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
echo "after F11 the window is $full"
scaled_shown() {
  import -window root "$work/fullscreen.png" &&
    /usr/bin/python3 "$here/scaled_pixels.py" "$work/choices.png" "$work/fullscreen.png"
}
shown=0; retry 20 scaled_shown && shown=1
cp "$work"/*.png /tmp/quillmarsh-window-test/
[ "$shown" = 1 ] || { echo "F11 did not show the picture scaled"; exit 1; }
# The second choice stands at 162,142 (240 wide) in the window: click its middle as scaled.
read -r factor ox oy < <(/usr/bin/python3 -c "
w, h = 1400, 900; s = min(w // 660, h // 440); print(s, (w - 660 * s) // 2, (h - 440 * s) // 2)")
xdotool mousemove $((ox + (162 + 120) * factor)) $((oy + (142 + 9) * factor)) click 1
for _ in $(seq 150); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "the click on the scaled second choice did not pick it"; exit 1
fi
wait "$game_pid" 2>/dev/null || true
game_pid=""

# F11 twice: back to a 660x440 window.
SDL_AUDIODRIVER=dummy "$game" >"$work/game2.log" 2>&1 &
game_pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
sleep 1
xdotool key --window "$win" F11
sleep 1
xdotool key --window "$win" F11
window_back() {
  geometry=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
  [ "$geometry" = "660x440" ]
}
retry 10 window_back || { echo "after F11 twice the window is $geometry, not 660x440"; exit 1; }
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""
echo "ok"
