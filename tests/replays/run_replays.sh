#!/usr/bin/env bash
# Replays each NAME.script headless and compares its trace with NAME.trace.
# Particle create/destroy events are left out: the bursts have tests of their own.
# Usage: run_replays.sh KENALI [--update]
set -euo pipefail
kenali=$1
update=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../script_run.sh
. "$here/../script_run.sh"
failed=0
for script in "$here"/*.script; do
  name=$(basename "$script" .script)
  actual=$(run_script "$kenali" "$script" | grep -v -e '"event":"create"' -e '"event":"destroy"')
  if [ "$update" = "--update" ]; then
    printf '%s\n' "$actual" > "$here/$name.trace"
    echo "updated $name"
  elif ! diff -u "$here/$name.trace" <(printf '%s\n' "$actual") > "/tmp/replay_$name.diff"; then
    echo "replay $name differs from its expected trace:"
    head -40 "/tmp/replay_$name.diff"
    failed=1
  else
    echo "replay $name: ok"
  fi
done
exit $failed
