#!/bin/sh
# SPDX-License-Identifier: MIT
# qmidi render stopped by SIGTERM while it writes: the output keeps what it held and no
# partial file is left beside it.
#   render_stopped.sh QMIDI SONG.mid
set -u
qmidi=$1
song=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$song" "$dir/song.mid"
echo "an older rendering" >"$dir/out.wav"
"$qmidi" render "$dir/song.mid" "$dir/out.wav" --loop auto --repeat 200 >/dev/null 2>"$dir/err" &
pid=$!
# Wait until the sound is being written into the new file beside the output.
n=0
until ls "$dir"/out.wav.* >/dev/null 2>&1; do
  n=$((n + 1))
  [ $n -le 200 ] || { echo "the render never started writing"; kill $pid; exit 1; }
  sleep 0.05
done
kill -TERM $pid
wait $pid
status=$?
[ $status -eq 143 ] || { echo "exit status $status, not 143"; cat "$dir/err"; exit 1; }
[ "$(cat "$dir/out.wav")" = "an older rendering" ] || { echo "out.wav was changed"; exit 1; }
if ls "$dir"/out.wav.* >/dev/null 2>&1; then echo "a partial file was left"; ls -la "$dir"; exit 1; fi
grep -q "out.wav was not written" "$dir/err" || { echo "no word of the stop"; cat "$dir/err"; exit 1; }
echo ok
