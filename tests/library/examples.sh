#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The example programs as a programmer builds them: the library installed into
# a temporary prefix, each example configured once with CMake
# (find_package(QuillmarshMidi CONFIG)) and once with pkg-config, built, and run
# on small songs: the synthesizer through FluidSynth's file driver, a rendering
# whose notes start within 30 ms of their times, the lyrics of a karaoke file in
# order, a seek with a loop, and a back-end of one's own.
#   examples.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../../examples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component runtime >/dev/null
cmake --install "$build" --prefix "$prefix" --component dev >/dev/null
libdir=$(dirname "$(find "$prefix" -name 'libquillmarsh-midi.so.1' | head -n1)")
export LD_LIBRARY_PATH=$libdir  # a prefix the loader does not search
python3 "$here/fixtures.py" guide "$here/../../docs/midi.md" "$examples"
python3 "$here/fixtures.py" make "$work"
cd "$work"

fail() { echo "FAIL $*"; exit 1; }

for how in cmake pkg-config; do
  for ex in play render lyrics seek_loop own_backend; do
    if [ $how = cmake ]; then
      cmake -S "$examples/$ex" -B "$work/build-$ex" -DCMAKE_PREFIX_PATH="$prefix" \
            -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" || { cat "$work/configure.log"; fail "$ex: configure"; }
      cmake --build "$work/build-$ex" >"$work/build.log" || { cat "$work/build.log"; fail "$ex: build"; }
      cp "$work/build-$ex/$ex" "$work/$ex"
    else
      # shellcheck disable=SC2046
      PKG_CONFIG_PATH=$libdir/pkgconfig c++ -std=c++20 -Wall -Wextra -o "$work/$ex" "$examples/$ex/$ex.cpp" \
        $(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs quillmarsh-midi) || fail "$ex: build with pkg-config"
    fi
  done

  ./play song.mid file play.raw >play.out || fail "play ($how)"
  [ -s play.raw ] || fail "play ($how): the synthesizer wrote no sound"

  ./render song.mid render.wav >/dev/null || fail "render ($how)"
  python3 "$here/fixtures.py" onsets render.wav || fail "render ($how): notes off their times"

  ./lyrics karaoke.mid file /dev/null | grep '^lyric ' >lyrics.out || true
  diff -u lyrics.txt lyrics.out || fail "lyrics ($how): not the song's lyrics in order"

  # From measure 1 with the passage 1-2 played twice: the downbeats 1, 1, 2.
  ./seek_loop song.mid 1 file /dev/null >seek.out || fail "seek_loop ($how)"
  grep -q '^from 1:0 at 1.000 s$' seek.out || { cat seek.out; fail "seek_loop ($how): not at measure 1"; }
  [ "$(grep '^measure' seek.out | tr '\n' ' ')" = "measure 1 measure 1 measure 2 " ] \
    || { cat seek.out; fail "seek_loop ($how): not the passage twice"; }

  ./own_backend song.mid >own.out || fail "own_backend ($how)"
  [ "$(grep -c 'note on' own.out)" = 12 ] || { cat own.out; fail "own_backend ($how): not the 12 notes"; }
  grep -q ' C0 11 0 (ch 1)$' own.out || { cat own.out; fail "own_backend ($how): no program change"; }
  echo "examples built with $how: ok"
done
