#!/usr/bin/env bash
# Runs each NAME.script headless and compares the whole trace, confetti included, with the
# SHA-256 in NAME.sha256: the traces run to some 90 000 lines, too long to keep in full.
# Usage: check_traces.sh KENALI [--update]
set -euo pipefail
kenali=$1
update=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../script_run.sh
. "$here/../script_run.sh"
failed=0
for script in "$here"/*.script; do
  name=$(basename "$script" .script)
  trace=$(mktemp)
  run_script "$kenali" "$script" > "$trace"
  actual=$(sha256sum < "$trace" | cut -d' ' -f1)
  if [ "$update" = "--update" ]; then
    echo "$actual" > "$here/$name.sha256"
    echo "updated $name"
  elif [ "$actual" != "$(cat "$here/$name.sha256")" ]; then
    echo "particle trace $name differs from the one recorded; its events:"
    grep -o '"event":"[a-z_]*"' "$trace" | sort | uniq -c
    failed=1
  else
    echo "particle trace $name: ok ($(wc -l < "$trace") lines)"
  fi
  rm -f "$trace"
done
exit $failed
