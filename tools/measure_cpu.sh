#!/usr/bin/env bash
# Starts the app in a window on a virtual display (Xvfb) and prints the CPU it uses over a span
# (30 s by default) in three situations: a still main menu, a still PairsOfCards board, and the
# same board under scripted taps (xdotool, two a second). CPU is the process's user+system time
# from /proc divided by the wall time, in percent of one core.
# usage: bash tools/measure_cpu.sh [path/to/mentis] [seconds]
# needs: Xvfb and xdotool (Debian: apt-get install xvfb xdotool). RENDER_DRIVER=software picks
# SDL's software renderer instead of the default (OpenGL, on a virtual display in software too).
set -euo pipefail
cd "$(dirname "$0")/.."
app=${1:-build/app/mentis}
span=${2:-30}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "measure_cpu: $tool is missing (apt-get install xvfb xdotool)"; exit 1; }
done
[ -x "$app" ] || { echo "measure_cpu: no app at $app (bash scripts/build.sh)"; exit 1; }

display=":$((200 + $$ % 500))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1

# An install past its first launch: no notice, guided test, tutorial or rate window.
seed_prefs() {
  rm -rf "$work/data"; mkdir -p "$work/data"
  cat >"$work/data/prefs.json" <<'JSON'
{"version":1,"entries":[
 {"k":"Launched","t":"i","v":1},{"k":"RateShown","t":"i","v":1},{"k":"GDPR_SHOWN","t":"i","v":1},
 {"k":"CustomExperience_CurrentState","t":"s","v":"Finished"},{"k":"Language","t":"s","v":"EN"},
 {"k":"PC_launched","t":"i","v":1},{"k":"FN_launched","t":"i","v":1},{"k":"SoundAndMusic","t":"i","v":0}]}
JSON
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start_app() {
  seed_prefs
  env DISPLAY=$display SDL_AUDIODRIVER=dummy ${RENDER_DRIVER:+SDL_RENDER_DRIVER=$RENDER_DRIVER} "$app" --scene "$1" --data-dir "$work/data" --size 540x960 >"$work/app.log" 2>&1 &
  app_pid=$!
  for _ in $(seq 50); do
    win=$(DISPLAY=$display xdotool search --pid "$app_pid" 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "measure_cpu: the app opened no window"; cat "$work/app.log"; exit 1; }
}

tap() { DISPLAY=$display xdotool mousemove --window "$win" "$1" "$2" click 1; }

# Prints the CPU share of the running app over the span; taps while it runs when asked.
measure() {
  local label=$1 tapping=$2
  local hz ticks0 ticks1 t0 t1
  hz=$(getconf CLK_TCK)
  ticks0=$(cpu_ticks "$app_pid"); t0=$(date +%s.%N)
  if [ "$tapping" = yes ]; then
    end=$(( $(date +%s) + span ))
    i=0
    while [ "$(date +%s)" -lt "$end" ]; do
      # Points spread over the board area of a 540x960 window.
      tap $(( 100 + (i * 113) % 340 )) $(( 300 + (i * 167) % 450 ))
      i=$((i + 1))
      sleep 0.5
    done
  else
    sleep "$span"
  fi
  ticks1=$(cpu_ticks "$app_pid"); t1=$(date +%s.%N)
  awk -v a="$ticks0" -v b="$ticks1" -v s="$t0" -v e="$t1" -v hz="$hz" -v l="$label" \
    'BEGIN { printf "%-28s %6.1f %% of one core over %.0f s\n", l, (b - a) / hz / (e - s) * 100, e - s }'
}

stop_app() { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; app_pid=""; }

start_app MainMenu
sleep 5
measure "still menu" no
stop_app

start_app PairsOfCards
sleep 3
tap 97 175   # level 1 on the selector
sleep 8      # fade, memorise display, cards turned down
measure "still board (PairsOfCards)" no
measure "board with taps" yes
stop_app
