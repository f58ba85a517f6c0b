#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Resident size of the game while a 1-second tune loops for 3 minutes (and while a tune
# of no length "loops" for 30 seconds), under Xvfb. The synthesizer plays into ALSA's
# null device so that the audible path runs as with a sound card; that device has no
# clock, so the synthesizer renders as fast as it can (more work per second than a
# sound card asks for, which only makes the test harder): the game runs at nice 19.
#   tools/perf/music_memory.sh [path/to/quillmarsh] [seconds]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$repo/build/quillmarsh}
seconds=${2:-180}
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}" ${XVFB_PID:-}; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# tune FILE LENGTH_TICKS: four notes in one second at 480 ticks a quarter, 120 bpm.
tune() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import struct, sys
path, length = sys.argv[1], int(sys.argv[2])
ev = bytearray()
def vlq(n):
    out = [n & 0x7F]
    while n > 127:
        n >>= 7
        out.insert(0, 0x80 | (n & 0x7F))
    return bytes(out)
t = 0
if length > 0:
    for i, key in enumerate((60, 64, 67, 72)):
        on, off = i * 240, i * 240 + 200
        ev += vlq(on - t) + bytes([0x90, key, 100]); t = on
        ev += vlq(off - t) + bytes([0x80, key, 0]); t = off
else:
    ev += bytes([0, 0x90, 60, 100, 0, 0x80, 60, 0])
ev += vlq(max(0, length - t)) + bytes([0xFF, 0x2F, 0])
open(path, "wb").write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(ev)) + ev)
PY
}

. "$repo/scripts/xvfb.sh"
start_xvfb
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$work/.asoundrc"

rss_kb() { awk '/^VmRSS:/{print $2}' "/proc/$1/status"; }

# measure LENGTH_TICKS SECONDS LABEL
measure() {
  local dir="$work/$3"
  mkdir -p "$dir/files" "$dir/text"
  cp "$repo"/files/*.jpg "$dir/files/"
  tune "$dir/files/midi01.mid" "$1"
  printf '%s\r\n' "midi01音楽が流れる。" "二行目。" | iconv -f UTF-8 -t CP932 > "$dir/text/demo1.txt"
  cd "$dir"
  HOME=$work nice -n 19 "$game" > "$dir/log.txt" 2>&1 &
  local pid=$!
  pids+=("$pid")
  xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
  sleep 10  # settled: fonts, pictures and the synthesizer are in
  local first last max now
  first=$(rss_kb "$pid"); max=$first
  local t=0
  while [ "$t" -lt "$2" ]; do
    sleep 5; t=$((t + 5))
    now=$(rss_kb "$pid"); [ "$now" -gt "$max" ] && max=$now
  done
  last=$(rss_kb "$pid")
  local cpu; cpu=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  local sound="audible path (synthesizer rendering)"
  grep -q "music is silent" "$dir/log.txt" && sound="silent (no sound device)"
  echo "$3: RSS after settling $((first / 1024)) MB, after $2 s more $((last / 1024)) MB, growth $((last - first)) kB (peak $((max - first)) kB); $sound"
}

measure 960 "$seconds" "1-second tune"
measure 0 30 "tune of no length"
