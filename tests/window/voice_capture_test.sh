#!/usr/bin/env bash
# The family's voice recorded through SDL's audio capture, in the window: SDL's disk driver
# takes the microphone's samples from a file. A made-up two-syllable word with silence around
# it is recorded for a name, a question and benar; each take is trimmed, levelled to the
# built-in voice's -20 dB RMS, at 22050 Hz and within its budget, and then plays in explore, the
# presentation and the quiz of the same run with sound_end at its own length. A take longer
# than its budget stops by itself and is refused, and nothing is kept of it.
# Usage: voice_capture_test.sh KENALI        Exits 77 (skipped) without Xvfb.
set -uo pipefail
kenali=$1

if [ "${SDL_VIDEODRIVER:-}" != "dummy" ] && [ -z "${KENALI_VOICE_IN_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "SKIP: needs xvfb-run (scripts/install-deps test)"; exit 77; }
  exec xvfb-run -a -s "-screen 0 1400x900x24" env KENALI_VOICE_IN_XVFB=1 "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# What the microphone hears, as raw 32-bit floats at 22050 Hz (what the game asks SDL for).
python3 - "$work" <<'PY'
import math, random, struct, sys
work, rate = sys.argv[1], 22050
random.seed(1)
def seg(seconds, f):
    return [f(i / rate) for i in range(int(seconds * rate))]
hiss = lambda t: random.gauss(0, 0.0005)
def syllable(t, length):  # a buzz at a wavering pitch, swelling and fading
    envelope = math.sin(math.pi * min(t / length, 1)) ** 0.6
    pitch = 140 + 20 * math.sin(2 * math.pi * 3 * t)
    return 0.03 * envelope * sum(math.sin(2 * math.pi * pitch * k * t) / k for k in range(1, 8))
word = seg(0.6, hiss) + seg(0.45, lambda t: syllable(t, 0.45) + hiss(t)) + seg(0.08, hiss) + \
       seg(0.5, lambda t: syllable(t, 0.5) + hiss(t)) + seg(3.0, hiss)
drone = seg(0.5, hiss) + seg(3.0, lambda t: syllable(t % 0.6, 0.6) + hiss(t)) + seg(1.0, hiss)
for name, samples in (("word", word), ("drone", drone)):
    with open(f"{work}/{name}.raw", "wb") as f:
        f.write(b"".join(struct.pack("<f", x) for x in samples))
PY

# Into the family's voice: the gate's sum with seed 5 is 28.
corner='5 tap parents_button
10 tap gate_answer:2
13 tap gate_answer:8
20 tap voice_button
30 tap voice_category:laut'

# The quiz's first question with this seed and script, learnt from a headless run of the same
# steps (recording draws nothing from the random source).
quiz_part() {  # FRAME: the script from the title screen into the laut quiz, from that frame
  local f=$1
  echo "$f tap start_button"; echo "$((f + 5)) tap category_button:laut"
  echo "$((f + 10)) tap mode_button:manual"; echo "$((f + 20)) tap explore_item:kudalaut"
  echo "$((f + 80)) back"; echo "$((f + 85)) tap mode_button:otomatis"
  echo "$((f + 1185)) back"; echo "$((f + 1190)) tap mode_button:tebak"
}
takes() {  # the three takes, each stopped by a tap before it would stop itself
  echo "40 tap voice_item:kudalaut"
  echo "45 tap voice_record:kudalaut"; echo "120 tap voice_record:kudalaut"
  echo "130 tap voice_item:$1"
  echo "135 tap voice_record:tanya_$1"; echo "210 tap voice_record:tanya_$1"
  echo "220 tap voice_up"; echo "230 tap voice_general"
  echo "240 tap voice_record:benar"; echo "300 tap voice_record:benar"
  echo "330 back"; echo "340 back"; echo "350 tap home_button"
}
{ echo "$corner"; takes kudalaut; quiz_part 360; } >"$work/dry.script"
"$kenali" --headless --seed 5 --frames 1600 --script "$work/dry.script" --trace "$work/dry.jsonl"
first=$(grep -o '"event":"sound","asset":"tanya_[a-z_]*"' "$work/dry.jsonl" | head -1 | sed 's/.*"tanya_//; s/"$//')
[ -n "$first" ] || fail "the dry run asked no question"

question_frame=$(grep "\"asset\":\"tanya_$first\"" "$work/dry.jsonl" | head -1 | grep -o '"frame":[0-9]*' | cut -d: -f2)
{ echo "$corner"; takes "$first"; quiz_part 360
  echo "$((question_frame + 120)) tap answer_button:$first"; } >"$work/record.script"
mkdir "$work/voice"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$work/word.raw" SDL_DISKAUDIOFILE="$work/out.raw" \
  "$kenali" --seed 5 --frames $((question_frame + 240)) --script "$work/record.script" \
  --voice-dir "$work/voice" --trace "$work/record.jsonl" 2>"$work/err"
grep -v '^CRITICAL' "$work/err" | grep . && fail "the recording run said something"

python3 - "$work" "$first" <<'PY' || failures=$((failures + 1))
import json, math, struct, sys, wave
work, first = sys.argv[1], sys.argv[2]
budget = {"kudalaut": 1.9, f"tanya_{first}": 3.0, "benar": 1.6}
bad = 0
frames = {}
for asset, most in budget.items():
    with wave.open(f"{work}/voice/id/{asset}.wav") as w:
        rate, n = w.getframerate(), w.getnframes()
        samples = struct.unpack(f"<{n}h", w.readframes(n))
        channels = w.getnchannels()
    seconds = n / rate
    rms = 20 * math.log10(math.sqrt(sum(s * s for s in samples) / n) / 32768)
    peak = 20 * math.log10(max(abs(s) for s in samples) / 32768)
    print(f"{asset}: {seconds:.3f} s, {rms:.2f} dB RMS, peak {peak:.2f} dB, {rate} Hz")
    # The word lasts 1.03 s; a little quiet is kept either side.
    if rate != 22050 or channels != 1 or not 1.0 <= seconds <= 1.25 or seconds > most:
        print(f"FAIL: {asset} is {seconds:.3f} s at {rate} Hz in {channels} channels"); bad += 1
    if abs(rms + 20) > 0.5 or peak > -1:
        print(f"FAIL: {asset} is not levelled: {rms:.2f} dB RMS, peak {peak:.2f} dB"); bad += 1
    frames[asset] = -(-n * 30 // rate)
trace = [json.loads(line) for line in open(f"{work}/record.jsonl")]
results = [(e["asset"], e["result"]) for e in trace if e["event"] == "voice"]
want = [(a, r) for a in budget for r in ("recording", "kept")]
if results != want:
    print("FAIL: the takes went", results); bad += 1
started, heard, screen = {}, [], ""
for e in trace:
    if e["event"] == "screen":
        screen = e["screen"]
    elif e["event"] == "stop_all":
        started.clear()
    elif e["event"] == "sound" and e["asset"] in frames:
        started[e["asset"]] = (e["frame"], screen)
    elif e["event"] == "sound_end" and e["asset"] in started:
        begun, where = started.pop(e["asset"])
        heard.append((e["asset"], where, e["frame"] - begun))
for asset, where, n in heard:
    if n != frames[asset]:
        print(f"FAIL: {asset} on {where} played {n} frames, not {frames[asset]}"); bad += 1
places = {(a, w) for a, w, _ in heard}
for need in (("kudalaut", "rm_hewan_laut_manual"), ("kudalaut", "rm_hewan_laut_otomatis"),
             (f"tanya_{first}", "rm_hewan_laut_tanya"), ("benar", "rm_hewan_laut_tanya")):
    if need not in places:
        print("FAIL: not heard:", need, "; heard", sorted(places)); bad += 1
sys.exit(1 if bad else 0)
PY

# Too long: the drone goes on past salah's 1.6 s; the take stops by itself and is refused.
{ echo "$corner"; echo "40 tap voice_up"; echo "50 tap voice_general"
  echo "60 tap voice_record:salah"; } >"$work/long.script"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$work/drone.raw" SDL_DISKAUDIOFILE="$work/out.raw" \
  "$kenali" --seed 5 --frames 200 --script "$work/long.script" --voice-dir "$work/voice" \
  --trace "$work/long.jsonl" --screenshot 180:"$work/too_long.png" 2>/dev/null
grep -q '"event":"voice","asset":"salah","result":"too_long"' "$work/long.jsonl" ||
  fail "an over-long take was not refused: $(grep '"voice"' "$work/long.jsonl" | tr '\n' ' ')"
[ ! -e "$work/voice/id/salah.wav" ] || fail "an over-long take was kept"
[ -z "$(find "$work/voice" -name '.*')" ] || fail "a temporary file was left: $(find "$work/voice" -name '.*')"
[ -n "${KENALI_VOICE_KEEP:-}" ] && cp -r "$work" "$KENALI_VOICE_KEEP"

[ "$failures" -eq 0 ] && echo "voice capture: all passed"
exit $((failures > 0))
