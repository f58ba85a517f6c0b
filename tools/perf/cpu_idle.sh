#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures how much of one core the real game window uses while it stands idle in
# action mode: starts the game under Xvfb with an opening script that goes straight
# to the platform, waits until it settles, then reads the process's CPU time from
# /proc over 10 seconds.
#   tools/perf/cpu_idle.sh [path/to/quillmarsh] [seconds] [screen WxH]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$repo/build/quillmarsh}
seconds=${2:-10}
screen=${3:-1024x768}
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}" ${XVFB_PID:-}; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/text" "$work/files"
cp "$repo"/files/*.jpg "$work/files/"
printf 'place1.actorx200.actor_ractor_graphic=actor1.endcl\r\n' > "$work/text/demo1.txt"

. "$repo/scripts/xvfb.sh"
start_xvfb "$screen"

cd "$work"
SDL_AUDIODRIVER=dummy "$game" >/dev/null 2>&1 &
gpid=$!
pids+=("$gpid")
for _ in $(seq 300); do
  xdotool search --onlyvisible --pid "$gpid" >/dev/null 2>&1 && break
  kill -0 "$gpid" 2>/dev/null || { echo "the game ended before its window showed"; exit 1; }
  sleep 0.2
done
sleep 2

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$gpid/stat"; }
c0=$(cpu); t0=$(date +%s.%N)
sleep "$seconds"
c1=$(cpu); t1=$(date +%s.%N)
awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
  'BEGIN { printf "idle in action mode: %.2f %% of one core over %.1f s\n", 100 * (c1 - c0) / hz / (t1 - t0), t1 - t0 }'
