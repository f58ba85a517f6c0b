#!/usr/bin/env bash
# Starts the game under Xvfb in a scratch folder with a two-line opening script,
# checks the window's size and title, presses Enter and checks that the message
# window now shows the next line: text pixels, and not the ones shown before the key.
# A right click before that changes nothing on screen.
set -euo pipefail
game=$1
repo=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/files" "$work/text"
cp "$repo"/files/*.jpg "$work/files/" 2>/dev/null || true
# Line 2 puts the message window at 24,370 over the black band; line 3 is the one Enter shows.
printf '%s\r\n' "// window test" "bg000winx24.winy370.一行目の文章です。" "二行目の文章がここに出ます。" \
  | iconv -f UTF-8 -t CP932 > "$work/text/demo1.txt"

. "$repo/scripts/xvfb.sh"
start_xvfb 91 140

cd "$work"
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
import -window "$win" "$work/after.png"
mkdir -p /tmp/quillmarsh-window-test && cp "$work"/*.png /tmp/quillmarsh-window-test/

# The message window spans 24..618 x 370..438 on a black band: count bright pixels.
/usr/bin/python3 "$here/text_pixels.py" "$work/after.png" 24 370 595 69 "$work/before.png"
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""
echo "ok"
