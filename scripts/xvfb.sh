# SPDX-License-Identifier: MIT
# Sourced by the scripts that drive the real window: starts Xvfb on a display
# number the server picks itself (so that tests run side by side never race
# for one), exports DISPLAY and waits until the server answers.
# -noreset: by default the server starts over each time its last client leaves, and a
# client that connects meanwhile is refused. Our own check below is such a client, and so
# is the first look SDL takes at the display before it opens it for good: without it, a
# game started alone on the server now and then could not open its window.
#   start_xvfb [WxH]   -> sets DISPLAY and XVFB_PID (screen 1024x768 by default)
start_xvfb() {
  local numfile n=""
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  # The server writes its display number once it accepts connections.
  for _ in $(seq 100); do
    n=$(tr -dc '0-9' <"$numfile")
    [ -n "$n" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numfile"
  [ -n "$n" ] || { echo "Xvfb did not start" >&2; return 1; }
  DISPLAY=":$n"
  export DISPLAY
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb on $DISPLAY did not answer" >&2
  return 1
}
