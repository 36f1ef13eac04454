#!/usr/bin/env bash
# --voice-dir in a headless run: every line recorded there plays for its recording's length in
# explore, the presentation and the quiz, in the language in force; a damaged or over-long file
# is ignored with one warning each and the built-in line plays; KENALI_VOICE_DIR does the same;
# without either, no recordings are used.
# Usage: voice_dir_test.sh KENALI
set -uo pipefail
kenali=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Recordings of every line of the music category, of the feedback and of the greeting, each of
# its own length (a tone, 22050 Hz mono, some at 44100 in stereo); one damaged, one too long.
python3 - "$work/voice" <<'PY'
import math, os, struct, sys, wave
root = sys.argv[1]
names = ["biola", "drum", "guitar_akustik", "guitar_elektrik", "harpa", "keyboard", "piano",
         "saxophone", "seruling", "tamborin", "xylophone", "terompet"]
def tone(path, seconds, rate=22050, channels=1):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    n = int(seconds * rate)
    with wave.open(path, "wb") as w:
        w.setnchannels(channels); w.setsampwidth(2); w.setframerate(rate)
        frame = lambda i: struct.pack("<h", int(3000 * math.sin(i / 8))) * channels
        w.writeframes(b"".join(frame(i) for i in range(n)))
for lang, scale in (("id", 1.0), ("en", 0.8)):
    for i, name in enumerate(names):
        tone(f"{root}/{lang}/{name}.wav", (0.5 + 0.1 * i) * scale, 44100 if i % 3 == 0 else 22050,
             2 if i % 4 == 1 else 1)
        tone(f"{root}/{lang}/tanya_{name}.wav", (1.2 + 0.15 * i) * scale)
    tone(f"{root}/{lang}/benar.wav", 1.1 * scale)
    tone(f"{root}/{lang}/salah.wav", 0.7 * scale)
    tone(f"{root}/{lang}/halo.wav", 1.3 * scale)
with open(f"{root}/id/drum.wav", "wb") as f:   # cut short: only its header is left
    f.write(open(f"{root}/en/drum.wav", "rb").read()[:60])
tone(f"{root}/id/harpa.wav", 2.4)               # longer than a name's 1.9 s
PY

cat >"$work/walk.script" <<'SCRIPT'
5 tap language_button
60 tap language_button
100 tap start_button
104 tap category_button:musik
108 tap mode_button:manual
112 tap explore_item:biola
150 tap explore_item:drum
200 tap explore_item:harpa
260 tap explore_item:keyboard
320 back
324 tap mode_button:otomatis
1300 back
1304 tap mode_button:tebak
1400 tap answer_button:biola
1500 tap answer_button:drum
1600 tap answer_button:piano
1700 tap answer_button:seruling
1800 tap answer_button:terompet
1900 tap answer_button:xylophone
SCRIPT

"$kenali" --headless --seed 5 --frames 2000 --script "$work/walk.script" --voice-dir "$work/voice" \
  --trace "$work/voiced.jsonl" 2>"$work/err"
"$kenali" --headless --seed 5 --frames 2000 --script "$work/walk.script" --trace "$work/plain.jsonl"

# Two warnings, one for each file that cannot be used, however often its line plays.
[ "$(wc -l <"$work/err")" = 2 ] && grep -q "id/drum.wav' is not used (cut short)" "$work/err" &&
  grep -q "id/harpa.wav' is not used (2.40 s, longer" "$work/err" ||
  { fail "expected two warnings, got:"; cat "$work/err"; }

python3 - "$work" <<'PY' || failures=$((failures + 1))
import json, math, sys, wave
work = sys.argv[1]
def load(name):
    return [json.loads(line) for line in open(f"{work}/{name}")]
def lengths(trace):
    """(asset, frame started, frames until its sound_end) of each sound that ran to its end."""
    out, open_ = [], {}
    for e in trace:
        if e["event"] == "stop_all":
            open_.clear()
        elif e["event"] == "sound" and e.get("started", True):
            open_[e["asset"]] = e["frame"]
        elif e["event"] == "sound_end" and e["asset"] in open_:
            out.append((e["asset"], open_[e["asset"]], e["frame"] - open_.pop(e["asset"])))
    return out
def frames_of(path):
    with wave.open(path) as w:
        return max(1, -(-w.getnframes() * 30 // w.getframerate()))
voiced, plain = load("voiced.jsonl"), load("plain.jsonl")
built_in = {}
for asset, _, n in lengths(plain):
    built_in.setdefault(asset, n)
bad = 0
language = "id"
seen = {"explore": set(), "otomatis": set(), "tanya": set()}
screen = ""
heard = []
for e in voiced:
    if e["event"] == "screen":
        screen = e["screen"]
    if e["event"] == "language":
        language = e["value"]
    if e["event"] == "sound":
        heard.append((e["frame"], e["asset"], language, screen))
where = {(f, a): (l, s) for f, a, l, s in heard}
for asset, start, n in lengths(voiced):
    lang, screen = where[(start, asset)]
    if lang == "id" and asset in ("drum", "harpa"):
        want = built_in[asset]
    else:
        want = frames_of(f"{work}/voice/{lang}/{asset}.wav")
    if n != want:
        print(f"FAIL: {asset} ({lang}) from frame {start} on {screen} played {n} frames, not {want}")
        bad += 1
    for mode in seen:
        if screen.endswith(mode) or (mode == "explore" and screen.endswith("manual")):
            seen[mode].add(asset)
if not seen["explore"] >= {"biola", "drum", "harpa", "keyboard"}:
    print("FAIL: explore played", seen["explore"]); bad += 1
if len(seen["otomatis"]) != 12:
    print("FAIL: the presentation played", seen["otomatis"]); bad += 1
if not any(a.startswith("tanya_") for a in seen["tanya"]) or not {"benar", "salah"} & seen["tanya"]:
    print("FAIL: the quiz played", seen["tanya"]); bad += 1
greetings = [a for a, s, n in lengths(voiced) if a == "halo"]
if len(greetings) != 2:
    print("FAIL: the greeting played", greetings); bad += 1
# Everything else about the run is the same: the recordings change only when sounds end and
# what waits for them.
kinds = lambda t: [e["event"] for e in t if e["event"] in ("screen", "back", "language")]
if kinds(voiced) != kinds(plain):
    print("FAIL: the voiced run went another way"); bad += 1
sys.exit(1 if bad else 0)
PY

# The environment's folder, and the option winning over it.
KENALI_VOICE_DIR="$work/voice" "$kenali" --headless --seed 5 --frames 200 \
  --script "$work/walk.script" --trace "$work/env.jsonl" 2>/dev/null
grep -q '"frame":127,"event":"sound_end","asset":"biola"' "$work/env.jsonl" ||
  fail "KENALI_VOICE_DIR did not give biola its recording's 15 frames"
mkdir "$work/empty"
KENALI_VOICE_DIR="$work/voice" "$kenali" --headless --seed 5 --frames 200 --voice-dir "$work/empty" \
  --script "$work/walk.script" --trace "$work/option.jsonl"
cmp -s <(head -n 40 "$work/option.jsonl") <(head -n 40 "$work/plain.jsonl") ||
  fail "--voice-dir did not win over KENALI_VOICE_DIR"

# A folder that is not there is one message, before anything runs.
"$kenali" --headless --frames 1 --voice-dir "$work/missing" 2>"$work/err"
status=$?
[ "$status" = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] && grep -q "^kenali: --voice-dir: '.*missing' is not a folder" "$work/err" ||
  { fail "a missing --voice-dir: status $status,"; cat "$work/err"; }

[ "$failures" -eq 0 ] && echo "voice_dir: all passed"
exit $((failures > 0))
