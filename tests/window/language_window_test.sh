#!/usr/bin/env bash
# A game in a window starts in the language kept in the player's settings file, says nothing
# when there is none yet (a first start), says once when it is damaged, is not a regular file
# (a FIFO would have held the game before its window) or has no folder to live in, and lets
# --language and KENALI_LANGUAGE win over it; scripted runs never read it. The language shows on the title screen's language button. A real click on
# the button (through XTest, when libXtst is there) switches and writes the file.
# Usage: language_window_test.sh KENALI PNG_CHECK        Exits 77 (skipped) without Xvfb.
set -uo pipefail
kenali=$1
png_check=$2

if [ "${SDL_VIDEODRIVER:-}" != "dummy" ] && [ -z "${KENALI_IN_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "SKIP: needs xvfb-run (scripts/install-deps test)"; exit 77; }
  exec xvfb-run -a -s "-screen 0 1280x800x24" env KENALI_IN_XVFB=1 "$0" "$@"
fi
export SDL_AUDIODRIVER=dummy
# Store links are recorded, never opened.
export PATH="$(cd "$(dirname "$0")/../link_recorder" && pwd):$PATH"
unset KENALI_LANGUAGE

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export XDG_CONFIG_HOME="$work/config"
settings="$XDG_CONFIG_HOME/kenali/settings"

# The flag's top left quarter: red on the Indonesian flag, blue on the Union flag.
spoken() {  # PICTURE: prints id or en
  read -r r _ b < <("$png_check" pixel "$1" 1168 64)
  if [ "$r" -gt 150 ] && [ "$b" -lt 100 ]; then echo id; elif [ "$b" -gt "$r" ]; then echo en; else echo "?"; fi
}
# check NAME EXPECTED_LANGUAGE WARNING_PATTERN -- ARGS: one run, photographed in frame 2.
check() {
  local name=$1 expected=$2 pattern=$3
  shift 4
  timeout 60 "$kenali" --frames 3 --screenshot "2:$work/$name.png" "$@" >/dev/null 2>"$work/err" ||
    { fail "$name: kenali exited $?"; cat "$work/err"; return; }
  local got
  got=$(spoken "$work/$name.png")
  [ "$got" = "$expected" ] || fail "$name: the title screen shows '$got', expected '$expected'"
  if [ -z "$pattern" ]; then
    [ ! -s "$work/err" ] || { fail "$name: unexpected messages:"; cat "$work/err"; }
  elif [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q -- "$pattern" "$work/err"; then
    fail "$name: expected one warning matching '$pattern', got:"; cat "$work/err"
  fi
}

check missing id "" --
[ ! -e "$settings" ] || fail "starting wrote a settings file"
mkdir -p "$(dirname "$settings")"
printf 'language=en\n' >"$settings"
check remembered en "" --
check option_wins id "" -- --language id
KENALI_LANGUAGE=id check environment_wins id "" --
printf '# no input\n' >"$work/no_input.script"
check scripted_run_ignores_it id "" -- --script "$work/no_input.script"
printf 'language=fr\n' >"$settings"
check damaged id "damaged" --
rm "$settings" && mkfifo "$settings"
check fifo id "not a regular file.*speaking Indonesian" --
[ -p "$settings" ] || fail "fifo: the FIFO was replaced"
rm "$settings"
XDG_CONFIG_HOME='' HOME='' check no_home id "neither XDG_CONFIG_HOME nor HOME is set" --
printf '\x00\x01garbage' >"$settings"
check garbage id "damaged" --

# A click on the button in an unscripted game: the switch, the greeting, and the damaged file
# rewritten whole, so that the next game starts in English.
if [ "${SDL_VIDEODRIVER:-}" != "dummy" ]; then
  "$kenali" --fullscreen --frames 120 --trace "$work/click.jsonl" >/dev/null 2>"$work/err" &
  game=$!
  for _ in $(seq 100); do grep -q '"screen":"utama"' "$work/click.jsonl" 2>/dev/null && break; sleep 0.1; done
  sleep 0.5
  python3 "$(dirname "$0")/x_click.py" 1190 90
  clicked=$?
  wait "$game" || fail "click: kenali exited $?"
  if [ "$clicked" -eq 77 ]; then
    echo "SKIP click: no XTest (libXtst)"
  else
    grep -q '"event":"language","value":"en"' "$work/click.jsonl" ||
      fail "click: the language button did not switch to English"
    grep -q '"event":"sound","asset":"halo"' "$work/click.jsonl" || fail "click: no greeting"
    [ "$(grep -c '^language=' "$settings")" = 1 ] && grep -qx 'language=en' "$settings" ||
      { fail "click: the settings file was not rewritten:"; cat "$settings"; }
    [ "$(ls -A "$(dirname "$settings")")" = settings ] ||
      fail "click: files left beside the settings: $(ls -A "$(dirname "$settings")")"
    check after_click en "" --
  fi
fi

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "the window speaks the remembered language"
