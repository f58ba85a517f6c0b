#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs each fuzz target of the game's readers from its seed corpus for a number of
# seconds, with a fixed seed so that a run can be repeated.
# Usage: tests/fuzz/run.sh BUILD_DIR [SECONDS_EACH [TARGET ...]]
# Exits non-zero on any finding (crash, sanitizer report, leak, hang, out of memory); the
# input that caused it is kept in BUILD_DIR/tests/fuzz/fuzz-artifacts/.
set -euo pipefail
BUILD=$(realpath "$1")
SECONDS_EACH=${2:-20}
shift $(( $# < 2 ? $# : 2 ))
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(fuzz_script fuzz_save fuzz_settings fuzz_items fuzz_picture)
HERE=$(cd "$(dirname "$0")" && pwd)
ARTIFACTS="$BUILD/tests/fuzz/fuzz-artifacts"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$ARTIFACTS"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

for target in "${TARGETS[@]}"; do
  echo "--- $target for ${SECONDS_EACH} s"
  mkdir -p "$WORK/$target"
  (cd "$WORK" && "$BUILD/tests/fuzz/$target" "$WORK/$target" "$HERE/corpus/$target" \
      -seed=1 \
      -max_total_time="$SECONDS_EACH" \
      -timeout=10 \
      -rss_limit_mb=2048 \
      -max_len=8192 \
      -print_final_stats=1 \
      -artifact_prefix="$ARTIFACTS/$target-" 2>&1 | tail -n 40)
done
