#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages from debian/ once, as `dpkg-buildpackage -us -uc -b` does
# for a user but with DEB_BUILD_OPTIONS=nocheck (this test run is the check), and
# checks them as a distribution would: the four packages, their sections, dependencies
# and contents, the hardening of the programs, no build folder in what they ship,
# lintian (no error, no warning), the desktop entry, the AppStream metadata, the icons
# and manual pages, and that every file the game opens at start-up is in them (the game
# run from the extracted packages under strace, compared with a run from a folder
# holding the repository's files/).
#   package.sh REPO VERSION
set -euo pipefail
repo=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)

WORK=$(mktemp -d)
HOME_DIR=$WORK/home
LOG=$WORK/game.log
TEXT_PIXELS=$repo/tests/window/text_pixels.py
cleanup() {
  stop_game
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
. "$here/game_window.sh"
. "$repo/scripts/xvfb.sh"
fail() { echo "FAIL: $*"; exit 1; }

# The repository's files (a checkout's own, else everything but build folders), copied
# to a folder of their own: dpkg-buildpackage builds in the source folder and writes the
# packages beside it.
src=$WORK/src/quillmarsh-$version
mkdir -p "$src"
if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$repo" && git ls-files -z -co --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     tar --null -T - -cf -) | tar -xf - -C "$src"
else
  tar -C "$repo" --exclude=./.git --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$src"
fi

# A plain build, as a user's: no compiler cache that a test run may have asked for.
started=$(date +%s)
(cd "$src" && unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER &&
   DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" DEB_BUILD_PROFILES=nocheck dpkg-buildpackage -us -uc -b) >"$WORK/build.log" 2>&1 || { tail -n 60 "$WORK/build.log"; fail "dpkg-buildpackage"; }
echo "packages built in $(($(date +%s) - started)) s"

arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
declare -A section=([quillmarsh]=games [qmidi]=sound [libquillmarsh-midi1]=libs [libquillmarsh-midi-dev]=libdevel)
debs=()
for p in quillmarsh qmidi libquillmarsh-midi1 libquillmarsh-midi-dev; do
  deb=$WORK/src/${p}_${version}_${arch}.deb
  [ -f "$deb" ] || { ls "$WORK/src"; fail "no $(basename "$deb")"; }
  debs+=("$deb")
  [ "$(dpkg-deb -f "$deb" Section)" = "${section[$p]}" ] || fail "$p is in section $(dpkg-deb -f "$deb" Section)"
  echo "$p: $(dpkg-deb -f "$deb" Section); Depends: $(dpkg-deb -f "$deb" Depends)"
  dpkg-deb -x "$deb" "$WORK/deb-$p"
done
game_deb=${debs[0]}
depends=$(dpkg-deb -f "$game_deb" Depends)
for p in libquillmarsh-midi1 timgm6mb-soundfont fonts-ipafont-gothic libsdl2-2.0-0; do
  [[ ", $depends," == *", $p"[\ ,]* ]] || fail "the game does not depend on $p"
done
[[ ", $(dpkg-deb -f "${debs[1]}" Depends)," == *", timgm6mb-soundfont,"* ]] || fail "qmidi does not depend on the soundfont"
[[ ", $(dpkg-deb -f "${debs[3]}" Depends)," == *", libquillmarsh-midi1 (= $version)"[,\ ]* ]] ||
  fail "the -dev package does not depend on this very library"

# What each package holds (folders and the copyright aside).
holds() {
  (cd "$WORK/deb-$1" && find . \( -type f -o -type l \) ! -path './usr/share/doc/*' | sed 's|^\./|/|' | sort)
}
expect() {  # expect PACKAGE PATTERN...: each pattern matches a file, each file a pattern
  local p=$1 f pat found
  shift
  for pat in "$@"; do
    found=$(holds "$p" | grep -cE "^$pat\$" || true)
    [ "$found" -gt 0 ] || fail "$p holds nothing like $pat"
  done
  while read -r f; do
    found=0
    for pat in "$@"; do [[ "$f" =~ ^$pat$ ]] && found=1; done
    [ "$found" = 1 ] || fail "$p holds $f, which belongs elsewhere"
  done < <(holds "$p")
  [ -f "$WORK/deb-$p/usr/share/doc/$p/copyright" ] || fail "$p has no copyright file"
}
lib=/usr/lib/$multiarch
expect quillmarsh /usr/games/quillmarsh '/usr/share/quillmarsh/files/(midi[0-9][0-9]\.mid|back\.jpg|menubg\.jpg)' \
  /usr/share/applications/org.quillmarsh.Quillmarsh.desktop /usr/share/metainfo/org.quillmarsh.Quillmarsh.metainfo.xml \
  '/usr/share/icons/hicolor/(48x48|128x128|256x256)/apps/quillmarsh.png' /usr/share/man/man6/quillmarsh.6.gz
expect qmidi /usr/bin/qmidi /usr/share/man/man1/qmidi.1.gz
expect libquillmarsh-midi1 "$lib/libquillmarsh-midi\\.so\\.1" "$lib/libquillmarsh-midi\\.so\\.1\\.0\\.0"
expect libquillmarsh-midi-dev '/usr/include/quillmarsh/.*\.h' "$lib/libquillmarsh-midi\\.so" \
  "$lib/pkgconfig/quillmarsh-midi\\.pc" "$lib/cmake/QuillmarshMidi/.*\\.cmake"
[ "$(readlink "$WORK/deb-libquillmarsh-midi-dev$lib/libquillmarsh-midi.so")" = libquillmarsh-midi.so.1 ] ||
  fail "libquillmarsh-midi.so does not point at libquillmarsh-midi.so.1"
[ "$(objdump -p "$WORK/deb-libquillmarsh-midi1$lib/libquillmarsh-midi.so.1.0.0" | awk '$1 == "SONAME" {print $2}')" = \
  libquillmarsh-midi.so.1 ] || fail "the library's SONAME is not libquillmarsh-midi.so.1"

# Hardened: full RELRO (read-only relocations, bound at start-up), position independent.
for elf in "$WORK/deb-quillmarsh/usr/games/quillmarsh" "$WORK/deb-qmidi/usr/bin/qmidi" \
           "$WORK/deb-libquillmarsh-midi1$lib/libquillmarsh-midi.so.1.0.0"; do
  readelf -lW "$elf" | grep -q GNU_RELRO || fail "$elf has no RELRO"
  readelf -dW "$elf" | grep -qE 'BIND_NOW|FLAGS.*NOW' || fail "$elf is not bound at start-up"
  readelf -hW "$elf" | grep -q 'DYN' || fail "$elf is not position independent"
done
# Reproducible: the build folder appears in nothing shipped.
if grep -rlF "$src" "$WORK"/deb-*; then
  fail "the files above name the build folder $src"
fi

# The installed manual page names the folder the package ships the tunes in.
zcat "$WORK/deb-quillmarsh/usr/share/man/man6/quillmarsh.6.gz" | grep -qF '/usr/share/quillmarsh/files/' ||
  fail "quillmarsh(6) does not name /usr/share/quillmarsh/files/"

lintian_status=0
lintian --fail-on error,warning --display-info "${debs[@]}" >"$WORK/lintian.log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$WORK/lintian.log" || true
[ "$lintian_status" = 0 ] || fail "lintian reports an error or a warning"

x=$WORK/deb-quillmarsh
desktop=$x/usr/share/applications/org.quillmarsh.Quillmarsh.desktop
desktop-file-validate "$desktop" || fail "desktop entry"
grep -qx 'Categories=Game;AdventureGame;' "$desktop" || fail "categories"
grep -q '^Name\[ja\]=' "$desktop" || fail "no Japanese name"
appstreamcli validate --no-net "$x"/usr/share/metainfo/*.metainfo.xml || fail "metainfo"
for size in 48 128 256; do
  icon=$x/usr/share/icons/hicolor/${size}x${size}/apps/quillmarsh.png
  [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x${size}" ] || fail "icon $icon"
done
for page in "$x/usr/share/man/man6/quillmarsh.6.gz" "$WORK/deb-qmidi/usr/share/man/man1/qmidi.1.gz"; do
  zcat "$page" | grep -q '^\.SH NAME' || fail "manual page $page"
done

# The game with the library package beside it, as apt would install them (in a folder
# whose path names no quillmarsh folder but the packages' own).
x=$WORK/root
dpkg-deb -x "$game_deb" "$x"
dpkg-deb -x "${debs[2]}" "$x"
run_game=(env LD_LIBRARY_PATH="$x$lib" "$x/usr/games/quillmarsh")
# The same game from a folder holding the repository's files/ (the player's save and
# settings are not the game's): the files it opens at start-up.
mkdir -p "$WORK/repo_run/files" "$WORK/run" "$HOME_DIR"
find "$repo/files" -maxdepth 1 -type f ! -name save.dat ! -name save.pos ! -name config.txt -exec cp {} "$WORK/repo_run/files/" \;
start_xvfb
start_game "$WORK/repo_run" strace -f -qq -e trace=openat,open -o "$WORK/repo.trace" "${run_game[@]}"
wait_for_first_line
stop_game
# And from the package, the way a player starts it.
start_game "$WORK/run" strace -f -qq -e trace=openat,open -o "$WORK/package.trace" "${run_game[@]}"
wait_for_first_line
stop_game
/usr/bin/python3 "$here/opened_files.py" "$WORK/package.trace" "$x" "$depends" "$WORK/repo.trace"
echo "ok"
