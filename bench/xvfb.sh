# Sourced by the window benchmarks: a virtual X server for them when no DISPLAY
# is given. XVFB holds its process id ("" when an outer display is used).
#
#   . "$(dirname "$0")/xvfb.sh"; xvfb_start :96; ...; xvfb_stop

# Starts Xvfb on display $1 unless DISPLAY is already set; fails when it does not come up.
xvfb_start() {
  XVFB=""
  [ -z "${DISPLAY:-}" ] || return 0
  export DISPLAY="$1"
  Xvfb "$DISPLAY" -screen 0 2560x1440x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB=$!
  sleep 1
  kill -0 "$XVFB" 2>/dev/null || { echo "Xvfb did not start on $DISPLAY" >&2; exit 1; }
}

# Stops the Xvfb that xvfb_start started, if any.
xvfb_stop() {
  if [ -n "$XVFB" ]; then kill "$XVFB" 2>/dev/null; wait "$XVFB" 2>/dev/null || true; fi
}
