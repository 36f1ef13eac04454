# shellcheck shell=bash
# Sourced by the tests that replay NAME.script files. A script's header asks for its run:
#   # frames: N       how many frames (1000 if not given)
#   # seed: N         the seed (1 if not given)
#   # options: ...    further options for the game, split at spaces
# run_script KENALI SCRIPT runs that script headless and writes its whole trace on stdout.
run_script() {
  local kenali=$1 script=$2 frames seed options
  frames=$(sed -n 's/^# frames: *\([0-9]*\).*/\1/p' "$script")
  seed=$(sed -n 's/^# seed: *\([0-9]*\).*/\1/p' "$script")
  options=$(sed -n 's/^# options: *//p' "$script")
  # shellcheck disable=SC2086
  "$kenali" --headless --seed "${seed:-1}" --frames "${frames:-1000}" $options \
    --script "$script" --trace -
}
