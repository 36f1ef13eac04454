#!/usr/bin/env bash
# Runs each NAME.script headless and compares the whole trace, confetti included, with the
# SHA-256 in NAME.sha256: the traces run to some 90 000 lines, too long to keep in full.
# Usage: check_traces.sh KENALI [--update]
set -euo pipefail
kenali=$1
update=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
failed=0
for script in "$here"/*.script; do
  name=$(basename "$script" .script)
  frames=$(sed -n 's/^# frames: *\([0-9]*\).*/\1/p' "$script")
  seed=$(sed -n 's/^# seed: *\([0-9]*\).*/\1/p' "$script")
  extra=$(sed -n 's/^# options: *//p' "$script")
  trace=$(mktemp)
  # shellcheck disable=SC2086
  "$kenali" --headless --seed "$seed" --frames "$frames" $extra --script "$script" \
    --trace - > "$trace"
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
