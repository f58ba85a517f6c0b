# Sourced by the scripts that drive the real window: starts Xvfb on a free display
# number from the given range, exports DISPLAY and waits until the server answers.
#   start_xvfb FIRST LAST [WxH]   -> sets DISPLAY and XVFB_PID (screen 1024x768 by default)
start_xvfb() {
  local n
  DISPLAY=""
  for n in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then DISPLAY=":$n"; break; fi
  done
  [ -n "$DISPLAY" ] || { echo "no free X display in $1..$2" >&2; return 1; }
  Xvfb "$DISPLAY" -screen 0 "${3:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb on $DISPLAY did not start" >&2
  return 1
}
