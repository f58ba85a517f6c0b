#!/usr/bin/env bash
# Starts the game under Xvfb in a scratch folder with a two-line opening script, presses
# F1 and checks that the help panel appears over the screen (its text in the panel's
# area, which held the scene before), then that Enter closes it without advancing the story.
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
printf '%s\r\n' "// help test" "bg000winx24.winy370.一行目の文章です。" "二行目の文章がここに出ます。" \
  | iconv -f UTF-8 -t CP932 > "$work/text/demo1.txt"

. "$repo/scripts/xvfb.sh"
start_xvfb

cd "$work"
SDL_AUDIODRIVER=dummy "$game" >"$work/game.log" 2>&1 &
game_pid=$!

win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillmarsh$' | head -n 1)
[ -n "$win" ] || { echo "no window titled Quillmarsh"; cat "$work/game.log"; exit 1; }

sleep 1
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" || true
import -window "$win" "$work/before.png"
xdotool key --window "$win" F1
sleep 1
import -window "$win" "$work/help.png"
xdotool key --window "$win" Return
sleep 1
import -window "$win" "$work/closed.png"
mkdir -p /tmp/quillmarsh-window-test && cp "$work/help.png" /tmp/quillmarsh-window-test/

# The panel's first rows (60..599 x 36..135): text on black where the scene was.
/usr/bin/python3 "$here/text_pixels.py" "$work/help.png" 60 36 540 100 "$work/before.png"
# Enter closed the help and did not advance the story: the window is as it was before F1.
/usr/bin/python3 - "$work/closed.png" "$work/before.png" <<'PY'
import sys
from PIL import Image
a, b = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
changed = sum(1 for x, y in zip(a.getdata(), b.getdata()) if x != y)
print(f"{changed} pixels differ from the window before the help")
sys.exit(0 if changed < 40 else 1)
PY
echo "ok"
