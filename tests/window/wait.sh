# SPDX-License-Identifier: MIT
# Sourced by the window tests: waits that say what they waited for when they give up.
#   wait_window PID SECONDS    -> sets win to the game's visible window, or fails saying
#                                 whether the game still runs, which windows it has and
#                                 what it printed
#   retry TRIES WHAT CHECK...  -> runs CHECK up to TRIES times half a second apart; on the
#                                 last failure says "gave up waiting for WHAT"
# The caller sets $work (holding game.log) before using them.

# Each look is one short query: a search that waits by itself (xdotool's --sync) cannot
# be told apart from a hung one, and under `set -o pipefail` its timeout ended the test
# without a word.
wait_window() {
  local pid=$1 seconds=$2 t0 found
  t0=$(date +%s)
  win=""
  while [ $(( $(date +%s) - t0 )) -lt "$seconds" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "waited for the game's window: the game (pid $pid) ended first; it printed:"
      cat "$work/game.log" 2>/dev/null || true
      return 1
    fi
    found=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true)
    # Of the game's visible windows, the one titled Quillmarsh.
    for w in $found; do
      if [ "$(xdotool getwindowname "$w" 2>/dev/null || true)" = "Quillmarsh" ]; then win=$w; return 0; fi
    done
    sleep 0.2
  done
  echo "waited ${seconds} s for a visible window titled Quillmarsh of the game (pid $pid): none came"
  echo "the game's windows (mapped or not): $(xdotool search --pid "$pid" 2>/dev/null | tr '\n' ' ' || true)"
  echo "the game printed:"; cat "$work/game.log" 2>/dev/null || true
  return 1
}

retry() {
  local tries=$1 what=$2; shift 2
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.5; done
  echo "gave up waiting for $what (${tries} tries)"
  return 1
}

# The size of a window's client area, WxH.
window_size() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }

# Starts openbox on the display and waits until it manages the screen.
start_wm() {
  openbox --sm-disable >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && return 0
    sleep 0.1
  done
  echo "waited 20 s for openbox to manage the screen: it did not"
  return 1
}

# settled NAME: two looks at the window ($win) 0.3 s apart are the same picture (a line
# being typed, or anything else moving, is not); leaves the picture in $work/NAME.png.
settled() {
  import -window "$win" "$work/$1.prev.png" && sleep 0.3 &&
    import -window "$win" "$work/$1.png" &&
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/same_picture.py" "$work/$1.prev.png" "$work/$1.png" >/dev/null
}
