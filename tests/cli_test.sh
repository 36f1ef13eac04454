#!/usr/bin/env bash
# The binary's exit statuses and messages for the errors a user can make.
set -uo pipefail
kenali=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS STDERR_PATTERN -- ARGS...: the status, and exactly one line on standard error
# matching the pattern (no line at all when the pattern is empty).
expect() {
  local status=$1 pattern=$2
  shift 3
  "$kenali" "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  local lines
  lines=$(wc -l <"$work/err")
  if [ "$got" -ne "$status" ]; then
    echo "FAIL: kenali $* exited $got, expected $status"; failures=$((failures + 1)); return
  fi
  if [ -z "$pattern" ]; then
    if [ "$lines" -ne 0 ]; then
      echo "FAIL: kenali $* printed on stderr:"; cat "$work/err"; failures=$((failures + 1))
    fi
  elif [ "$lines" -ne 1 ] || ! grep -q -- "$pattern" "$work/err"; then
    echo "FAIL: kenali $*: expected one message matching '$pattern', got:"; cat "$work/err"
    failures=$((failures + 1))
  fi
}

printf '1 back\n2 dance\n' >"$work/bad.script"
head -c 3000 /dev/urandom >"$work/garbage.script"
printf '%s\n' "3 tap $(head -c 100000 /dev/zero | tr '\0' a)" >"$work/long.script"
printf '1 back\n' >"$work/good.script"

expect 0 "" -- --headless --frames 30 --seed 1
expect 0 "" -- --headless --script "$work/good.script" --trace "$work/trace.jsonl"
grep -q '"event":"quit"' "$work/trace.jsonl" || { echo "FAIL: Back on the title did not quit"; failures=$((failures + 1)); }
expect 0 "" -- --help
grep -q -- "--store-base" "$work/out" || { echo "FAIL: --help does not mention --store-base"; failures=$((failures + 1)); }
expect 0 "" -- --version
expect 2 "unknown option '--nope'" -- --nope
expect 2 "^kenali: --frames" -- --headless --frames lots
expect 2 "line 2:" -- --headless --script "$work/bad.script"
expect 2 "line 1:" -- --headless --script "$work/garbage.script"
expect 2 "line 1: line longer" -- --headless --script "$work/long.script"
expect 2 "cannot read" -- --headless --script "$work/missing.script"
expect 2 "store base" -- --headless --frames 1 --store-base "https://x.org/evil"
KENALI_STORE_BASE="ftp://x.org" expect 2 "KENALI_STORE_BASE" -- --headless --frames 1
expect 2 "^kenali: --store-base needs" -- --headless --frames 1 --store-base ""
KENALI_STORE_BASE="ftp://x.org" expect 2 "^kenali: --store-base needs" -- --headless --frames 1 --store-base ""
KENALI_STORE_BASE="" expect 0 "" -- --headless --frames 1
# Read from a file: grep -q stops at the match, and the pipe's writer would die of SIGPIPE.
"$kenali" --help >"$work/help.txt"
grep -q -- "--parental-lock" "$work/help.txt" || { echo "FAIL: --help does not mention --parental-lock"; failures=$((failures + 1)); }
# The lock from the environment: a store icon opens the grown-ups' gate, and its page opens at
# the last key of the gate's answer (the trace of the first run says what the answer is).
printf '5 tap promo_button:2\n' >"$work/lock.script"
KENALI_PARENTAL_LOCK=1 expect 0 "" -- --headless --seed 3 --frames 8 --script "$work/lock.script" --trace "$work/lock.jsonl"
answer=$(sed -n 's/.*"event":"gate".*"answer":\([0-9]*\).*/\1/p' "$work/lock.jsonl")
printf '10 tap gate_answer:%s\n12 tap gate_answer:%s\n' "${answer:0:1}" "${answer:1:1}" >>"$work/lock.script"
KENALI_PARENTAL_LOCK=1 expect 0 "" -- --headless --seed 3 --frames 20 --script "$work/lock.script" --trace "$work/lock.jsonl"
[ "$(grep -c '"event":"url"' "$work/lock.jsonl")" = 1 ] && grep -q '"frame":12,"event":"url".*kitebridge' "$work/lock.jsonl" ||
  { echo "FAIL: KENALI_PARENTAL_LOCK=1 did not put the store links behind the gate"; failures=$((failures + 1)); }
# The usual spellings of on and off, in any case; anything else is refused naming them.
# Locked, a tap on a store icon opens the gate and no page; unlocked, the page.
printf '5 tap promo_button:2\n' >"$work/icon.script"
for on in 1 true yes on TRUE Yes oN; do
  KENALI_PARENTAL_LOCK=$on expect 0 "" -- --headless --frames 8 --script "$work/icon.script" --trace "$work/lock.jsonl"
  [ "$(grep -c '"event":"url"' "$work/lock.jsonl")" = 0 ] ||
    { echo "FAIL: KENALI_PARENTAL_LOCK=$on did not lock the store links"; failures=$((failures + 1)); }
done
for off in 0 false no off FALSE No; do
  KENALI_PARENTAL_LOCK=$off expect 0 "" -- --headless --frames 8 --script "$work/icon.script" --trace "$work/lock.jsonl"
  [ "$(grep -c '"event":"url"' "$work/lock.jsonl")" = 1 ] ||
    { echo "FAIL: KENALI_PARENTAL_LOCK=$off locked the store links"; failures=$((failures + 1)); }
done
KENALI_PARENTAL_LOCK=maybe expect 2 "KENALI_PARENTAL_LOCK takes 1, true, yes or on.*0, false, no or off" -- --headless --frames 1
KENALI_PARENTAL_LOCK=maybe expect 0 "" -- --headless --frames 1 --parental-lock
# --help and --version answer whatever the environment or the rest of the line holds.
for bad in KENALI_PARENTAL_LOCK=maybe KENALI_LANGUAGE=fr KENALI_STORE_BASE=http://x; do
  for asked in --help --version; do
    env "$bad" "$kenali" --frames lots "$asked" --nope >"$work/out" 2>"$work/err" </dev/null
    status=$?
    if [ "$status" -ne 0 ] || [ -s "$work/err" ] || [ ! -s "$work/out" ]; then
      echo "FAIL: $bad kenali $asked exited $status:"; cat "$work/err"; failures=$((failures + 1))
    fi
  done
done
# An option given twice: every value is checked, the last valid one counts.
expect 2 "^kenali: --language takes id.*'xx'" -- --headless --frames 1 --language xx --language id
expect 2 "^kenali: --store-base.*'http://bad'" -- --headless --frames 1 --store-base http://bad --store-base https://ok.example
expect 2 "^kenali: --frames.*'x'" -- --headless --frames x --frames 1
expect 2 "^kenali: --display" -- --headless --frames 1 --display 2x2 --display 800x600
printf '5 tap promo_button:1\n' >"$work/promo.script"
expect 0 "" -- --headless --frames 10 --script "$work/promo.script" --trace "$work/twice.jsonl" --store-base https://a.example --store-base https://b.example
grep -q '"address":"https://b.example/' "$work/twice.jsonl" ||
  { echo "FAIL: the last --store-base did not count"; failures=$((failures + 1)); }
# The display is capped at what the largest screens have.
expect 0 "" -- --headless --frames 1 --display 7680x4320
expect 0 "" -- --headless --frames 1 --display 4320x7680
for big in 7681x4320 7680x4321 16384x16384 8000x100; do
  expect 2 "^kenali: --display.*7680x4320" -- --headless --frames 1 --display "$big"
done
expect 0 "" -- --headless --frames 30 --language en
KENALI_LANGUAGE=en expect 0 "" -- --headless --frames 30
expect 2 "^kenali: --language takes id" -- --headless --frames 1 --language fr
KENALI_LANGUAGE=english expect 2 "^kenali: KENALI_LANGUAGE takes id" -- --headless --frames 1
KENALI_LANGUAGE=english expect 0 "" -- --headless --frames 1 --language en
expect 1 "no assets folder" -- --headless --frames 1 --assets "$work/nothing-here"
KENALI_ASSETS="$work/nothing-here" expect 1 "nothing-here" -- --headless --frames 1

# Same seed and script, same trace.
"$kenali" --headless --seed 42 --frames 200 --script "$work/good.script" --trace "$work/a" 2>/dev/null
"$kenali" --headless --seed 42 --frames 200 --script "$work/good.script" --trace "$work/b" 2>/dev/null
cmp -s "$work/a" "$work/b" || { echo "FAIL: two runs with one seed differ"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "all command-line checks passed"
