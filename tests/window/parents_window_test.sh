#!/usr/bin/env bash
# The parents' corner, clicked through in a real window as a parent would (XTest clicks): the
# padlock on the title, the gate's sum typed on its keys, then the English flag and the lock
# switch. The settings file keeps both, and the next game starts with them in force: it speaks
# English, and a store icon opens the gate instead of its page; a wrong key opens nothing, the
# right answer opens the page (through a stand-in for xdg-open that only writes the address
# down). The command line and the environment still win: KENALI_PARENTAL_LOCK=0 and
# --language id.
# Usage: parents_window_test.sh KENALI PNG_CHECK        Exits 77 (skipped) without Xvfb or XTest.
set -uo pipefail
kenali=$1
png_check=$2
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${KENALI_IN_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "SKIP: needs xvfb-run (scripts/install-deps test)"; exit 77; }
  exec xvfb-run -a -s "-screen 0 1280x800x24" env KENALI_IN_XVFB=1 "$0" "$@"
fi
export SDL_AUDIODRIVER=dummy
# The clicks need a real X window, also where the other window tests run on SDL's dummy video.
export SDL_VIDEODRIVER=x11
unset KENALI_LANGUAGE KENALI_PARENTAL_LOCK

work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export XDG_CONFIG_HOME="$work/config"
settings="$XDG_CONFIG_HOME/kenali/settings"
# Store pages are written down, never opened.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
# Under the sanitizers: the session bus library that SDL's input methods use keeps a buffer to
# the end, which is no leak of the game's.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp:print_suppressions=0"

click() { python3 "$here/x_click.py" "$1" "$2" || exit $?; sleep 0.15; }
# The Escape key through XTest: Back, which on the title screen ends the game.
escape() {
  python3 - <<'KEY'
import ctypes
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
d = x11.XOpenDisplay(None)
code = x11.XKeysymToKeycode(d, 0xFF1B)
xtst.XTestFakeKeyEvent(d, code, 1, 0)
xtst.XTestFakeKeyEvent(d, code, 0, 50)
x11.XFlush(d)
x11.XCloseDisplay(d)
KEY
}
# Clicks until the trace shows the pattern after the click (a slow start may miss the first).
click_until() {  # TRACE PATTERN X Y
  local lines
  for _ in 1 2 3; do
    lines=$(wc -l <"$1")
    click "$3" "$4"
    for _ in $(seq 30); do
      tail -n +"$((lines + 1))" "$1" | grep -q -- "$2" && return 0
      sleep 0.1
    done
  done
  return 1
}
# Waits until the trace has a line matching the pattern; false after 10 seconds.
wait_for() {
  for _ in $(seq 100); do grep -q -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
# The gate's keys: 1 to 5 in the upper row, 6 to 9 and 0 in the lower one.
key() {
  local d=$1 i
  i=$(((d + 9) % 10))
  click $((320 + 160 * (i % 5))) $((400 + 160 * (i / 5)))
}
# Types the answer of the last gate of the trace; wrong types the first digit plus one.
answer_gate() {
  local trace=$1 how=${2:-right} answer
  wait_for "$trace" '"event":"gate"' || { fail "no gate in $trace"; return 1; }
  answer=$(grep '"event":"gate"' "$trace" | tail -1 | sed 's/.*"answer":\([0-9]*\).*/\1/')
  if [ "$how" = wrong ]; then
    key $(((${answer:0:1} + 1) % 10))
  else
    key "${answer:0:1}"
    key "${answer:1:1}"
  fi
}
# The language button's flag, top left quarter: red on the Indonesian flag, blue on the Union flag.
spoken() {
  read -r r _ b < <("$png_check" pixel "$1" 1168 64)
  if [ "$r" -gt 150 ] && [ "$b" -lt 100 ]; then echo id; elif [ "$b" -gt "$r" ]; then echo en; else echo "?"; fi
}
# Starts an unscripted game in a window as large as the screen, so that it lies at 0,0.
start() {  # NAME ARGS...
  local name=$1
  shift
  "$kenali" --frames 900 --screenshot "2:$work/$name.png" --trace "$work/$name.jsonl" "$@" \
    >/dev/null 2>"$work/$name.err" &
  game=$!
  # A second into the game, when its window is surely taking input.
  wait_for "$work/$name.jsonl" '"frame":31,' || fail "$name: the game did not start"
}
finish() {  # NAME: Back on the title ends the game
  escape
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill "$game" 2>/dev/null
  wait "$game" 2>/dev/null
  grep -q '"event":"quit"' "$work/$1.jsonl" || fail "$1: Back on the title did not end the game"
  [ ! -s "$work/$1.err" ] || { fail "$1: unexpected messages:"; cat "$work/$1.err"; }
}

python3 "$here/x_click.py" 1 1 || { echo "SKIP: no XTest (libXtst)"; exit 77; }

# A first game: through the gate to the corner, English and the lock on.
start corner
click_until "$work/corner.jsonl" '"screen":"rm_gerbang"' 90 90 || fail "corner: the padlock did not open the gate"
answer_gate "$work/corner.jsonl"
wait_for "$work/corner.jsonl" '"screen":"rm_orangtua"' || fail "corner: the right answer did not open the corner"
click_until "$work/corner.jsonl" '"event":"language","value":"en"' 450 300 || fail "corner: the flag did not switch to English"
click_until "$work/corner.jsonl" '"event":"parental_lock","value":true' 790 300 || fail "corner: the lock switch did not turn the lock on"
click_until "$work/corner.jsonl" '"screen":"utama"' 640 580 || fail "corner: the house did not lead to the title"
finish corner
grep -qx 'language=en' "$settings" && grep -qx 'parental-lock=1' "$settings" ||
  { fail "the settings file does not keep the corner's choices:"; cat "$settings"; }

# The next game: English, and the store icons behind the gate.
start next
[ "$(spoken "$work/next.png")" = en ] || fail "next: the game does not speak the corner's language"
click_until "$work/next.jsonl" '"screen":"rm_gerbang"' 110 560 || fail "next: a store icon did not open the gate"
lines=$(wc -l <"$work/next.jsonl")
answer_gate "$work/next.jsonl" wrong
for _ in $(seq 50); do tail -n +"$((lines + 1))" "$work/next.jsonl" | grep -q '"screen":"utama"' && break; sleep 0.1; done
sleep 0.3
[ ! -e "$work/opened" ] || fail "next: a wrong answer opened $(cat "$work/opened")"
click_until "$work/next.jsonl" '"screen":"rm_gerbang"' 1170 560 || fail "next: the second icon did not open the gate"
answer_gate "$work/next.jsonl"
for _ in $(seq 50); do [ -e "$work/opened" ] && break; sleep 0.1; done
grep -qx 'https://play.google.com/store/apps/details?id=com.quenvari.harbourtide' "$work/opened" 2>/dev/null ||
  fail "next: the right answer did not open the icon's page"
wait_for "$work/next.jsonl" '"event":"url"' && sleep 0.3
finish next

# The environment and the command line win over what the corner kept.
rm -f "$work/opened"
KENALI_PARENTAL_LOCK=0 start unlocked --language id
[ "$(spoken "$work/unlocked.png")" = id ] || fail "unlocked: --language id did not win"
click_until "$work/unlocked.jsonl" '"event":"url"' 250 560
for _ in $(seq 50); do [ -e "$work/opened" ] && break; sleep 0.1; done
grep -q '"screen":"rm_gerbang"' "$work/unlocked.jsonl" && fail "unlocked: KENALI_PARENTAL_LOCK=0 did not win"
grep -q 'kitebridge' "$work/opened" 2>/dev/null || fail "unlocked: the icon did not open its page"
finish unlocked
grep -qx 'parental-lock=1' "$settings" || fail "a run with the lock set from outside changed the kept choice"

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "the parents' corner's choices are kept and in force at the next start"
