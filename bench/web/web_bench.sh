#!/usr/bin/env bash
# The browser build's benchmark in headless chromium: builds the site when it is missing, then
# prints the start-up, transfer and frame-time figures (bench/web/web_bench.js). Asserts nothing.
# A bare SDL2 page (bench/bare_sdl.cpp, built with the same emscripten and SDL) runs beside the
# game's frame times, in the same browser.
# Usage: bench/web/web_bench.sh [SECONDS]     (frame times over SECONDS on each screen; default 120)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$root/build-web/site/index.html" ] || "$root/scripts/build-web"
"$root/tests/web/setup.sh"
bare=$root/build-web/bare
mkdir -p "$bare"
libraries=$("$root/scripts/web-libraries")
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} emcc -O2 -std=c++20 "$root/bench/bare_sdl.cpp" \
  -I"$libraries/include/SDL2" "$libraries/lib/libSDL2.a" -sENVIRONMENT=web -o "$bare/bare_sdl.js"
cp "$root/bench/web/bare_page.html" "$bare/index.html"
exec node "$root/bench/web/web_bench.js" --site "$root/build-web/site" --bare "$bare" \
  --seconds "${1:-120}"
