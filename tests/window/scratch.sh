# SPDX-License-Identifier: MIT
# Sourced by the window tests (after wait.sh), which set $game and $repo first:
#   scratch_folder LINE...  -> $work, a scratch folder with the pictures of files/ and the
#                              given lines as the opening script (text/demo1.txt, in the
#                              game's encoding); on exit the game, the window manager, the X
#                              server and the folder go
#   launch_game             -> the game started in $work (its output in $work/game.log),
#                              $game_pid, and $win its window, activated
scratch_folder() {
  work=$(mktemp -d)
  game_pid=""
  trap scratch_cleanup EXIT
  mkdir -p "$work/files" "$work/text"
  cp "$repo"/files/*.jpg "$work/files/" 2>/dev/null || true
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932 > "$work/text/demo1.txt"
}

scratch_cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}

launch_game() {
  (cd "$work" && SDL_AUDIODRIVER=dummy exec "$game" >"$work/game.log" 2>&1) &
  game_pid=$!
  wait_window "$game_pid" 60
  timeout 10 xdotool windowactivate --sync "$win" 2>/dev/null || timeout 10 xdotool windowfocus --sync "$win" 2>/dev/null || true
}
