#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a throwaway DESTDIR and plays the installed game as a player
# would: from an empty folder, with an empty HOME and no XDG_DATA_HOME. The first story
# line shows; saving from the menu writes ~/.local/share/quillmarsh/files/save.dat; the
# next start shows the title screen with "つづきから".
#   installed_game.sh BUILD_DIR REPO
set -euo pipefail
build=$1
repo=$2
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

DESTDIR=$WORK/dest cmake --install "$build" --prefix /usr >"$WORK/install.log"
game=$WORK/dest/usr/bin/quillmarsh
[ -x "$game" ] || { echo "no $game after the install"; cat "$WORK/install.log"; exit 1; }
mkdir "$WORK/run" "$HOME_DIR"
save=$HOME_DIR/.local/share/quillmarsh/files/save.dat

start_xvfb
start_game "$WORK/run" "$game"
wait_for_first_line
echo "first story line shown"

# Through the opening lines to the first place, then Esc opens the menu and 1 saves.
# Until the place is reached, Esc and 1 do nothing.
for _ in $(seq 150); do
  xdotool key --window "$WIN" Return
  xdotool key --window "$WIN" Escape 1
  sleep 0.3
  [ -f "$save" ] && break
done
[ -f "$save" ] || { echo "no save file at $save"; find "$WORK/run" "$HOME_DIR"; cat "$LOG"; exit 1; }
lines=$(tr -cd '\n' <"$save" | wc -c)
[ "$lines" = 103 ] || { echo "the save file holds $lines lines, not 103"; exit 1; }
[ -z "$(ls -A "$WORK/run")" ] || { echo "the game wrote into the working folder:"; ls -A "$WORK/run"; exit 1; }
[ -z "$(find "$WORK/dest" -newer "$WORK/install.log" -type f)" ] || { echo "the game wrote into its installation"; exit 1; }
echo "saved to $save"
stop_game

start_game "$WORK/run" "$game"
# The title's second button, "2:つづきから", in the middle of the window.
wait_for_text title_continue 288 222 84 22
shoot title
mkdir -p /tmp/quillmarsh-install-test && cp "$WORK"/first_line.ppm "$WORK"/title.ppm /tmp/quillmarsh-install-test/
echo "title screen shown with its continue button"
