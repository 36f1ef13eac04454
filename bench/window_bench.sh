#!/usr/bin/env bash
# The real window under Xvfb, beside a bare SDL2 program that opens the same window and presents
# a cleared frame 30 times a second: time to the first presented frame, peak memory, and CPU use
# over 20 seconds on the title screen and on an explore screen. Prints figures; asserts nothing.
#
# Usage: bench/window_bench.sh [BUILD_DIR]      (default: build; BENCH_SECONDS=20 to change)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${BENCH_SECONDS:-20}

if [ -z "${BENCH_INSIDE_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "window_bench: needs xvfb-run (scripts/install-deps test)" >&2; exit 1; }
  [ -x "$build/kenali" ] || { echo "window_bench: no game at $build/kenali; build it first" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1280x800x24" env BENCH_INSIDE_XVFB=1 "$0" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bare=$build/bare_sdl
if [ ! -x "$bare" ]; then
  bare=$work/bare_sdl
  g++ -O2 -std=c++20 "$here/bare_sdl.cpp" -o "$bare" $(pkg-config --cflags --libs sdl2)
fi
probe=$work/first_present.so
gcc -O2 -shared -fPIC "$here/first_present.c" -o "$probe" $(pkg-config --cflags sdl2) -ldl
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# A store link is recorded on standard error, never opened.
export PATH="$here/../tests/link_recorder:$PATH"
game=("$build/kenali" --seed 1)
printf '30 tap start_button\n60 tap category_button:musik\n90 tap mode_button:manual\n' > "$work/explore.txt"

# Milliseconds from start to the first presented frame, median of five runs; the renderer used
# is left in $work/renderer.
first_frame() {
  local times=()
  for _ in 1 2 3 4 5; do
    rm -f "$work/report"
    BENCH_REPORT=$work/report BENCH_T0_NS=$(date +%s%N) LD_PRELOAD=$probe "$@" --frames 2 \
      >/dev/null 2>&1 || true
    [ -s "$work/report" ] || { echo "?"; return; }
    read -r ms renderer < "$work/report"
    echo "$renderer" > "$work/renderer"
    times+=("$ms")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

# "CPU-percent peak-MB": CPU over $seconds after a warm-up, and the peak resident memory.
cpu_and_memory() {
  local warmup=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$warmup"
  local before after peak
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
  awk -v d=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v kb="$peak" \
    'BEGIN { printf "%.2f %.1f\n", 100 * d / hz / s, kb / 1024 }'
}

game_first=$(first_frame "${game[@]}")
game_renderer=$(cat "$work/renderer" 2>/dev/null || echo "?")
# The bare program uses the renderer the game chose, so the two compare like for like.
bare_first=$(SDL_RENDER_DRIVER=$game_renderer first_frame "$bare")
read -r game_title_cpu game_title_mem < <(cpu_and_memory 2 "${game[@]}")
read -r game_explore_cpu game_explore_mem < <(cpu_and_memory 5 "${game[@]}" --script "$work/explore.txt")
read -r bare_cpu bare_mem < <(SDL_RENDER_DRIVER=$game_renderer cpu_and_memory 2 "$bare")

echo "Kenali window benchmark: Xvfb 1280x800x24, renderer $game_renderer, sound driver $SDL_AUDIODRIVER, ${seconds} s per CPU figure"
printf '%-40s %12s %12s\n' "" "kenali" "bare SDL2"
printf '%-40s %9s ms %9s ms\n' "first presented frame (median of 5)" "$game_first" "$bare_first"
printf '%-40s %9s MB %9s MB\n' "peak memory, title screen" "$game_title_mem" "$bare_mem"
printf '%-40s %9s MB %9s MB\n' "peak memory, explore screen" "$game_explore_mem" "$bare_mem"
printf '%-40s %10s %% %10s %%\n' "CPU, title screen (confetti moving)" "$game_title_cpu" "$bare_cpu"
printf '%-40s %10s %% %10s %%\n' "CPU, explore screen (nothing moving)" "$game_explore_cpu" "$bare_cpu"
