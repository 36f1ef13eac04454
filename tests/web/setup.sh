#!/usr/bin/env bash
# Installs the browser driver (puppeteer-core, at the version package-lock.json pins) into
# tests/web/node_modules, once: it is not committed. Chromium itself is Debian's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
stamp="$here/node_modules/.kenali-lock"
if [ -f "$stamp" ] && cmp -s "$stamp" "$here/package-lock.json"; then exit 0; fi
command -v npm >/dev/null || { echo "tests/web: needs npm (scripts/install-deps test)" >&2; exit 1; }
(cd "$here" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >&2)
cp "$here/package-lock.json" "$stamp"
