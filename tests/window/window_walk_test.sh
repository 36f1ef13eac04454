#!/usr/bin/env bash
# The real window, under Xvfb (or SDL's dummy video driver when SDL_VIDEODRIVER says so) and
# SDL's dummy sound driver: a scripted walk through all 26 screens and back, photographed on
# each screen's first visit. The window's trace must be the headless trace of the same script
# and seed, each photograph must show its screen (not blank, unlike the one before, and as the
# headless photographer paints the same frame), other window sizes must letterbox and carry
# the banner on the bottom edge, and store links must be recorded, not opened.
# Usage: window_walk_test.sh KENALI PNG_CHECK        Exits 77 (skipped) without Xvfb.
set -uo pipefail
kenali=$1
png_check=$2

if [ "${SDL_VIDEODRIVER:-}" != "dummy" ] && [ -z "${KENALI_WALK_IN_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "SKIP: needs xvfb-run (scripts/install-deps test)"; exit 77; }
  exec xvfb-run -a -s "-screen 0 2000x1400x24" env KENALI_WALK_IN_XVFB=1 "$0" "$@"
fi
export SDL_AUDIODRIVER=dummy
# Store links are recorded, never opened.
export PATH="$(cd "$(dirname "$0")/../link_recorder" && pwd):$PATH"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

categories=(olahraga musik elektronik tubuh laut bunga)
declare -A menu=([olahraga]=rm_olahraga [musik]=rm_musik [elektronik]=rm_elektronik
                 [tubuh]=rm_tubuh [laut]=rm_laut [bunga]=rm_bunga)
declare -A phrase=([olahraga]=rm_alat_olahraga [musik]=rm_musik [elektronik]=rm_elektronik
                   [tubuh]=rm_tubuh [laut]=rm_hewan_laut [bunga]=rm_bunga)

# The walk: an action every few frames, and a photograph early on each screen's first visit and
# on the returns to a category menu between its three modes, whose screens look alike.
frame=5
shots=()
shot_names=()
expected=(utama)
act() { echo "$frame $*" >>"$work/walk.script"; }
photograph() {  # NAME: the screen that the action just taken opens
  shots+=(--screenshot "$((frame + 5)):$work/w_$1.png")
  shot_names+=("$1")
}
next() { frame=$((frame + ${1:-10})); }
shots+=(--screenshot "3:$work/w_utama.png")
shot_names+=(utama)
act tap start_button; photograph rm_main; expected+=(rm_main); next
for c in "${categories[@]}"; do
  act tap "category_button:$c"; photograph "${menu[$c]}"; expected+=("${menu[$c]}"); next
  act tap mode_button:manual; photograph "${phrase[$c]}_manual"; expected+=("${phrase[$c]}_manual"); next
  act tap 160 125; next 45                                  # the first item says its name
  act back; photograph "${menu[$c]}_again"; expected+=("${menu[$c]}"); next
  act tap mode_button:otomatis; photograph "${phrase[$c]}_otomatis"; expected+=("${phrase[$c]}_otomatis"); next 20
  act back; photograph "${menu[$c]}_once_more"; expected+=("${menu[$c]}"); next
  act tap mode_button:tebak; photograph "${phrase[$c]}_tanya"; expected+=("${phrase[$c]}_tanya"); next 15
  if [ "$c" = musik ]; then act tap 160 125; next 60; fi   # an answer, and its feedback
  act back; expected+=("${menu[$c]}"); next
  act back; photograph "rm_main_after_$c"; expected+=(rm_main); next
done
act back; expected+=(utama); next
act back
run=(--seed 11 --script "$work/walk.script")

"$kenali" "${run[@]}" "${shots[@]}" --trace "$work/window.jsonl" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || { fail "the window walk exited $status"; cat "$work/err"; }
[ -s "$work/err" ] && { fail "the window walk wrote to standard error:"; cat "$work/err"; }
"$kenali" --headless "${run[@]}" "${shots[@]//w_/h_}" --trace "$work/headless.jsonl" 2>/dev/null ||
  fail "the headless walk failed"

# The same trace as headless, and every screen in the order walked, ending in a quit.
cmp -s "$work/window.jsonl" "$work/headless.jsonl" ||
  { fail "the window's trace differs from the headless one:"; diff "$work/window.jsonl" "$work/headless.jsonl" | head -5; }
sed -n 's/.*"event":"screen","screen":"\([^"]*\)".*/\1/p' "$work/window.jsonl" >"$work/screens"
printf '%s\n' "${expected[@]}" | cmp -s - "$work/screens" ||
  { fail "screens visited differ from the walk:"; printf '%s\n' "${expected[@]}" | diff - "$work/screens" | head; }
[ "$(sort -u "$work/screens" | wc -l)" -eq 26 ] || fail "the walk did not reach 26 screens"
tail -n 1 "$work/window.jsonl" | grep -q '"event":"quit"' || fail "the walk did not end in a quit"
grep -q '"event":"sound_end","asset":"benar"\|"event":"sound_end","asset":"salah"' "$work/window.jsonl" ||
  fail "the quiz answer's feedback never ran to its end"

# Each photograph shows its own screen, as the headless photographer paints it: pixel for pixel
# where no confetti flies (the window makes its pictures ahead, in bands cut as its clock allows,
# the photographer whole), and within the confetti's few pixels a piece elsewhere (0.06-0.15).
previous=""
for name in "${shot_names[@]}"; do
  window="$work/w_$name.png"
  [ -s "$window" ] || { fail "no photograph of $name"; continue; }
  "$png_check" busy "$window" >/dev/null || fail "the photograph of $name is blank"
  case $name in *_manual | *_otomatis | *_tanya) limit=0 ;; *) limit=0.25 ;; esac
  "$png_check" alike "$window" "$work/h_$name.png" "$limit" >/dev/null ||
    fail "the window's $name differs from the headless photograph of that frame"
  if [ -n "$previous" ]; then
    "$png_check" apart "$window" "$work/w_$previous.png" 0.05 >/dev/null ||
      fail "the photograph of $name looks like that of $previous"
  fi
  previous=$name
done

# Other window sizes: the canvas letterboxed, black bars, and the banner flush on the bottom
# edge once shown (it is, from the music presentation on).
printf '2 tap start_button\n4 tap category_button:musik\n6 tap mode_button:otomatis\n' >"$work/banner.script"
for size in 800x1280 1920x1080 1024x768; do
  width=${size%x*}
  height=${size#*x}
  args=(--seed 5 --frames 12 --display "$size" --script "$work/banner.script")
  "$kenali" "${args[@]}" --screenshot "1:$work/title_$size.png" --screenshot "12:$work/banner_$size.png" 2>"$work/err" ||
    { fail "the window at $size failed"; cat "$work/err"; continue; }
  "$kenali" --headless "${args[@]}" --screenshot "1:$work/htitle_$size.png" --screenshot "12:$work/hbanner_$size.png" 2>/dev/null
  [ "$("$png_check" size "$work/title_$size.png")" = "$size" ] || fail "the photograph at $size is not $size"
  for shot in title:0.05 banner:0; do  # the title's poppers at frame 1 differ by a few pixels
    limit=${shot#*:}
    shot=${shot%:*}
    "$png_check" alike "$work/${shot}_$size.png" "$work/h${shot}_$size.png" "$limit" >/dev/null ||
      fail "at $size the window's $shot differs from the headless photograph"
  done
  # The canvas is 1280x800 scaled to fit: bars above and below, or left and right.
  if [ $((width * 800)) -lt $((height * 1280)) ]; then bar=(5 5); else bar=(2 $((height / 2))); fi
  [ "$("$png_check" pixel "$work/title_$size.png" "${bar[@]}")" = "0 0 0" ] ||
    fail "at $size there is no black bar at ${bar[*]}"
  [ "$("$png_check" pixel "$work/title_$size.png" $((width / 2)) $((height / 2)))" != "0 0 0" ] ||
    fail "at $size the canvas is not in the middle"
  # 90 of the game's pixels tall at the window's scale.
  if [ $((width * 800)) -lt $((height * 1280)) ]; then
    banner_height=$(((width * 90 + 640) / 1280))
  else
    banner_height=$(((height * 90 + 400) / 800))
  fi
  row=$((height - banner_height / 2))
  [ "$("$png_check" pixel "$work/banner_$size.png" 3 "$row")" != "0 0 0" ] ||
    fail "at $size the banner is not across the bottom edge"
  [ "$("$png_check" pixel "$work/banner_$size.png" 3 $((height - 1)))" != "0 0 0" ] ||
    fail "at $size the banner does not reach the bottom edge"
done

# A store link in the window goes to the stand-in for xdg-open, which records it: the addresses
# it was given are those of the trace's url events, in order, and nothing was opened.
KENALI_LINKS_OPENED=$work/links "$kenali" --seed 1 --frames 20 --store-base https://store.example.org \
  --script "$(dirname "$0")/../replays/promo_links.script" --trace "$work/links.jsonl" 2>"$work/err" ||
  { fail "the window with store links exited $?"; cat "$work/err"; }
sed -n 's/.*"event":"url","address":"\([^"]*\)".*/\1/p' "$work/links.jsonl" >"$work/url_events"
if [ "$(wc -l <"$work/url_events")" -ne 4 ]; then
  fail "the store links gave $(wc -l <"$work/url_events") url events, not 4"
elif ! cmp -s "$work/url_events" "$work/links" 2>/dev/null; then
  fail "the recorded store links differ from the trace's url events:"; diff "$work/url_events" "$work/links"
fi

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "window walk: 26 screens and back, photographs and sizes checked"
