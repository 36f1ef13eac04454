// The browser build in headless chromium on 127.0.0.1: time from navigation to the first frame,
// bytes transferred at a first and a second visit (gzip and plain), and frame times over a
// scripted session on the title screen and an explore screen, at full speed and with the CPU
// slowed down six times, and the time from a tap to the new screen's first frame on a walk
// through the menus on an emulated phone and tablet, with the memory that took; and a first
// visit on a slow phone network (CDP's network throttling, 1.6 Mbps and 150 ms by default, gzip
// server): when the title picture showed, when the title screen played, when every file was in
// and when the whole site was stored for offline play. Prints figures; asserts nothing.
//   node bench/web/web_bench.js --site build-web/site [--seconds 120] [--runs 5]
//                               [--parts startup,transfer,frames,changes,network]
//                               [--mbps 1.6] [--latency 150]          (the network part)
//                               [--rates 1,6] [--screens title,explore]   (the frame-time runs)
//                               [--settle 0]   (seconds at full speed before a frame-time run)
//                               [--bare DIR]   (a bare SDL2 page, bench/bare_sdl.cpp built for the
//                                               browser: its frame times beside the game's)
//                               [--change-rates 4] [--dwell 3] [--devices phone,tablet]
//                               [--compositing software|gpu]
//                               [--webgl off]  (a browser without WebGL: the page runs the game
//                                               that draws on a 2D canvas)
'use strict';
const os = require('os');
const path = require('path');
const tests = path.join(__dirname, '..', '..', 'tests', 'web');
const { launch, query } = require(path.join(tests, 'browser'));
const { serve } = require(path.join(tests, 'site_server'));

const args = { seconds: '120', runs: '5' };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!args.site) {
  console.error('web_bench: --site is missing');
  process.exit(2);
}
const seconds = Number(args.seconds);
const runs = Number(args.runs);
const settle = Number(args.settle || 0);
const parts = new Set((args.parts || 'startup,transfer,frames,changes,network').split(','));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
function quantile(sorted, q) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)] : NaN;
}
const ms = (x) => `${x.toFixed(1)} ms`;
const kb = (x) => `${(x / 1024).toFixed(1)} KiB`;

// What one page's own requests cost, from the Network domain: encodedDataLength is what came
// over the wire (headers and body, compressed as sent), zero for what a service worker answered.
async function watchNetwork(page) {
  const session = await page.createCDPSession();
  const requests = new Map();
  const total = { wire: 0, count: 0, fromWorker: 0 };
  session.on('Network.requestWillBeSent', (e) => requests.set(e.requestId, { url: e.request.url }));
  session.on('Network.responseReceived', (e) => {
    const r = requests.get(e.requestId);
    if (r) r.fromWorker = e.response.fromServiceWorker;
  });
  session.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId) || {};
    total.count += 1;
    total.wire += e.encodedDataLength;
    if (r.fromWorker) total.fromWorker += 1;
  });
  await session.send('Network.enable');
  return total;
}

// Every service worker the browser starts, with its own requests (the files it stores).
function watchWorkers(browser) {
  const total = { wire: 0, count: 0 };
  browser.on('targetcreated', async (target) => {
    if (target.type() !== 'service_worker') return;
    try {
      const session = await target.createCDPSession();
      session.on('Network.loadingFinished', (e) => {
        total.count += 1;
        total.wire += e.encodedDataLength;
      });
      await session.send('Network.enable');
    } catch {}
  });
  return total;
}

async function firstFrame(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.kenaliStats && typeof window.kenaliStats.firstFrameMs === 'number' &&
                             window.kenaliStats.firstFrameMs > 0, { timeout: 60000, polling: 20 });
  return page.evaluate(() => window.kenaliStats.firstFrameMs);
}

// When the page had each of the game's files, in ms from navigation (the resource timings).
function arrivals(page) {
  return page.evaluate(() => Object.fromEntries(performance.getEntriesByType('resource')
    .map((r) => [new URL(r.name).pathname.replace(/^\//, ''), r.responseEnd])
    .filter(([name]) => /^(kenali\.(js|wasm)|packs\/title\..*\.pack)$/.test(name))));
}

// Each request's start and end on the wire (CDP timestamps, in ms from the first request) and
// the bytes it brought, to see what shares the line with what.
function timeline(session, requests, zero) {
  session.on('Network.requestWillBeSent', (e) => {
    if (zero.at === null) zero.at = e.timestamp;
    requests.set(e.requestId, { url: e.request.url, start: e.timestamp, end: null, bytes: 0, type: e.type });
  });
  session.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (r) Object.assign(r, { end: e.timestamp, bytes: e.encodedDataLength });
  });
  // When bytes came, the page's and the worker's alike: where the line stood idle.
  session.on('Network.dataReceived', (e) => {
    if (requests.has(e.requestId)) (zero.heard = zero.heard || []).push(e.timestamp);
  });
}
// The gaps of at least 40 ms in which no byte came, from the first byte to the last.
function idleLine(zero) {
  const heard = [...(zero.heard || [])].sort((a, b) => a - b);
  const gaps = [];
  for (let i = 1; i < heard.length; i++) {
    if (heard[i] - heard[i - 1] >= 0.04) gaps.push([heard[i - 1] - zero.at, heard[i] - heard[i - 1]]);
  }
  return { first: heard[0] - zero.at, last: heard[heard.length - 1] - zero.at, gaps };
}
function printTimeline(requests, zero, playableMs) {
  const name = (url) => new URL(url).pathname.replace(/^\//, '') || 'index.html';
  const at = (t) => (t === null ? 'unfinished' : `${(t - zero.at).toFixed(2)} s`);
  const list = [...requests.values()].filter((r) => /^https?:/.test(r.url)).sort((a, b) => a.start - b.start);
  console.log('  on the wire (first run; from the first request):');
  let before = 0;
  for (const r of list) {
    if (r.end !== null && (r.end - zero.at) * 1000 <= playableMs) before += r.bytes;
    console.log(`    ${at(r.start)} to ${at(r.end)}  ${kb(r.bytes).padStart(10)}  ${name(r.url)} (${r.type}${r.worker ? ', worker' : ''})`);
  }
  console.log(`  finished by the time the title was playable: ${kb(before)}`);
  const idle = idleLine(zero);
  if (idle.gaps.length) {
    const total = idle.gaps.reduce((sum, [, length]) => sum + length, 0);
    const longest = [...idle.gaps].sort((a, b) => b[1] - a[1]).slice(0, 6)
      .map(([at, length]) => `${length.toFixed(2)} s at ${at.toFixed(2)} s`).join(', ');
    console.log(`  the line: first byte at ${idle.first.toFixed(2)} s, last at ${idle.last.toFixed(2)} s; no byte for ` +
                `${total.toFixed(2)} s between them, in ${idle.gaps.length} gaps of 40 ms or more (longest: ${longest})`);
  }
}

// The service worker has stored the site once it is active.
function workerReady(page) {
  return page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
}

// Each first visit in a browser of its own with a new profile (a disk cache as a phone has, and
// nothing stored yet); the second visit in the same browser.
async function startup(site) {
  const cold = [];
  const warm = [];
  const got = [];
  for (let i = 0; i < runs; i++) {
    const browser = await launch({ more: browserArgs });
    try {
      const page = await browser.newPage();
      cold.push(await firstFrame(page, site.url));
      got.push(await arrivals(page));
      await workerReady(page);
      await page.close();
      warm.push(await firstFrame(await browser.newPage(), site.url));
    } finally {
      await browser.close();
    }
  }
  const line = (xs) => `median ${ms(median(xs))} (${ms(Math.min(...xs))} to ${ms(Math.max(...xs))})`;
  console.log(`first frame, first visit (${runs} runs): ${line(cold)}`);
  console.log(`first frame, second visit (${runs} runs): ${line(warm)}`);
  const files = Object.keys(got[0]).sort();
  console.log(`  first visit, each file in hand (median): ${files.map((f) => `${f} ${ms(median(got.map((g) => g[f])))}`).join(', ')}`);
}

// A first visit on a slow network: each in a browser of its own with a new profile, the page's
// and the service worker's requests throttled alike. Times from the navigation's start.
async function slowNetwork(siteRoot) {
  const mbps = Number(args.mbps || 1.6);
  const latency = Number(args.latency || 150);
  const conditions = { offline: false, latency, downloadThroughput: (mbps * 1e6) / 8, uploadThroughput: (0.75 * 1e6) / 8 };
  const site = await serve(siteRoot, { gzip: true });
  console.log(`--- first visit at ${mbps} Mbps and ${latency} ms (gzip server, ${runs} runs)`);
  const rows = [];
  const requests = new Map();
  const zero = { at: null };
  for (let i = 0; i < runs; i++) {
    const browser = await launch({ more: browserArgs });
    try {
      browser.on('targetcreated', async (target) => {
        if (target.type() !== 'service_worker') return;
        try {
          const session = await target.createCDPSession();
          if (i === 0) {
            const mine = new Map();
            timeline(session, mine, zero);
            session.on('Network.loadingFinished', (e) => {
              if (mine.has(e.requestId)) requests.set(`worker ${e.requestId}`, { ...mine.get(e.requestId), worker: true });
            });
          }
          await session.send('Network.enable');
          await session.send('Network.emulateNetworkConditions', conditions);
        } catch {}
      });
      const page = await browser.newPage();
      const session = await page.createCDPSession();
      if (i === 0) timeline(session, requests, zero);
      await session.send('Network.enable');
      await session.send('Network.emulateNetworkConditions', conditions);
      const sentBefore = site.stats.sent;
      const started = Date.now();
      await page.goto(site.url, { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => window.kenaliStats && window.kenaliStats.firstFrameMs > 0,
                                 { timeout: 300000, polling: 20 });
      // Stored: a service worker active with this version's cache (an older page has no
      // kenaliLoad, and stores the site from its load event on).
      await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== undefined &&
        navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active)), { timeout: 300000, polling: 100 });
      const storedMs = Date.now() - started;
      // The page's own clock, where it keeps one: the worker took the page over.
      await page.waitForFunction(() => !window.kenaliLoad || !('storedMs' in window.kenaliLoad) ||
                                 window.kenaliLoad.storedMs !== null, { timeout: 30000, polling: 20 }).catch(() => {});
      const figures = await page.evaluate(async () => ({
        // The title picture painted: the largest picture's paint (an older page paints none
        // before the game's canvas).
        title: await new Promise((resolve) => {
          new PerformanceObserver((list) => {
            const entries = list.getEntries();
            resolve(entries.length ? entries[entries.length - 1].startTime : null);
          }).observe({ type: 'largest-contentful-paint', buffered: true });
          setTimeout(() => resolve(null), 1000);
        }),
        playable: window.kenaliStats.firstFrameMs,
        allIn: window.kenaliLoad ? window.kenaliLoad.allInMs : null,
        storedPage: window.kenaliLoad ? window.kenaliLoad.storedMs : null,
        paint: (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime || null,
      }));
      rows.push({ ...figures, stored: storedMs, bytes: site.stats.sent - sentBefore });
    } finally {
      await browser.close();
    }
  }
  await site.stop();
  const column = (key) => rows.map((r) => r[key]).filter((x) => typeof x === 'number');
  const line = (xs) => (xs.length ? `median ${(median(xs) / 1000).toFixed(2)} s (${(Math.min(...xs) / 1000).toFixed(2)} to ${(Math.max(...xs) / 1000).toFixed(2)} s)` : 'none');
  console.log(`first contentful paint: ${line(column('paint'))}`);
  console.log(`title picture shown: ${line(column('title'))}`);
  console.log(`title screen playable (the game's first frame): ${line(column('playable'))}`);
  console.log(`every file in: ${line(column('allIn'))}`);
  console.log(`site stored for offline play (the worker active; polled, from the test's clock): ${line(column('stored'))}`);
  console.log(`site stored for offline play (the worker took the page over; the page's clock): ${line(column('storedPage'))}`);
  printTimeline(requests, zero, rows[0].playable);
  const bytes = median(column('bytes'));
  console.log(`bodies the server sent: ${kb(bytes)}; at ${mbps} Mbps they need ${(bytes * 8 / (mbps * 1e6)).toFixed(2)} s`);
}

async function transfer(siteRoot, gzip) {
  const site = await serve(siteRoot, { gzip });
  const browser = await launch({ more: browserArgs });
  const workers = watchWorkers(browser);
  const context = browser.defaultBrowserContext();
  const visits = [];
  try {
    for (const visit of ['first', 'second']) {
      const sentBefore = site.stats.sent;
      const asked = site.stats.requests.length;
      const workerBefore = { ...workers };
      const page = await context.newPage();
      const net = await watchNetwork(page);
      await firstFrame(page, site.url);
      await workerReady(page);
      await sleep(1500);  // the worker's own fetches, if it stores files after taking over
      await page.close();
      visits.push({ visit, net, sent: site.stats.sent - sentBefore, requests: site.stats.requests.slice(asked),
                    worker: { wire: workers.wire - workerBefore.wire, count: workers.count - workerBefore.count } });
    }
  } finally {
    await browser.close();
    await site.stop();
  }
  const label = gzip ? 'gzip' : 'plain';
  for (const v of visits) {
    const statuses = v.requests.reduce((n, r) => ({ ...n, [r.status]: (n[r.status] || 0) + 1 }), {});
    console.log(`${label}, ${v.visit} visit: page ${kb(v.net.wire)} over the wire in ${v.net.count} requests ` +
                `(${v.net.fromWorker} answered by the service worker); service worker ${kb(v.worker.wire)} in ` +
                `${v.worker.count}; server sent ${kb(v.sent)} of bodies for ${v.requests.length} requests ` +
                `${JSON.stringify(statuses)}`);
    if (v.visit === 'first') {
      const files = {};
      for (const r of v.requests) files[r.url.split('?')[0]] = (files[r.url.split('?')[0]] || 0) + r.bytes;
      console.log(`  ${Object.entries(files).map(([f, b]) => `${f} ${kb(b)}`).join(', ')}`);
    }
  }
}

// The game's frames, the page's paints and the main loop's work over `seconds` once the screen
// is reached: each animation frame notes the game's frame counter; a game frame's time is the
// time since the animation frame in which the game last moved on.
async function frameTimes(browser, site, name, script, rate) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const params = [['seed', '1']];
  if (script) params.push(['script', script]);
  await page.goto(`${site.url}?${query(params)}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.kenaliStats && window.kenaliStats.frame >= 20, { timeout: 60000 });
  // With --settle S: S seconds at full speed first, in which the game makes the pictures and
  // sounds of the screens next to this one ahead, so that the slowed run times this screen alone.
  if (settle > 0) await sleep(settle * 1000);
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate });
  const result = await page.evaluate((seconds) => new Promise((done) => {
    const stats = () => window.kenaliStats;
    const paints = [];
    const frames = [];
    const startFrame = stats().frame;
    const startSteps = stats().stepMs.length;
    let lastFrame = startFrame;
    let lastMoved = null;
    let begin = null;
    let previous = null;
    let frameTime = 0;
    // The game's counter is read after every animation-frame callback of that refresh has run
    // (a message is handled after them), so the order of the callbacks does not matter.
    const after = new MessageChannel();
    after.port1.onmessage = () => {
      const now = frameTime;
      if (stats().frame !== lastFrame) {
        if (lastMoved !== null) frames.push(now - lastMoved);
        lastMoved = now;
        lastFrame = stats().frame;
      }
      if (now - begin < seconds * 1000) return;
      const all = stats().stepMs;
      const steps = all.length < 20000 ? all.slice(startSteps) : all.slice(-paints.length);
      done({ paints, frames, steps, gameFrames: stats().frame - startFrame, elapsed: now - begin });
    };
    const tick = (now) => {
      if (begin === null) begin = now;
      if (previous !== null) paints.push(now - previous);
      previous = now;
      frameTime = now;
      after.port2.postMessage(0);
      if (now - begin < seconds * 1000) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }), seconds);
  await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await context.close();

  const describe = (xs) => {
    const sorted = [...xs].sort((a, b) => a - b);
    const within = sorted.filter((x) => x <= 34).length / Math.max(1, sorted.length);
    return `${sorted.length} | ${(100 * within).toFixed(2)} % | ${ms(quantile(sorted, 0.5))} | ${ms(quantile(sorted, 0.99))} | ${ms(sorted[sorted.length - 1] || 0)}`;
  };
  const fps = result.gameFrames / (result.elapsed / 1000);
  console.log(`| ${name}, CPU /${rate} | game frames | ${describe(result.frames)} | ${fps.toFixed(2)} frames/s |`);
  // How far apart the game's frames came, in display refreshes (16.7 ms at 60 Hz).
  const spacing = {};
  for (const x of result.frames) spacing[Math.round(x / (1000 / 60))] = (spacing[Math.round(x / (1000 / 60))] || 0) + 1;
  histograms.push(`${name}, CPU /${rate}: game frames ${Object.entries(spacing).map(([n, c]) => `${c} after ${n}`).join(', ')} refreshes`);
  console.log(`| ${name}, CPU /${rate} | page paints | ${describe(result.paints)} | |`);
  console.log(`| ${name}, CPU /${rate} | main-loop work | ${describe(result.steps)} | |`);
}

const histograms = [];

// An explore screen with a picture tapped every two seconds, on and on, each saying its name.
function exploreScript(seconds) {
  const items = ['biola', 'drum', 'guitar_akustik', 'guitar_elektrik', 'harpa', 'keyboard', 'piano',
                 'saxophone', 'seruling', 'tamborin', 'xylophone', 'terompet'];
  const lines = ['2 tap start_button', '4 tap category_button:musik', '6 tap mode_button:manual'];
  for (let frame = 30, i = 0; frame < (seconds + 60) * 30; frame += 60, i++) {
    lines.push(`${frame} tap explore_item:${items[i % items.length]}`);
  }
  return lines.join('\n') + '\n';
}

// The devices of the screen-change walk: a phone held sideways and a 10-inch tablet, touch only.
const devices = {
  phone: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  tablet: { width: 1280, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};

// Where the buttons stand on the 1280x800 canvas (src/app/layout.h).
const spots = {
  start: [640, 500],
  category: { olahraga: [240, 195], musik: [640, 195], elektronik: [1040, 195], tubuh: [240, 525],
              laut: [640, 525], bunga: [1040, 525] },
  mode: { manual: [250, 380], otomatis: [640, 380], tebak: [1030, 380] },
};
const modeScreen = {
  olahraga: { manual: 'rm_alat_olahraga_manual', otomatis: 'rm_alat_olahraga_otomatis', tebak: 'rm_alat_olahraga_tanya' },
  musik: { manual: 'rm_musik_manual', otomatis: 'rm_musik_otomatis', tebak: 'rm_musik_tanya' },
  elektronik: { manual: 'rm_elektronik_manual', otomatis: 'rm_elektronik_otomatis', tebak: 'rm_elektronik_tanya' },
  tubuh: { manual: 'rm_tubuh_manual', otomatis: 'rm_tubuh_otomatis', tebak: 'rm_tubuh_tanya' },
  laut: { manual: 'rm_hewan_laut_manual', otomatis: 'rm_hewan_laut_otomatis', tebak: 'rm_hewan_laut_tanya' },
  bunga: { manual: 'rm_bunga_manual', otomatis: 'rm_bunga_otomatis', tebak: 'rm_bunga_tanya' },
};

// A family's walk: into three categories and two modes of each, Back up each time, and up to
// the title at the end. Each step is a tap at a canvas point or a Back, and the screen it shows.
function walk() {
  const steps = [{ tap: spots.start, to: 'rm_main' }];
  const visit = (category, modes) => {
    steps.push({ tap: spots.category[category], to: `rm_${category}` });
    for (const mode of modes) {
      steps.push({ tap: spots.mode[mode], to: modeScreen[category][mode] });
      steps.push({ back: true, to: `rm_${category}` });
    }
    steps.push({ back: true, to: 'rm_main' });
  };
  visit('musik', ['manual', 'tebak']);
  visit('laut', ['otomatis', 'manual']);
  visit('bunga', ['tebak', 'otomatis']);
  steps.push({ back: true, to: 'utama' });
  return steps;
}

// Taps and Backs through the walk on one device with the CPU slowed `rate` times, `dwell` s on
// each screen: the time from each input event to the end of the main-loop call that painted the
// new screen's first frame, the game's frame times over the walk, and the memory it took.
async function screenChanges(browser, site, deviceName, rate, dwell) {
  const device = devices[deviceName];
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(device);
  await page.goto(`${site.url}?${query([['seed', '1']])}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.kenaliStats && window.kenaliStats.frame >= 20, { timeout: 60000 });
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate });
  await page.evaluate(() => {
    const input = (e) => { window.benchInputMs = e.timeStamp; };
    for (const kind of ['pointerdown', 'touchstart', 'keydown']) window.addEventListener(kind, input, { capture: true });
    // The game's frame times, as in the frame-time runs.
    window.benchFrames = [];
    let lastFrame = window.kenaliStats.frame;
    let lastMoved = null;
    let frameTime = 0;
    const after = new MessageChannel();
    after.port1.onmessage = () => {
      if (window.kenaliStats.frame !== lastFrame) {
        if (lastMoved !== null) window.benchFrames.push(frameTime - lastMoved);
        lastMoved = frameTime;
        lastFrame = window.kenaliStats.frame;
      }
    };
    const tick = (now) => {
      frameTime = now;
      after.port2.postMessage(0);
      if (!window.benchStop) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  let mostHeap = 0;
  const sampleHeap = async () => {
    const { usedSize } = await session.send('Runtime.getHeapUsage');
    mostHeap = Math.max(mostHeap, usedSize);
  };
  const changes = [];
  await sleep(dwell * 1000);
  for (const step of walk()) {
    await sampleHeap();
    if (step.back) {
      await page.keyboard.press('Backspace');
    } else {
      const [x, y] = step.tap;
      const scale = Math.min(device.width / 1280, device.height / 800);
      await page.touchscreen.tap((device.width - 1280 * scale) / 2 + x * scale,
                                 (device.height - 800 * scale) / 2 + y * scale);
    }
    await page.waitForFunction((to) => window.kenaliStats.screen === to, { timeout: 30000, polling: 20 }, step.to);
    const ms = await page.evaluate(() => window.kenaliStats.screenShownMs - window.benchInputMs);
    changes.push({ to: step.to, ms });
    await sleep(dwell * 1000);
  }
  await sampleHeap();
  const result = await page.evaluate(() => {
    window.benchStop = true;
    return { frames: window.benchFrames, wasm: window.kenaliStats.wasmBytes, pictures: window.kenaliStats.mostPictureBytes,
             sounds: window.kenaliStats.mostSoundBytes || 0 };
  });
  await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await context.close();

  const times = changes.map((c) => c.ms).sort((a, b) => a - b);
  const frames = [...result.frames].sort((a, b) => a - b);
  const within = frames.filter((x) => x <= 34).length / Math.max(1, frames.length);
  const mb = (x) => `${(x / 1048576).toFixed(1)} MiB`;
  console.log(`| ${deviceName} ${device.width}x${device.height} x${device.deviceScaleFactor}, CPU /${rate} | ` +
              `${times.length} | ${ms(quantile(times, 0.5))} | ${ms(times[times.length - 1])} | ` +
              `${times.filter((x) => x <= 100).length} | ${(100 * within).toFixed(2)} % | ${ms(quantile(frames, 0.99))} | ` +
              `${ms(frames[frames.length - 1] || 0)} | ${mb(mostHeap)} | ${mb(result.wasm)} | ${mb(result.pictures)} | ${mb(result.sounds)} |`);
  changeLines.push(`${deviceName}, CPU /${rate}: ${changes.map((c) => `${c.to} ${c.ms.toFixed(0)}`).join(', ')} ms`);
}

const changeLines = [];

// Headless chromium composites in software by default: it reads a WebGL canvas back into memory
// at every paint, on the page's main thread, which a phone's GPU compositing does not. With
// --compositing gpu the compositor runs on SwiftShader's GPU, as on a device.
const gpuCompositing = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-gpu-compositing',
                        '--enable-gpu-rasterization', '--ignore-gpu-blocklist'];
// Every browser of the benchmark is started with these (the frame-time and screen-change runs'
// with the compositing asked for too).
const browserArgs = args.webgl === 'off' ? ['--disable-webgl'] : [];

(async () => {
  const browser = await launch({ more: [...(args.compositing === 'gpu' ? gpuCompositing : []), ...browserArgs] });
  const load = () => os.loadavg().map((x) => x.toFixed(1)).join(' ');
  console.log(`${await browser.version()}, ${os.cpus().length} cores, load average ${load()}, ` +
              `${args.compositing === 'gpu' ? 'GPU' : 'software'} compositing${args.webgl === 'off' ? ', WebGL off' : ''}`);
  try {
    if (parts.has('startup')) {
      const site = await serve(args.site, { gzip: true });
      console.log(`--- start-up (gzip server, ${site.url})`);
      await startup(site);
      await site.stop();
    }
    if (parts.has('transfer')) {
      console.log('--- bytes transferred');
      await transfer(args.site, true);
      await transfer(args.site, false);
    }
    if (parts.has('network')) await slowNetwork(args.site);
    if (parts.has('changes')) {
      const changeRates = (args['change-rates'] || '4').split(',').map(Number);
      const dwell = Number(args.dwell || 3);
      console.log(`--- screen changes, ${dwell} s on each screen (tap or Back to the new screen's first frame painted)`);
      console.log('| device, CPU | changes | median | worst | within 100 ms | frames within 34 ms | frames 99 % | worst frame | JS heap, most | wasm memory | picture textures, most | decoded sounds, most |');
      console.log('|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|');
      const served = await serve(args.site, { gzip: true });
      for (const rate of changeRates) {
        for (const name of (args.devices || 'phone,tablet').split(',')) await screenChanges(browser, served, name, rate, dwell);
      }
      await served.stop();
      for (const line of changeLines) console.log(line);
    }
    if (!parts.has('frames')) return;
    console.log(`--- frame times over ${seconds} s (share within 34 ms, median, 99 %, worst)${settle ? `, after ${settle} s at full speed` : ''}`);
    console.log('| screen | measure | count | within 34 ms | median | 99 % | worst | game speed |');
    console.log('|---|---|---:|---:|---:|---:|---:|---:|');
    const served = await serve(args.site, { gzip: true });
    const bare = args.bare ? await serve(args.bare, { gzip: true }) : null;
    const rates = (args.rates || '1,6').split(',').map(Number);
    const screens = new Set((args.screens || 'title,explore,bare').split(','));
    for (const rate of rates) {
      if (screens.has('title')) await frameTimes(browser, served, 'title', null, rate);
      if (screens.has('explore')) await frameTimes(browser, served, 'music explore', exploreScript(seconds), rate);
      if (bare && screens.has('bare')) await frameTimes(browser, bare, 'bare SDL2 page', null, rate);
    }
    await served.stop();
    if (bare) await bare.stop();
    for (const line of histograms) console.log(line);
    console.log(`load average at the end ${load()}`);
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(`web_bench: ${error.stack}`);
  process.exit(1);
});
