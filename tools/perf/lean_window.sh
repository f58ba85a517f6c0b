#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's footprint, measured from outside as a person would see it, side by side
# with Debian's onscripter (a peer that shows a two-line script) in the same run:
#   - time from exec to the first story line on screen (the window grabbed over and over);
#   - resident size once that line is up;
#   - the game's idle CPU in action mode (tools/perf/cpu_idle.sh).
# onscripter is needed only here: apt-get install onscripter.
#   tools/perf/lean_window.sh [path/to/quillmarsh] [rounds] [screen WxH]
# On a 1920x1080 screen the game's window opens at 2x: its first line is looked for there.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$repo/build/quillmarsh}
rounds=${2:-5}
screen=${3:-1024x768}
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")
peer=/usr/games/onscripter
[ -x "$peer" ] || { echo "onscripter is not installed (apt-get install onscripter)"; exit 1; }
font=$(fc-match -f '%{file}' 'IPAGothic:lang=ja')

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}" ${XVFB_PID:-}; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The same two lines for both. The game shows its first line at 24,370 over the black
# band; the peer writes on black from the top-left corner.
mkdir -p "$work/game/files" "$work/game/text" "$work/peer"
printf '%s\r\n' "// startup" "bg000winx24.winy370.一行目の文章です。" "二行目の文章がここに出ます。" \
  | iconv -f UTF-8 -t CP932 > "$work/game/text/demo1.txt"
printf '%s\r\n' '*define' 'game' '*start' '一行目の文章です。\' '二行目の文章がここに出ます。\' 'end' \
  | iconv -f UTF-8 -t CP932 > "$work/peer/0.txt"

. "$repo/scripts/xvfb.sh"
start_xvfb "$screen"
# The factor the game's window opens at: the largest whole one the screen holds.
sw=${screen%x*}; sh=${screen#*x}
k=$(( sw / 660 < sh / 440 ? sw / 660 : sh / 440 )); [ "$k" -ge 1 ] || k=1

rss_kb() { awk '/^VmRSS:/{print $2}' "/proc/$1/status"; }

# run NAME DIR X Y W H COMMAND... -> "ms rss_kb"
run() {
  local dir=$1 x=$2 y=$3 w=$4 h=$5; shift 5
  local start pid ms rss
  cd "$dir"
  start=$(date +%s.%N)
  SDL_AUDIODRIVER=dummy "$@" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  ms=$(/usr/bin/python3 "$repo/tools/perf/first_text.py" "$pid" "$start" "$x" "$y" "$w" "$h")
  sleep 1
  rss=$(rss_kb "$pid")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$ms $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

: > "$work/game.txt"; : > "$work/peer.txt"
for _ in $(seq "$rounds"); do
  run "$work/game" $((24 * k)) $((370 * k)) $((595 * k)) $((69 * k)) "$game" >> "$work/game.txt"
  run "$work/peer" 0 0 640 480 "$peer" --window -f "$font" >> "$work/peer.txt"
done

gm=$(cut -d' ' -f1 "$work/game.txt" | median); gr=$(cut -d' ' -f2 "$work/game.txt" | median)
pm=$(cut -d' ' -f1 "$work/peer.txt" | median); pr=$(cut -d' ' -f2 "$work/peer.txt" | median)
echo "first line on screen (median of $rounds, ms): quillmarsh $gm, onscripter $pm, ratio $(awk -v a="$gm" -v b="$pm" 'BEGIN{printf "%.2f", a/b}')"
echo "resident size on the first line (median, MB): quillmarsh $(awk -v k="$gr" 'BEGIN{printf "%.1f", k/1024}'), onscripter $(awk -v k="$pr" 'BEGIN{printf "%.1f", k/1024}')"
if [ -e "/proc/self/maps" ]; then
  # Whether a GL driver got into the game at all.
  cd "$work/game"
  SDL_AUDIODRIVER=dummy "$game" >/dev/null 2>&1 &
  gpid=$!; pids+=("$gpid")
  /usr/bin/python3 "$repo/tools/perf/first_text.py" "$gpid" "$(date +%s.%N)" $((24 * k)) $((370 * k)) $((595 * k)) $((69 * k)) >/dev/null
  gl=$(grep -cE 'libGL|libEGL|dri/|libLLVM' "/proc/$gpid/maps" || true)
  echo "GL or DRI libraries mapped by the game: $gl"
  kill "$gpid"; wait "$gpid" 2>/dev/null || true
fi
kill "$XVFB_PID" 2>/dev/null || true
unset XVFB_PID
"$repo/tools/perf/cpu_idle.sh" "$game" 10 "$screen"
