// The family's voice in the browser: a take through chromium's fake microphone (a WAV file fed
// as the capture) is trimmed, levelled and kept within its budget in the site's IndexedDB, then
// plays in explore, the presentation and the quiz with sound_end at its own length, and again
// after a reload. With the microphone refused, a take ends at once with its sign.
'use strict';
const fs = require('fs');
const path = require('path');
const { launch, PageLog } = require('./browser');

const rate = 48000;
// What the microphone hears: quiet, a made-up word of two syllables (1.03 s), a long quiet.
function wordWav() {
  let seed = 1;
  const hiss = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return (seed / 2147483648 - 0.5) * 0.002; };
  const syllable = (t, length) => {
    const envelope = Math.sin(Math.PI * Math.min(t / length, 1)) ** 0.6;
    const pitch = 140 + 20 * Math.sin(2 * Math.PI * 3 * t);
    let sum = 0;
    for (let k = 1; k < 8; k++) sum += Math.sin(2 * Math.PI * pitch * k * t) / k;
    return 0.03 * envelope * sum;
  };
  const parts = [[0.6, () => 0], [0.45, (t) => syllable(t, 0.45)], [0.08, () => 0],
                 [0.5, (t) => syllable(t, 0.5)], [4.4, () => 0]];
  const samples = [];
  for (const [seconds, f] of parts) {
    for (let i = 0; i < Math.round(seconds * rate); i++) samples.push(f(i / rate) + hiss());
  }
  const data = Buffer.alloc(samples.length * 2);
  samples.forEach((s, i) => data.writeInt16LE(Math.round(Math.max(-1, Math.min(1, s)) * 32767), i * 2));
  const head = Buffer.alloc(44);
  head.write('RIFF', 0); head.writeUInt32LE(36 + data.length, 4); head.write('WAVE', 8);
  head.write('fmt ', 12); head.writeUInt32LE(16, 16); head.writeUInt16LE(1, 20); head.writeUInt16LE(1, 22);
  head.writeUInt32LE(rate, 24); head.writeUInt32LE(rate * 2, 28); head.writeUInt16LE(2, 32); head.writeUInt16LE(16, 34);
  head.write('data', 36); head.writeUInt32LE(data.length, 40);
  return Buffer.concat([head, data]);
}

// Length, level and peak of a WAV file's bytes (16-bit PCM).
function measure(bytes) {
  const b = Buffer.from(bytes);
  let at = 12;
  let channels = 0;
  let sampleRate = 0;
  while (at + 8 <= b.length) {
    const tag = b.toString('ascii', at, at + 4);
    const size = b.readUInt32LE(at + 4);
    if (tag === 'fmt ') { channels = b.readUInt16LE(at + 10); sampleRate = b.readUInt32LE(at + 12); }
    if (tag === 'data') {
      const n = size / 2;
      let sum = 0;
      let peak = 0;
      for (let i = 0; i < n; i++) {
        const s = b.readInt16LE(at + 8 + 2 * i) / 32768;
        sum += s * s;
        peak = Math.max(peak, Math.abs(s));
      }
      return { channels, rate: sampleRate, samples: n, seconds: n / sampleRate,
               rms: 20 * Math.log10(Math.sqrt(sum / n)), peak: 20 * Math.log10(peak),
               frames: Math.ceil((n * 30) / sampleRate) };
    }
    at += 8 + size + (size & 1);
  }
  return null;
}

// The files the page keeps in IndexedDB, as emscripten's IDBFS stores them.
function storedVoice(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/voice');
    request.onerror = () => reject(new Error('no IndexedDB /voice'));
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { resolve({}); return; }
      const store = db.transaction('FILE_DATA').objectStore('FILE_DATA');
      const files = {};
      store.openCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (!cursor) { resolve(files); return; }
        if (cursor.value.contents) files[cursor.key] = Array.from(cursor.value.contents);
        cursor.continue();
      };
    };
  }));
}

// Item pictures by item number, as the layout places them; the laut items in order.
const grid = [[160, 125], [480, 125], [800, 125], [1120, 125], [160, 355], [480, 355], [800, 355],
              [1120, 355], [160, 585], [480, 585], [800, 585], [1120, 585]];
const laut = ['singalaut', 'uburubur', 'anjinglaut', 'bintanglaut', 'cumicumi', 'hiuputih', 'ikantuna',
              'kepiting', 'kudalaut', 'kurakura', 'lumbalumba', 'pausorca'];

async function voiceCases({ site, args, pass, fail, headlessTrace }) {
  // Where each object stands, from the headless game's taps (seed 5: the gate's sum is 28).
  const placesScript = path.join(args.out, 'voice-places.script');
  fs.writeFileSync(placesScript, ['5 tap parents_button', '10 tap gate_answer:2', '13 tap gate_answer:8',
    '20 tap voice_button', '30 tap voice_category:laut', '40 tap voice_item:kudalaut',
    '45 tap voice_record:kudalaut', '50 tap voice_up', '60 tap voice_general', '70 tap voice_record:benar',
    '80 back', '90 back', '100 tap home_button', '110 tap start_button', '120 tap category_button:laut',
    '130 tap mode_button:manual', '140 back', '150 tap mode_button:otomatis', '160 back',
    '170 tap mode_button:tebak'].join('\n') + '\n');
  const places = {};
  for (const line of headlessTrace(['--seed', '5', '--frames', '180', '--script', placesScript])) {
    const e = JSON.parse(line);
    if (e.event === 'tap' && e.object) places[e.object] = [e.x, e.y];
  }
  for (let digit = 0; digit <= 9; digit++) {
    fs.writeFileSync(placesScript, `5 tap parents_button\n10 tap gate_answer:${digit}\n`);
    const tap = headlessTrace(['--seed', '5', '--frames', '12', '--script', placesScript])
      .map((l) => JSON.parse(l)).find((e) => e.event === 'tap' && e.object === `gate_answer:${digit}`);
    places[`gate_answer:${digit}`] = [tap.x, tap.y];
  }
  laut.forEach((key, i) => { places[`answer_button:${key}`] = grid[i]; places[`explore_item:${key}`] = grid[i]; });

  const wav = path.join(args.out, 'voice-word.wav');
  fs.writeFileSync(wav, wordWav());
  for (const refused of [false, true]) {
    const browser = await launch({ more: [
      '--use-fake-device-for-media-stream', `--use-file-for-fake-audio-capture=${wav}`,
      refused ? '--deny-permission-prompts' : '--use-fake-ui-for-media-stream'] });
    const prefix = refused ? 'voice: microphone refused' : 'voice';
    try {
      const page = await browser.newPage();
      const log = new PageLog(page);
      await log.ready;
      const click = async (object, screen) => {
        const from = log.mark();
        await page.mouse.click(...places[object]);
        if (screen) await log.wait((l) => l.includes(`"event":"screen","screen":"${screen}"`), 20, screen, from);
      };
      const back = async (screen) => {
        const from = log.mark();
        await page.keyboard.press('Backspace');
        await log.wait((l) => l.includes(`"event":"screen","screen":"${screen}"`), 20, screen, from);
      };
      const voiceResult = (asset, from) => log.wait((l) => l.includes(`"event":"voice","asset":"${asset}"`) &&
        !l.includes('"recording"'), 20, `the outcome of the take of ${asset}`, from);
      // The corner through the gate, whose sum this run draws when it opens.
      const intoCorner = async () => {
        const from = log.mark();
        await page.mouse.click(...places.parents_button);
        const gate = JSON.parse(await log.wait((l) => l.includes('"event":"gate"'), 20, 'the gate', from));
        for (const digit of String(gate.answer)) await click(`gate_answer:${digit}`);
        await log.wait((l) => l.includes('"screen":"rm_orangtua"'), 20, 'the corner', from);
      };
      await page.goto(`${site.url}?seed=5&trace=1`, { waitUntil: 'load' });
      await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen');
      await intoCorner();
      await click('voice_button', 'rm_suara');
      await click('voice_category:laut', 'rm_suara_laut');
      await click('voice_item:kudalaut');
      let from = log.mark();
      await click('voice_record:kudalaut');
      // The take stops by itself, once the voice has had the name's 1.9 s.
      const nameResult = JSON.parse(await voiceResult('kudalaut', from));
      await new Promise((resolve) => setTimeout(resolve, 300));
      await page.screenshot({ path: path.join(args.out, `${refused ? 'voice-refused' : 'voice-kept'}.page.png`) });
      if (refused) {
        if (nameResult.result === 'no_microphone' && log.warnings.some((w) => w.includes('microphone was refused'))) {
          pass(prefix, 'the take ended at once with the no-microphone sign; the page said why');
        } else fail(prefix, `the take ended ${nameResult.result}; the page said ${log.warnings.join(' | ')}`);
        continue;
      }
      if (nameResult.result !== 'kept') throw new Error(`the take of kudalaut ended ${nameResult.result}`);
      await click('voice_up', 'rm_suara');
      await click('voice_general', 'rm_suara_umum');
      from = log.mark();
      await click('voice_record:benar');
      const benarResult = JSON.parse(await voiceResult('benar', from));
      if (benarResult.result !== 'kept') throw new Error(`the take of benar ended ${benarResult.result}`);

      // What was kept, from the site's IndexedDB.
      await new Promise((resolve) => setTimeout(resolve, 500));
      const stored = await storedVoice(page);
      const kept = {};
      for (const [asset, budget] of [['kudalaut', 1.9], ['benar', 1.6]]) {
        const bytes = stored[`/voice/id/${asset}.wav`];
        const title = `voice: the take of ${asset} is kept in IndexedDB, trimmed and levelled`;
        if (!bytes) { fail(title, `IndexedDB holds ${Object.keys(stored).join(', ') || 'nothing'}`); continue; }
        fs.writeFileSync(path.join(args.out, `voice-${asset}.page.wav`), Buffer.from(bytes));
        const m = measure(bytes);
        kept[asset] = m;
        const said = `${m.seconds.toFixed(3)} s, ${m.rms.toFixed(2)} dB RMS, peak ${m.peak.toFixed(2)} dB, ${m.rate} Hz`;
        if (m.rate !== 22050 || m.channels !== 1) fail(title, `${said} in ${m.channels} channels`);
        else if (m.seconds < 1.0 || m.seconds > 1.25 || m.seconds > budget) fail(title, `${said}: the word lasts 1.03 s`);
        else if (Math.abs(m.rms + 20) > 0.5 || m.peak > -1) fail(title, `${said}: not at the game's loudness`);
        else pass(title, said);
      }

      // Heard wherever the game says the line, for its own length.
      const heard = async (asset, what, from) => {
        const start = JSON.parse(await log.wait((l) => l.includes(`"event":"sound","asset":"${asset}"`), 40, `${asset} (${what})`, from));
        const end = JSON.parse(await log.wait((l) => l.includes(`"event":"sound_end","asset":"${asset}"`), 20, `the end of ${asset} (${what})`, from));
        const title = `voice: ${asset} plays in ${what} for its recording's length`;
        if (end.frame - start.frame === kept[asset].frames) pass(title, `${kept[asset].frames} frames`);
        else fail(title, `it played ${end.frame - start.frame} frames, the recording ${kept[asset].frames}`);
      };
      await back('rm_suara');
      await back('rm_orangtua');
      await click('home_button', 'utama');
      await click('start_button', 'rm_main');
      await click('category_button:laut', 'rm_laut');
      await click('mode_button:manual', 'rm_hewan_laut_manual');
      from = log.mark();
      await click('explore_item:kudalaut');
      await heard('kudalaut', 'explore', from);
      await back('rm_laut');
      from = log.mark();
      await click('mode_button:otomatis', 'rm_hewan_laut_otomatis');
      await heard('kudalaut', 'the presentation', from);
      await back('rm_laut');
      from = log.mark();
      await click('mode_button:tebak', 'rm_hewan_laut_tanya');
      const question = JSON.parse(await log.wait((l) => l.includes('"event":"sound","asset":"tanya_'), 20, 'a question', from));
      await log.wait((l) => l.includes(`"event":"sound_end","asset":"${question.asset}"`), 20, 'the question\'s end', from);
      from = log.mark();
      await click(`answer_button:${question.asset.replace('tanya_', '')}`);
      await heard('benar', 'the quiz', from);

      // A new visit finds the recordings where they were kept.
      from = log.mark();
      await page.reload({ waitUntil: 'load' });
      await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen after a reload', from);
      await click('start_button', 'rm_main');
      await click('category_button:laut', 'rm_laut');
      await click('mode_button:manual', 'rm_hewan_laut_manual');
      from = log.mark();
      await click('explore_item:kudalaut');
      await heard('kudalaut', 'explore after a reload', from);
    } catch (error) {
      fail(prefix, error.message);
    } finally {
      await browser.close();
    }
  }
}

module.exports = { voiceCases };
