#!/usr/bin/env bash
# The browser build's benchmark in headless chromium: builds the site when it is missing, then
# prints the start-up, transfer and frame-time figures (bench/web/web_bench.js). Asserts nothing.
# Usage: bench/web/web_bench.sh [SECONDS]     (frame times over SECONDS on each screen; default 120)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$root/build-web/site/index.html" ] || "$root/scripts/build-web"
"$root/tests/web/setup.sh"
exec node "$root/bench/web/web_bench.js" --site "$root/build-web/site" --seconds "${1:-120}"
