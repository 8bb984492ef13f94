#!/bin/bash
# Resident memory of the game on the way a player takes: welcome menu -> theme selection -> level
# selection -> level 1 -> pause -> Menu (back to the theme selection), driven with the keyboard in a
# real window under Xvfb, from a fresh profile.
# Prints the resident set and its peak so far after each step. bench_memory measures a level
# started directly; this shows what the menus add on top.
#
#   tools/memory/through-menus.sh [PROGRAM]      (default build/platform/desktop/marble-chain)
#
# Needs Xvfb and xdotool (apt-get install xvfb xdotool). LOG=FILE keeps the program's log lines;
# SHOTS=DIR writes a picture of the screen after each step (needs ImageMagick's import).
set -eu
program=${1:-build/platform/desktop/marble-chain}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "through-menus: $tool is not installed" >&2; exit 2; }
done
[ -x "$program" ] || { echo "through-menus: no program at $program (build first)" >&2; exit 2; }
data=$(mktemp -d)
display=:$((90 + RANDOM % 500))
Xvfb "$display" -screen 0 1600x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$data"' EXIT
game=
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy "$program" --data-dir="$data" --mute --windowed >/dev/null 2>"${LOG:-/dev/null}" &
game=$!
sleep 2
report() { printf '%-18s %s\n' "$1" "$(grep -E 'VmRSS|VmHWM' /proc/$game/status | awk '{printf "%s %.1f MB  ", $1, $2 / 1024}')"; }
window=$(DISPLAY=$display xdotool search --pid $game | head -1)
DISPLAY=$display xdotool windowfocus --sync "$window" 2>/dev/null || true
report welcome
# Down shows the focus on Play, Return presses it; on the theme page the focus starts on the card;
# on the level grid Up shows it on level 3 of a fresh profile, two steps left is level 1; on the
# pause panel Left shows it on Restart, one more is Menu.
step() { local name=$1; shift; for key in "$@"; do DISPLAY=$display xdotool key "$key"; sleep 0.3; done; sleep 1.7; report "$name"; [ -n "${SHOTS:-}" ] && import -display $display -window root -resize 40% "$SHOTS/$(echo $name | tr -d " ").png" 2>/dev/null; return 0; }
step themes Down Return
step levels Down Return
step "level 1" Up Left Left Return
sleep 3
report "playing 5 s"
step "back to themes" p Left Left Return
