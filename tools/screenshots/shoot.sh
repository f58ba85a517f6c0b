#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Screenshots of the real game window under Xvfb: each place (1 to 6) with a look caption
# and its balloon, and four scenes of the story. Builds nothing.
#
#   tools/screenshots/shoot.sh <path of the built quillmarsh> [output folder]
#
# Every run starts the game in a scratch folder with a copy of the repository's files/
# (music, backdrops; never a save.dat) and, for the places, a one-line text/demo1.txt that
# puts the player character on the stage with the flags of that point of the story.
set -euo pipefail
game=$(realpath "$1")
out=$(realpath -m "${2:-/tmp/quillmarsh-screenshots}")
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
start_xvfb

win=""
# Starts the game in a fresh scratch folder; the arguments are the lines of text/demo1.txt
# (none: the built-in story).
start_game() {
  rm -rf "$work/run"
  mkdir -p "$work/run/files"
  for f in "$repo"/files/*; do
    [ "$(basename "$f")" = save.dat ] || cp "$f" "$work/run/files/"
  done
  if [ $# -gt 0 ]; then
    mkdir -p "$work/run/text"
    printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932 > "$work/run/text/demo1.txt"
  fi
  (cd "$work/run" && SDL_AUDIODRIVER=dummy exec "$game" >"$work/run/game.log" 2>&1) &
  game_pid=$!
  win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillmarsh$' | head -n 1)
  [ -n "$win" ] || { echo "no game window"; cat "$work/run/game.log"; exit 1; }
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

# shot, place, flags, actor x, facing: stand in reach of a slot and look at it ("1").
places=(
  "place1|1|flag2=0.|317|actor_r"
  "place1_way_open|1|flag2=5.|320|actor_r"
  "place2|2|flag31=1.flag10=0.flag6=0.|368|actor_r"
  "place3|3|flag6=1.|60|actor_r"
  "place3_scarf_taken|3|flag6=1.flag21=1.|60|actor_r"
  "place4|4|flag6=1.|418|actor_r"
  "place5|5|flag17=0.|362|actor_r"
  "place5_behind_lamp|5|flag17=0.|596|actor_l"
  "place6|6|flag28=0.|324|actor_r"
  "place6_neighbour|6|flag28=1.|320|actor_r"
)
for p in "${places[@]}"; do
  IFS='|' read -r name no flags x dir <<<"$p"
  start_game "${flags}place${no}.actorx${x}.${dir}actor_graphic=actor1.winx18.winy390.endcl"
  key 1
  shot "$name"
  stop_game
done

# A choice of five over the carriage: talk to the train attendant, read two lines.
start_game "flag31=1.place2.actorx576.actor_ractor_graphic=actor1.winx18.winy390.endcl"
key 2
key Return
key Return
sleep 0.5
shot "place2_choice"
stop_game

# The item list (I) and item-use mode after clicking its first entry.
start_game "getitem1.getitem7.flag2=3.place1.actorx317.actor_ractor_graphic=actor1.winx18.winy390.endcl"
key i
shot "place1_item_list"
xdotool mousemove --window "$win" 100 353 click 1
sleep 0.8
shot "place1_item_use"
stop_game

# ゲン's conversation on the street, with his portrait.
start_game "place5.actorx21.actor_ractor_graphic=actor1.winx18.winy390.endcl"
key 2
key Return
shot "place5_gen_ch002"
stop_game

# ナギ unwell on the train, the second expression of her portrait.
start_game "// screenshots" \
  "clearplacebg103winx24.winy380.ナギはマフラーをほどいて、膝の上で丸めた。" \
  "ch004ナギ「……ねえ、この列車、けっこう揺れるね。」"
key Return
shot "demo2_bg103_ch004"
stop_game

# The built-in story: the opening narration over bg100, then bg101 with ナギ's portrait.
start_game
shot "demo1_bg100"
for _ in 1 2 3 4; do key Return; done
shot "demo1_bg101_ch001"
stop_game

# Two later scenes, shown with lines of the story: the border check and the district office.
start_game "// screenshots" \
  "clearplacebg105winx24.winy380.列車が止まり、黒いコートの検札官が乗りこんできた。" \
  "bg111あくる朝。第四区画役所の窓口。" \
  "ch003ヨシノ「この子は、西-32に住んでいます。kg0五年前から、ずっと。私が証人です。」"
shot "demo3_bg105"
key Return
key Return
shot "demo7_bg111_ch003"
stop_game
