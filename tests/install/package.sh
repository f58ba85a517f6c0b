#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it as a distribution would:
# its name, section and dependencies, lintian, the desktop entry, the AppStream metadata,
# the icons and manual pages, and that every file the game opens at start-up is in it
# (the game run from the extracted package under strace, compared with a run from a
# folder holding the repository's files/).
#   package.sh BUILD_DIR REPO VERSION
set -euo pipefail
build=$1
repo=$2
version=$3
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

# The package, made in a folder of its own so that it never meets another cpack run.
(cd "$build" && cpack -G DEB -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; fail "cpack"; }
deb=$WORK/pkg/quillmarsh_${version}_amd64.deb
[ -f "$deb" ] || { ls "$WORK/pkg"; fail "no $(basename "$deb")"; }
section=$(dpkg-deb -f "$deb" Section)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Section: $section"
echo "Depends: $depends"
[ "$section" = games ] || fail "section $section"
for p in timgm6mb-soundfont fonts-ipafont-gothic libsdl2-2.0-0 libfluidsynth3; do
  [[ ", $depends," == *", $p"[\ ,]* ]] || fail "no dependency on $p"
done

lintian_status=0
lintian --fail-on error "$deb" >"$WORK/lintian.log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$WORK/lintian.log" || true
[ "$lintian_status" = 0 ] || fail "lintian reports an error"

x=$WORK/x
dpkg-deb -x "$deb" "$x"
desktop-file-validate "$x/usr/share/applications/quillmarsh.desktop" || fail "desktop entry"
grep -qx 'Categories=Game;AdventureGame;' "$x/usr/share/applications/quillmarsh.desktop" || fail "categories"
grep -q '^Name\[ja\]=' "$x/usr/share/applications/quillmarsh.desktop" || fail "no Japanese name"
appstreamcli validate --no-net "$x"/usr/share/metainfo/*.metainfo.xml || fail "metainfo"
for size in 48 128 256; do
  icon=$x/usr/share/icons/hicolor/${size}x${size}/apps/quillmarsh.png
  [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x${size}" ] || fail "icon $icon"
done
for page in man6/quillmarsh.6.gz man1/qmidi.1.gz; do
  zcat "$x/usr/share/man/$page" | grep -q '^\.SH NAME' || fail "manual page $page"
done

# The same game from a folder holding the repository's files/ (the player's save and
# settings are not the game's): the files it opens at start-up.
mkdir -p "$WORK/repo_run/files" "$WORK/run" "$HOME_DIR"
find "$repo/files" -maxdepth 1 -type f ! -name save.dat ! -name save.pos ! -name config.txt -exec cp {} "$WORK/repo_run/files/" \;
start_xvfb
start_game "$WORK/repo_run" strace -f -qq -e trace=openat,open -o "$WORK/repo.trace" "$x/usr/games/quillmarsh"
wait_for_first_line
stop_game
# And from the package, the way a player starts it.
start_game "$WORK/run" strace -f -qq -e trace=openat,open -o "$WORK/package.trace" "$x/usr/games/quillmarsh"
wait_for_first_line
stop_game
/usr/bin/python3 "$here/opened_files.py" "$WORK/package.trace" "$x" "$depends" "$WORK/repo.trace"
echo "ok"
