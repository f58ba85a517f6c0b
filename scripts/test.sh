#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything and runs every test:
#   1. the normal build: unit and behaviour tests, the real window under Xvfb;
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. the timer and playback tests built with ThreadSanitizer;
#   4. the MIDI file reader fuzzed for 60 seconds, and each of the game's readers (the script
#      engine, the save, the settings, the item table, the pictures) for 20 seconds
#      (clang, libFuzzer, ASan + UBSan, fixed seeds);
#   5. the MIDI library installed into a temporary prefix and its example programs
#      built against it with CMake and with pkg-config, and run (the ABI check and
#      the installed headers' check run with the tests of step 1).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)
# A compiler cache, when there is one, serves the four builds below from earlier runs.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

# Each step says how long the run has taken so far, so a slow step shows in the log.
step() { printf '\n=== %s (%d s so far) ===\n' "$*" "$SECONDS"; }

step "build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
step "tests"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

step "ASan + UBSan build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BENCH=OFF
cmake --build build-asan -j"$jobs"
step "tests under ASan + UBSan"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900 -LE window

step "TSan build"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TSAN=ON -DQM_BENCH=OFF
cmake --build build-tsan -j"$jobs" --target test_midi
step "timer and playback tests under TSan"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure --timeout 900 -L tsan

if [ -f tests/midi_fuzz/CMakeLists.txt ]; then
  step "fuzzing the MIDI file reader for 60 s"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_BENCH=OFF
  cmake --build build-fuzz -j"$jobs" --target fuzz_midi_load fuzz_targets
  ./tests/midi_fuzz/run.sh build-fuzz/tests/midi_fuzz/fuzz_midi_load 60
  step "fuzzing the game's readers, 20 s each"
  ./tests/fuzz/run.sh build-fuzz 20
fi

step "the MIDI library's examples against an installed copy"
./tests/library/examples.sh build

step "all tests passed"
