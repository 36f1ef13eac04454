#!/usr/bin/env bash
# Tap-to-sound time and frame times in the real window under Xvfb, with SDL's disk audio
# driver writing to /dev/null: a mixing thread that runs at real time without a sound card.
# Prints figures; asserts nothing.
#
# Usage: bench/window_timing.sh [BUILD_DIR] [--full]
#   --full: the frame times over ten minutes instead of one (FRAME_SECONDS=N for any other
#   length); TAPS=N presses for the tap-to-sound time (default 100).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$here/../build
frame_seconds=${FRAME_SECONDS:-60}
for arg in "$@"; do
  case $arg in
    --full) frame_seconds=600 ;;
    *) build=$arg ;;
  esac
done
build=$(cd "$build" && pwd)
taps=${TAPS:-100}

if [ -z "${BENCH_INSIDE_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "window_timing: needs xvfb-run (scripts/install-deps test)" >&2; exit 1; }
  for program in kenali_tap_to_sound kenali_frame_times; do
    [ -x "$build/$program" ] || { echo "window_timing: no $build/$program; build it first" >&2; exit 1; }
  done
  exec xvfb-run -a -s "-screen 0 1280x800x24" env BENCH_INSIDE_XVFB=1 FRAME_SECONDS="$frame_seconds" \
    TAPS="$taps" "$0" "$build"
fi

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=${SDL_DISKAUDIOFILE:-/dev/null}
# A store link is recorded on standard error, never opened.
export PATH="$here/../tests/link_recorder:$PATH"
# The disk driver warns on every start; the figures are on standard output.
"$build/kenali_tap_to_sound" --taps "$taps" 2> >(grep -v 'disk i/o audio driver\|Writing to file' >&2)
echo
"$build/kenali_frame_times" --seconds "$frame_seconds" 2> >(grep -v 'disk i/o audio driver\|Writing to file' >&2)
