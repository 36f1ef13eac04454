#!/usr/bin/env bash
# Faults the game in a window rides out: no display, no sound device, damaged pictures and
# recordings. The window runs on Xvfb, or on SDL's dummy video driver when SDL_VIDEODRIVER
# says so (the sanitizer stage). Exits 77 (skipped) when the build has no window.
# Usage: window_faults_test.sh KENALI ASSETS
set -uo pipefail
kenali=$1
assets=$2
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ "${SDL_VIDEODRIVER:-}" != "dummy" ]; then
  command -v Xvfb >/dev/null || { echo "SKIP: needs Xvfb"; exit 77; }
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
  export SDL_VIDEODRIVER=x11
fi
export SDL_AUDIODRIVER=dummy
# Store links are recorded, never opened.
export PATH="$(cd "$(dirname "$0")/../link_recorder" && pwd):$PATH"
# A game in a window reads the player's settings: these runs get a file of their own.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/kenali" && printf 'language=id\n' >"$XDG_CONFIG_HOME/kenali/settings"

"$kenali" --frames 1 >/dev/null 2>"$work/err"
if grep -q "no window yet" "$work/err"; then echo "SKIP: this build has no window yet"; exit 77; fi

# The window's trace is the headless trace of the same seed, script and frames.
same_as_headless() {  # LABEL TRACE ARGS...
  local label=$1 trace=$2
  shift 2
  "$kenali" --headless "$@" --trace "$work/headless" 2>/dev/null
  cmp -s "$trace" "$work/headless" || fail "$label: the window's trace differs from the headless one"
}
cat >"$work/walk.script" <<'SCRIPT'
2 tap start_button
4 tap category_button:musik
6 tap mode_button:manual
10 tap explore_item:biola
11 tap explore_item:drum
12 tap explore_item:harpa
13 tap explore_item:piano
SCRIPT
run=(--seed 3 --frames 90 --script "$work/walk.script")

# No display at all: one message, pointing at --headless.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$kenali" --frames 5 >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "with no display the game exited $status, not 1"
{ [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q -- "--headless" "$work/err"; } ||
  { fail "with no display, expected one message suggesting --headless:"; cat "$work/err"; }

# No sound device, as an unknown audio driver and as ALSA finding no sound card: one message
# each time, and the game plays on silently with the same trace.
: >"$work/no-cards.conf"
for device in "SDL_AUDIODRIVER=kenali-no-such-device" \
              "SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=$work/no-cards.conf"; do
  # shellcheck disable=SC2086
  env $device "$kenali" "${run[@]}" --trace "$work/window" >/dev/null 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "with no sound device ($device) the game exited $status"
  { [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qi "sound" "$work/err"; } ||
    { fail "with no sound device ($device), expected one message about sound:"; cat "$work/err"; }
  same_as_headless "no sound device ($device)" "$work/window" "${run[@]}"
done

# Damaged pictures and recordings: one warning naming each, and the game plays on.
copy="$work/assets"
cp -r "$assets" "$copy"
head -c 150 "$assets/pictures/ui/start_button.svg" >"$copy/pictures/ui/start_button.svg"
rm "$copy/pictures/items/piano.svg"
printf '\x89PNG garbage' >"$copy/pictures/ui/bg_musik.svg"
head -c "$(($(stat -c %s "$assets/sounds/drum.ogg") / 2))" "$assets/sounds/drum.ogg" >"$copy/sounds/drum.ogg"
: >"$copy/sounds/harpa.ogg"
"$kenali" "${run[@]}" --assets "$copy" --trace "$work/window" >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "with damaged assets the game exited $status"
for name in start_button piano bg_musik drum harpa; do
  [ "$(grep -c "$name" "$work/err")" -eq 1 ] || fail "expected one warning naming '$name'"
done
[ "$(wc -l <"$work/err")" -eq 5 ] || { fail "expected five warnings, got:"; cat "$work/err"; }
for sound in drum harpa; do
  grep -q "\"asset\":\"$sound\",\"started\":false" "$work/window" ||
    fail "the damaged recording '$sound' was not traced as not started"
done
same_as_headless "damaged assets" "$work/window" "${run[@]}" --assets "$copy"

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "all window fault checks passed"
