#!/bin/sh
# A busy run's frames in a window, beside the bare SDL loop drawing the same
# frame: svplay, the game's built-in player flying an endless boss fight from
# seed 1 in the game's own loop, in a window under Xvfb (started here when no DISPLAY is given), with SDL's
# software renderer and with the renderer SDL picks by default. The frame
# probe (svframeprobe, preloaded) times every presented frame for SECONDS
# after a few seconds' start and reads the process's CPU time; then the bare
# loop (svbarewindow) draws the busiest frame the game drew (the same quads,
# sizes, tints, turns and fills) in a window of the same size, measured the
# same way. With the software renderer the bare loop runs twice: as SDL sets
# it up by default (on X11 its window surface goes through a texture of an
# OpenGL renderer) and drawing into the window's own pixels, as the game does
# (SDL_FRAMEBUFFER_ACCELERATION=0). Each line also gives the X server's CPU
# share over the same time (when this script started it). BUSY=N starts N
# busy loops (nice 0) beside them all, for a busy machine. PANEL=1 adds, per
# renderer, the run paused by the back key 3 s in (the pause panel over it),
# every frame drawn even when nothing moved, for what a panel frame costs.
#
#   [BUSY=8] bench/window_run.sh BUILD_DIR [WIDTHxHEIGHT] [SECONDS] [RENDERERS]
#
# RENDERERS is a list of SDL_RENDER_DRIVER values ("default" leaves it unset);
# by default "software default".
set -eu
BUILD=${1:?usage: bench/window_run.sh BUILD_DIR [WIDTHxHEIGHT] [SECONDS] [RENDERERS]}
SIZE=${2:-1280x720}
SECS=${3:-20}
RENDERERS=${4:-software default}
BUSY=${BUSY:-0}
AFTER=${AFTER:-6}
PROBE=$(cd "$BUILD" && pwd)/libsvframeprobe.so
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
. "$(dirname "$0")/xvfb.sh"
xvfb_start :96
WORK=$(mktemp -d)
LOOPS=""
cleanup() {
  for p in $LOOPS; do kill "$p" 2>/dev/null || true; done
  xvfb_stop
  [ -n "${KEEP:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

# Runs a program under the probe until the probe has written its summary; prints it.
measured() {
  name=$1
  shift
  out="$WORK/$name.out"
  rm -f "$out"
  SV_FRAME_PROBE_OUT="$out" SV_FRAME_PROBE_AFTER=$AFTER SV_FRAME_PROBE_SECONDS=$SECS LD_PRELOAD="$PROBE" \
    "$@" >/dev/null 2>"$WORK/$name.err" &
  pid=$!
  if [ -n "${PAUSE_AT:-}" ]; then
    sleep "$PAUSE_AT"
    win=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && xdotool windowfocus --sync "$win" key Escape 2>/dev/null || true
    sleep $((AFTER + 1 - PAUSE_AT))
  else
    sleep $((AFTER + 1))
  fi
  x0=$(xticks); t0=$(date +%s.%N)
  waited=0
  while [ ! -s "$out" ] && [ "$waited" -lt $((SECS + 60)) ] && kill -0 "$pid" 2>/dev/null; do
    sleep 1
    waited=$((waited + 1))
  done
  x1=$(xticks); t1=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  xshare=$(awk -v a="$x0" -v b="$x1" -v s="$t0" -v e="$t1" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { if (a == "" || e <= s) print "?"; else printf "%.1f%%", 100 * (b - a) / hz / (e - s) }')
  printf '%-30s %s X server=%s\n' "$name" "$(cat "$out" 2>/dev/null || echo 'no figures (see its stderr)')" "$xshare"
}
# CPU ticks of the X server this script started (empty otherwise).
xticks() { [ -n "$XVFB" ] && awk '{print $14 + $15}' "/proc/$XVFB/stat"; }

i=0
while [ "$i" -lt "$BUSY" ]; do
  nice -n 0 sh -c 'while :; do :; done' &
  LOOPS="$LOOPS $!"
  i=$((i + 1))
done
echo "$SIZE, $SECS s each, $BUSY busy loops, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $RENDERERS; do
  if [ "$r" = default ]; then unset SDL_RENDER_DRIVER; else export SDL_RENDER_DRIVER="$r"; fi
  export SV_FRAME_PROBE_QUADS="$WORK/calls.$r"
  measured "game ($r)" "$BUILD/svplay" "$SIZE" "$WORK/cache" 1
  unset SV_FRAME_PROBE_QUADS
  if [ -n "${PANEL:-}" ]; then
    PAUSE_AT=3 measured "game ($r, paused, redrawn)" "$BUILD/svplay" "$SIZE" "$WORK/cache" 1 redraw
  fi
  measured "bare loop ($r)" "$BUILD/svbarewindow" "$SIZE" "$WORK/calls.$r"
  if [ "$r" = software ]; then
    SDL_FRAMEBUFFER_ACCELERATION=0 measured "bare loop (software, pixels)" "$BUILD/svbarewindow" "$SIZE" "$WORK/calls.$r"
  fi
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
