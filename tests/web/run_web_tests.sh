#!/usr/bin/env bash
# The browser build's tests: the site that scripts/build-web made, against the headless game of
# the native build. Writes the photographs and the page's traces to build-web/test/.
# Usage: tests/web/run_web_tests.sh NATIVE_BUILD [CASE,...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)
"$root/tests/web/setup.sh"
rm -rf "$root/build-web/test"
exec node "$root/tests/web/web_test.js" --site "$root/build-web/site" --kenali "$native/kenali" \
  --png-check "$native/png_check" --replays "$root/tests/replays" --out "$root/build-web/test" \
  ${2:+--only "$2"}
