#!/bin/sh
# The game's idle cost in a window, beside the bare SDL program idling with
# vsync: the CPU share of each program and the wake-ups (voluntary context
# switches) of its main thread and of all its threads over a while, read from
# /proc, on the title and in a paused run (the pause panel up). The load average
# is printed first: on a shared machine the shares move with it. Runs under Xvfb (started here when no
# DISPLAY is given) with SDL's software renderer unless SDL_RENDER_DRIVER says
# otherwise.
#
#   bench/window_idle.sh BUILD_DIR [WIDTHxHEIGHT] [SECONDS]
set -eu
BUILD=${1:?usage: bench/window_idle.sh BUILD_DIR [WIDTHxHEIGHT] [SECONDS]}
SIZE=${2:-1280x720}
SECS=${3:-10}
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
. "$(dirname "$0")/xvfb.sh"
xvfb_start :97
WORK=$(mktemp -d)
cleanup() {
  xvfb_stop
  rm -rf "$WORK"
}
trap cleanup EXIT

# CPU ticks (user + system) of a whole process; voluntary switches (wake-ups) of its
# main thread, and of all its threads together.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }
allSwitches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }
# Measures a running process for SECS seconds; prints its CPU share and wake-ups a second.
measure() {
  t0=$(ticks "$2"); s0=$(switches "$2"); a0=$(allSwitches "$2")
  sleep "$SECS"
  t1=$(ticks "$2"); s1=$(switches "$2"); a1=$(allSwitches "$2")
  hz=$(getconf CLK_TCK)
  awk -v n="$1" -v dt="$((t1 - t0))" -v ds="$((s1 - s0))" -v da="$((a1 - a0))" -v hz="$hz" -v s="$SECS" \
    'BEGIN { printf "%-24s %5.1f%% of a core, wake-ups/s: %6.1f main thread, %7.1f all threads\n", n, 100 * dt / hz / s, ds / s, da / s }'
}
# Starts the game windowed with these arguments, waits for it to settle; its pid in GAME.
game() {
  "$BUILD/stormvane" --data-dir "$WORK/data" --window "$SIZE" "$@" >/dev/null 2>&1 &
  GAME=$!
  sleep 4
}

uptime
game
measure "title" "$GAME"
kill "$GAME"; wait "$GAME" 2>/dev/null || true

# A run paused with the mouse on its pause button (nothing moves), then by the
# back key (the focused button's ring pulses, so every frame is drawn).
W=${SIZE%x*}; H=${SIZE#*x}
for how in mouse key; do
  game --scene Main
  WIN=$(xdotool search --name Stormvane | head -n 1)
  if [ "$how" = mouse ]; then
    xdotool mousemove --window "$WIN" $((W * 441 / 1000)) $((H * 46 / 1000)) click 1
  else
    xdotool windowfocus --sync "$WIN" key Escape
  fi
  sleep 2
  measure "paused run ($how)" "$GAME"
  kill "$GAME"; wait "$GAME" 2>/dev/null || true
done

"$BUILD/svbareidle" "$SIZE" &
BARE=$!
sleep 2
measure "bare SDL loop (vsync)" "$BARE"
kill "$BARE"; wait "$BARE" 2>/dev/null || true
