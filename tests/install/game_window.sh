# SPDX-License-Identifier: MIT
# Sourced by the install tests: the installed game in a real X server, as a player starts
# it (from a folder of their own, HOME of their own, XDG_DATA_HOME unset).
#   WORK      scratch folder (screenshots go here)
#   HOME_DIR  the player's home
#   LOG       the game's output
# Needs DISPLAY (start_xvfb of scripts/xvfb.sh).

# start_game FOLDER COMMAND...  -> WIN (the game's window), GAME_PID (the game itself)
start_game() {
  local folder=$1
  shift
  (cd "$folder" && exec env -u XDG_DATA_HOME HOME="$HOME_DIR" SDL_AUDIODRIVER=dummy "$@") >>"$LOG" 2>&1 &
  LAUNCH_PID=$!
  # Short looks, each bounded: a search left to wait by itself cannot be told apart from a
  # hung one, and a timeout inside the assignment would end the test without a word.
  local t0=$SECONDS
  WIN=""
  while [ -z "$WIN" ] && [ $((SECONDS - t0)) -lt 60 ]; do
    WIN=$(timeout 5 xdotool search --onlyvisible --name '^Quillmarsh$' 2>/dev/null | head -n 1 || true)
    [ -n "$WIN" ] && break
    if ! kill -0 "$LAUNCH_PID" 2>/dev/null; then
      echo "waited for a window titled Quillmarsh: the game ended first; it printed:"; cat "$LOG"; return 1
    fi
    sleep 0.2
  done
  [ -n "$WIN" ] || { echo "waited 60 s for a visible window titled Quillmarsh: none came; the game printed:"; cat "$LOG"; return 1; }
  GAME_PID=$(xdotool getwindowpid "$WIN")
}

stop_game() {
  if [ -n "${GAME_PID:-}" ]; then kill "$GAME_PID" 2>/dev/null || true; fi
  if [ -n "${LAUNCH_PID:-}" ]; then wait "$LAUNCH_PID" 2>/dev/null || true; fi
  GAME_PID=""
  LAUNCH_PID=""
  return 0
}

# shoot NAME [X Y W H]: the window, or a region of it, as $WORK/NAME.ppm
shoot() {
  if [ $# -gt 1 ]; then
    import -window "$WIN" -crop "$4x$5+$2+$3" +repage "ppm:$WORK/$1.ppm"
  else
    import -window "$WIN" "ppm:$WORK/$1.ppm"
  fi
}

# wait_for_text NAME X Y W H: until the region holds text and has stopped changing (a
# line is typed a few characters at a time); leaves it in $WORK/NAME.ppm.
wait_for_text() {
  local name=$1 i
  rm -f "$WORK/$name.prev.ppm"
  for i in $(seq 60); do
    shoot "$name" "$2" "$3" "$4" "$5"
    if [ -f "$WORK/$name.prev.ppm" ] && cmp -s "$WORK/$name.ppm" "$WORK/$name.prev.ppm" &&
       /usr/bin/python3 "$TEXT_PIXELS" "$WORK/$name.ppm" 0 0 "$4" "$5" >/dev/null; then
      return 0
    fi
    mv "$WORK/$name.ppm" "$WORK/$name.prev.ppm"
    sleep 0.5
  done
  echo "no settled text at $2,$3 ($4 x $5)"
  return 1
}

# The first story line: the opening script puts the message window at 146,160.
wait_for_first_line() { wait_for_text first_line 146 160 480 40; }
