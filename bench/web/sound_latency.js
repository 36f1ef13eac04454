// Tap-to-sound time in the browser: real mouse presses in headless Chromium down to an explore
// screen, then on eight pictures; for each, the time from the press to the first sound sample
// at the page's audio output (the audio callback's playback time, the sample's place in its
// buffer, and the output's own latency), and how many audio callbacks came too late to play
// (gaps). The mixer buffer is the one the site was built with.
// Usage: node bench/web/sound_latency.js [SITE_DIR] [CPU_SLOWDOWN]   (scripts/build-web first;
// tests/web/setup.sh installs the driver)
'use strict';
const path = require('path');
const { spawn } = require('child_process');
const fs = require('fs');
const driver = path.join(__dirname, '..', '..', 'tests', 'web', 'node_modules', 'puppeteer-core');
const puppeteer = require(fs.existsSync(driver) ? driver : 'puppeteer-core');
const { offlineArgs } = require(path.join(__dirname, '..', '..', 'tests', 'web', 'browser'));

const site = process.argv[2] || path.join(__dirname, '..', '..', 'build-web', 'site');
const slowdown = Number(process.argv[3] || 1);
const port = 18000 + (process.pid % 1000);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Watches the audio SDL opens: each callback's output, and the context's time at each press.
function watchAudio() {
  window.audioLog = { calls: [], presses: [], late: 0, callbacks: 0 };
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const context = this;
    const node = create.apply(this, args);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', { set(h) { handler = h; }, get() { return handler; } });
    node.addEventListener('audioprocess', (event) => {
      if (handler) handler(event);
      const log = window.audioLog;
      log.callbacks++;
      if (event.playbackTime < context.currentTime) log.late++;
      const samples = event.outputBuffer.getChannelData(0);
      const first = samples.findIndex((s) => Math.abs(s) > 1e-4);
      log.calls.push({ playback: event.playbackTime, first, rate: context.sampleRate,
                       size: samples.length, out: context.outputLatency || 0 });
      if (log.calls.length > 4000) log.calls.shift();
    });
    window.watchedContext = context;
    return node;
  };
  window.addEventListener('mousedown', () => {
    if (window.watchedContext) window.audioLog.presses.push(window.watchedContext.currentTime);
  }, true);
}

function firstSoundAfterPress() {
  const log = window.audioLog;
  const press = log.presses[0];
  for (const call of log.calls) {
    if (call.first < 0) continue;
    const at = call.playback + call.first / call.rate;
    if (at >= press) return { ms: (at + call.out - press) * 1000, size: call.size, rate: call.rate };
  }
  return null;
}

(async () => {
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1',
                                   '--directory', site], { stdio: 'ignore' });
  await sleep(500);
  const browser = await puppeteer.launch({
    executablePath: process.env.KENALI_CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--window-size=1280,800', ...offlineArgs],
    defaultViewport: { width: 1280, height: 800 } });
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(watchAudio);
    await page.goto(`http://127.0.0.1:${port}/?seed=3`);
    await page.waitForFunction(() => window.kenaliStats && window.kenaliStats.frame > 5);
    if (slowdown > 1) {
      const cdp = await page.target().createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    }
    // The start button (its press unlocks sound), the sea animals, explore.
    for (const [x, y, wait] of [[640, 500, 1500], [240, 525, 1500], [250, 380, 4000]]) {
      await page.mouse.click(x, y);
      await sleep(wait);
    }
    const found = [];
    for (const [x, y] of [[160, 125], [480, 125], [800, 125], [1120, 125],
                          [160, 355], [480, 355], [800, 355], [1120, 355]]) {
      await page.evaluate(() => { window.audioLog.presses = []; });
      await page.mouse.click(x, y);
      await sleep(2500);
      found.push(await page.evaluate(firstSoundAfterPress));
    }
    const gaps = await page.evaluate(() => window.audioLog);
    const ms = found.filter(Boolean).map((f) => f.ms).sort((a, b) => a - b);
    const buffer = found.find(Boolean);
    console.log(`buffer ${buffer ? `${buffer.size} samples at ${buffer.rate} Hz` : 'unknown'}, ` +
                `CPU slowed ${slowdown}x: tap-to-sound min ${ms[0]?.toFixed(0)} ms, median ` +
                `${ms[Math.floor(ms.length / 2)]?.toFixed(0)} ms, max ${ms[ms.length - 1]?.toFixed(0)} ms ` +
                `(${ms.length} of 8 heard); late callbacks ${gaps.late} of ${gaps.callbacks}`);
  } finally {
    await browser.close();
    server.kill();
  }
})();
