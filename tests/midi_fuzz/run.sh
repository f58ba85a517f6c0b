#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the MIDI file fuzzer from the seed corpus for a number of seconds.
# Usage: tests/midi_fuzz/run.sh BINARY [SECONDS [MAX_LEN]]
# (a longer run with larger inputs: run.sh BINARY 600 65536; further
# arguments go to the fuzzer, e.g. -len_control=0 to try long inputs at once)
# Exits non-zero on any finding (crash, sanitizer report, leak, hang, out of memory);
# the input that caused it is kept beside the binary in fuzz-artifacts/.
set -euo pipefail
BIN=$(realpath "$1")
SECONDS_TO_RUN=${2:-60}
MAX_LEN=${3:-4096}
shift $(( $# < 3 ? $# : 3 ))
HERE=$(cd "$(dirname "$0")" && pwd)
ARTIFACTS="$(dirname "$BIN")/fuzz-artifacts"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$ARTIFACTS" "$WORK/corpus"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

"$BIN" "$WORK/corpus" "$HERE/corpus" \
  -dict="$HERE/midi.dict" \
  -max_total_time="$SECONDS_TO_RUN" \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -max_len="$MAX_LEN" \
  -print_final_stats=1 \
  -artifact_prefix="$ARTIFACTS/" \
  "$@"
