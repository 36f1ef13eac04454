#!/usr/bin/env bash
# Lighthouse's scores for the browser build, mobile and desktop (bench/web/lighthouse.js): builds
# the site when it is missing, installs Lighthouse (at the version package-lock.json pins) into
# bench/web/lighthouse/node_modules once, and prints the scores. Asserts nothing.
# Usage: bench/web/lighthouse.sh [RUNS]      (runs of each form, medians printed; default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/bench/web/lighthouse
[ -f "$root/build-web/site/index.html" ] || "$root/scripts/build-web"
"$root/tests/web/setup.sh"
stamp=$here/node_modules/.kenali-lock
if ! { [ -f "$stamp" ] && cmp -s "$stamp" "$here/package-lock.json"; }; then
  (cd "$here" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >&2)
  cp "$here/package-lock.json" "$stamp"
fi
exec node "$root/bench/web/lighthouse.js" --site "$root/build-web/site" --out "$root/build-web/lighthouse" \
  --runs "${1:-3}"
