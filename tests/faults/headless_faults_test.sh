#!/usr/bin/env bash
# Faults the headless game must ride out: every sound failing, damaged recordings and pictures,
# and hostile scripts and command lines not covered by tests/cli_test.sh.
# Usage: headless_faults_test.sh KENALI ASSETS
set -uo pipefail
kenali=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run STATUS PATTERN ARGS...: the exit status, and exactly one line on standard error matching
# PATTERN (none at all when PATTERN is empty). Standard input comes from $work/stdin.
: >"$work/stdin"
run() {
  local status=$1 pattern=$2
  shift 2
  timeout 60 "$kenali" "$@" >"$work/out" 2>"$work/err" <"$work/stdin"
  local got=$?
  if [ "$got" -ne "$status" ]; then
    fail "kenali ${*:1:5} exited $got, expected $status"; head -c 600 "$work/err"; return
  fi
  local lines
  lines=$(wc -l <"$work/err")
  if [ -z "$pattern" ] && [ "$lines" -ne 0 ]; then
    fail "kenali ${*:1:5} printed:"; head -c 600 "$work/err"
  elif [ -n "$pattern" ] && { [ "$lines" -ne 1 ] || ! grep -q -- "$pattern" "$work/err"; }; then
    fail "kenali ${*:1:5}: expected one line matching '$pattern', got $lines:"; head -c 600 "$work/err"
  fi
}
events() { grep -c "\"event\":\"$1\"" "$2"; }
screens() { sed -n 's/.*"event":"screen","screen":"\([a-z_]*\)".*/\1/p' "$1" | tr '\n' ' '; }

# --- Every sound failing to start: the game goes through explore, the whole presentation and
# the quiz, and leaves each by Back, as if the child heard nothing.
cat >"$work/silent.script" <<'SCRIPT'
2 tap start_button
4 tap category_button:musik
6 tap mode_button:manual
10 tap explore_item:biola
11 tap explore_item:drum
12 tap explore_item:biola
20 back
24 tap mode_button:otomatis
900 back
904 tap mode_button:tebak
950 tap answer_button:biola
951 tap answer_button:drum
960 tap answer_button:harpa
961 back
965 back
967 back
969 back
SCRIPT
fail_all=()
for ogg in "$assets"/sounds/*.ogg; do fail_all+=(--fail-sound "$(basename "$ogg" .ogg)"); done
run 0 "" --headless --seed 3 --frames 2000 --script "$work/silent.script" --trace "$work/silent" \
  "${fail_all[@]}"
[ "$(screens "$work/silent")" = "utama rm_main rm_musik rm_musik_manual rm_musik rm_musik_otomatis rm_musik rm_musik_tanya rm_musik rm_main utama " ] ||
  fail "with every sound failing the screens were: $(screens "$work/silent")"
[ "$(events quit "$work/silent")" -eq 1 ] || fail "with every sound failing the game did not quit"
[ "$(grep '"event":"sound"' "$work/silent" | grep -vc '"started":false')" -eq 0 ] ||
  fail "a failing sound was traced as started"
[ "$(events sound_end "$work/silent")" -eq 0 ] || fail "a sound that never started ended"
[ "$(events ignored "$work/silent")" -eq 0 ] || fail "silent feedback held input up"
grep -q '"name":"score"' "$work/silent" && fail "an unheard question set the score"
presented=$(awk '/"screen":"rm_musik_otomatis"/ {on = 1; next} /"event":"screen"/ {on = 0}
                 on && /"event":"sound"/ {n++} END {print n + 0}' "$work/silent")
[ "$presented" -eq 12 ] || fail "the silent presentation tried $presented names, not 12"

# --- Damaged assets in a copy: a missing, an empty, a header-only (the identification page), a
# truncated and a garbage recording simply do not start; broken and missing pictures change
# nothing headless.
copy="$work/assets"
cp -r "$assets" "$copy"
rm "$copy/sounds/biola.ogg"
: >"$copy/sounds/drum.ogg"
head -c 58 "$assets/sounds/keyboard.ogg" >"$copy/sounds/keyboard.ogg"
head -c "$(($(stat -c %s "$assets/sounds/harpa.ogg") / 2))" "$assets/sounds/harpa.ogg" >"$copy/sounds/harpa.ogg"
head -c 5000 /dev/urandom >"$copy/sounds/piano.ogg"
head -c 100 "$assets/pictures/items/terompet.svg" >"$copy/pictures/items/terompet.svg"
rm "$copy/pictures/ui/start_button.svg"
printf '<svg xmlns="http://www.w3.org/2000/svg"><g><path d="M 0 0 L' >"$copy/pictures/ui/bg_musik.svg"
cat >"$work/damaged.script" <<'SCRIPT'
2 tap start_button
4 tap category_button:musik
6 tap mode_button:manual
10 tap explore_item:biola
11 tap explore_item:drum
12 tap explore_item:keyboard
13 tap explore_item:harpa
14 tap explore_item:piano
15 tap explore_item:terompet
16 tap explore_item:xylophone
SCRIPT
run 0 "" --headless --seed 3 --frames 200 --script "$work/damaged.script" --trace "$work/good"
"$kenali" --headless --seed 3 --frames 200 --script "$work/damaged.script" --trace "$work/damaged" \
  --assets "$copy" >/dev/null 2>"$work/err"
[ $? -eq 0 ] || { fail "the game stopped on damaged assets:"; cat "$work/err"; }
for broken in biola drum keyboard harpa piano; do
  grep -q "\"event\":\"sound\",\"asset\":\"$broken\",\"started\":false" "$work/damaged" ||
    fail "the damaged recording '$broken' was not traced as not started"
done
for good in terompet xylophone; do
  grep -q "\"event\":\"sound\",\"asset\":\"$good\"}" "$work/damaged" || fail "'$good' did not start"
done
strip() { grep -v -E "\"asset\":\"(biola|drum|keyboard|harpa|piano)\"" "$1"; }
cmp -s <(strip "$work/good") <(strip "$work/damaged") ||
  fail "beyond the damaged recordings, the trace changed"
mkdir -p "$work/no-sounds/pictures"
run 1 "no assets folder" --headless --frames 1 --assets "$work/no-sounds"

# --- Hostile scripts: a folder, an endless stream, a NUL inside a word, garbage on standard
# input, many presses in one frame, and input beyond the last frame.
run 2 "cannot read" --headless --frames 5 --script "$work"
run 2 "line 1: line longer" --headless --frames 5 --script /dev/zero
printf '1 ba\0ck\n' >"$work/nul.script"
run 2 "line 1:" --headless --frames 5 --script "$work/nul.script"
head -c 2000 /dev/urandom | tr '\n0123456789' 'xxxxxxxxxxx' >"$work/stdin"
run 2 "line 1:" --headless --frames 5 --script -
: >"$work/stdin"
yes '2 tap 640 500' | head -n 200000 >"$work/crowd.script"
yes '3 back' | head -n 200000 >>"$work/crowd.script"
run 0 "" --headless --frames 10 --script "$work/crowd.script" --trace "$work/crowd"
[ "$(screens "$work/crowd")" = "utama rm_main utama " ] ||
  fail "200,000 presses in a frame went: $(screens "$work/crowd")"
printf '1000000000000 back\n' >"$work/late.script"
run 0 "" --headless --frames 10 --script "$work/late.script"

# --- Hostile command lines: an output that is a folder, a control character and a huge value,
# each refused in one line.
run 2 "cannot write" --headless --frames 5 --trace "$work"
run 2 "^kenali: --frames" --headless --frames $'12\n\e[2J'
run 2 "^kenali: unknown option" --headless "--$(head -c 100000 /dev/zero | tr '\0' x)"
# A screenshot that cannot be written is named in one line, its control characters shown as '?'.
run 1 "^kenali: --screenshot: cannot write '.*/none/a?b?\[2J.png'" --headless --frames 3 \
  --screenshot "2:$work/none/a"$'\n'"b"$'\e'"[2J.png"

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "all headless fault checks passed"
