#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Screenshots of the screens that must read cleanly: a portrait over the carriage, the save
# question, the item list with three items and with a description, an item in hand, the bag on the luggage
# rack with its marker (and an answer's balloon), and the first answer of a session with
# nothing in reach. Builds nothing.
#
#   tools/screenshots/screens.sh <path of the built quillmarsh> [output folder]
set -euo pipefail
game=$(realpath "$1")
out=$(realpath -m "${2:-/tmp/quillmarsh-screens}")
repo=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"

work=$(mktemp -d)
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

. "$repo/scripts/xvfb.sh"
start_xvfb "${QM_SCREEN:-1024x768}"

win=""
# Starts the game in a fresh scratch folder; the arguments are the lines of text/demo1.txt.
start_game() {
  rm -rf "$work/run"
  mkdir -p "$work/run/files" "$work/run/text"
  for f in "$repo"/files/*; do
    case "$(basename "$f")" in save.dat|save.pos) ;; *) cp "$f" "$work/run/files/" ;; esac
  done
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932 > "$work/run/text/demo1.txt"
  (cd "$work/run" && SDL_AUDIODRIVER=dummy exec "$game" >"$work/run/game.log" 2>&1) &
  game_pid=$!
  win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillmarsh$' | head -n 1)
  [ -n "$win" ] || { echo "no game window (waited 30 s for a visible window named Quillmarsh)"; cat "$work/run/game.log"; exit 1; }
  sleep 1.5
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
}

stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

shot() {
  import -window "$win" "$out/$1.png"
  echo "$out/$1.png"
}

key() {
  xdotool key --window "$win" "$@"
  sleep 0.8
}

stand() { echo "$1place$2.actorx$3.$4actor_graphic=actor1.winx18.winy390.endcl"; }

# ナギ's portrait over the carriage, with the sleeping man and the others in the place.
start_game "$(stand "" 2 64 actor_r)"
key 2
shot train_portrait
stop_game

# The save question from the menu.
start_game "$(stand "" 1 260 actor_r)"
key Escape
key s
shot save_question
stop_game

# The item list with three items, then with the pointer on the second: its description.
start_game "$(stand "getitem1.getitem7.getitem2." 1 260 actor_r)"
key i
shot item_list
xdotool mousemove --window "$win" 420 85
sleep 0.8
shot item_list_description
# Taken in hand: "1:使う" and "4:やめる" at the character's feet.
xdotool click --window "$win" 1
sleep 0.8
shot item_in_hand
stop_game

# The bag on the luggage rack, in reach: its marker, then the balloon of a look.
start_game "$(stand "flag6=0." 2 368 actor_r)"
sleep 0.5
shot rack_bag_marker
key 1
shot rack_bag_balloon
stop_game

# The first action of a session with nothing in reach.
start_game "$(stand "" 1 15 actor_l)"
key 1
shot first_action_nothing
stop_game

# A story scene: the AUTO mark while lines go on by themselves, the message window hidden
# with H, and the story scene's menu.
start_game "bg100winx24.winy370.一行目の文章です。" "二行目の文章です。" "三行目の文章です。" "四行目の文章です。" "gameover"
key a
shot story_auto
sleep 3
shot story_auto_next
key a
key h
shot story_hidden
key space
key Escape
shot story_menu
stop_game

# The settings screen from the exploring scene's menu, and the title (a save is there) with its logo.
start_game "$(stand "" 1 260 actor_r)"
key Escape
key 3
shot settings
stop_game
