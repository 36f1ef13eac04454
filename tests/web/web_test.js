// The browser build's tests: the built site, served on 127.0.0.1, in headless chromium. Each case
// prints PASS or FAIL with its reason; the last line counts them, and any failure exits 1.
//   node web_test.js --site build-web/site --kenali build/kenali --png-check build/png_check
//                    --replays tests/replays --out build-web/test [--only CASE,...]
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch, open, query, PageLog, policyViolations, openedTabs } = require('./browser');
const { serve } = require('./site_server');
const { checkManifest } = require('./manifest_check');
const { voiceCases } = require('./voice_case');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const needed of ['site', 'kenali', 'png-check', 'replays', 'out']) {
  if (!args[needed]) {
    console.error(`web_test: --${needed} is missing`);
    process.exit(2);
  }
}
const only = args.only ? new Set(args.only.split(',')) : null;
fs.mkdirSync(args.out, { recursive: true });

let passed = 0;
let failed = 0;
function pass(name, detail) {
  passed += 1;
  console.log(`PASS ${name}${detail ? `: ${detail}` : ''}`);
}
function fail(name, reason) {
  failed += 1;
  console.log(`FAIL ${name}: ${reason}`);
}
// One case: the problem its run returns, or the error it throws, fails it; none passes it.
async function check(name, run) {
  try {
    const problem = await run();
    if (problem) fail(name, problem);
    else pass(name);
  } catch (error) {
    fail(name, error.message);
  }
}

// The headless game's trace of a run, one JSON line each.
function headlessTrace(options) {
  const out = execFileSync(args.kenali, ['--headless', ...options, '--trace', '-'], { maxBuffer: 1 << 28 });
  return out.toString().split('\n').filter((line) => line !== '');
}

// Where two traces first differ, for a failure message.
function firstDifference(expected, actual) {
  for (let i = 0; i < Math.max(expected.length, actual.length); i++) {
    if (expected[i] !== actual[i]) {
      return `line ${i + 1}: headless ${expected[i] ?? '(end)'}; page ${actual[i] ?? '(end)'}`;
    }
  }
  return null;
}

// The same traces once every number is cut to 12 significant digits: tells a formatting fault
// from a game that went another way.
function differenceBeyondDigits(expected, actual) {
  const cut = (line) => line.replace(/-?\d+\.\d+(e[-+]?\d+)?/g, (n) => String(Number(Number(n).toPrecision(12))));
  return firstDifference(expected.map(cut), actual.map(cut));
}

// Runs the page until it logs `kenali: done`; resolves to the page and its log.
async function playToTheEnd(context, base, params, frames) {
  const { page, log } = await open(context, base, params);
  await log.wait((l) => l === 'kenali: done', 30 + (frames / 30) * 3, '`kenali: done`');
  return { page, log };
}

// A replay's frames, seed and options, as its header comments give them.
function replayHeader(file) {
  const text = fs.readFileSync(file, 'utf8');
  const field = (name) => (text.match(new RegExp(`^# ${name}: *(.*)$`, 'm')) || [])[1];
  return { text, frames: Number(field('frames') || 1000), seed: field('seed') || '1',
           options: (field('options') || '').split(/\s+/).filter(Boolean) };
}

// The command line options that have a query parameter of the same meaning; the switches'
// parameters take 1.
const optionParameters = { '--display': 'display', '--fail-sound': 'fail-sound', '--language': 'language' };
const switchParameters = { '--parental-lock': 'parental-lock' };

// Every replay runs in the page with the trace of the headless game, byte for byte.
async function traceCases(browser, site) {
  const files = fs.readdirSync(args.replays).filter((f) => f.endsWith('.script')).sort();
  // The walk through every screen first: it is the one the browser build must pass above all.
  files.sort((a, b) => (b === 'walk_all_screens.script') - (a === 'walk_all_screens.script'));
  // And two with options of their own: another display size, a sound that fails to start.
  const runs = files.map((file) => [file, []]);
  runs.push(['walk_all_screens.script', ['--display', '1920x1080']]);
  runs.push(['explore_names_through_back.script', ['--fail-sound', 'kudalaut']]);
  // In English: the same game with the English recordings' lengths.
  runs.push(['quiz_round.script', ['--language', 'en']]);
  await traceRuns(browser, site, runs, 'trace');
}

// Each run of [replay file, further options] in the page, against the headless game's trace.
async function traceRuns(browser, site, runs, label) {
  for (const [file, more] of runs) {
    const name = `${label} ${path.basename(file, '.script')}${more.length ? ` ${more.join(' ')}` : ''}`;
    const replay = replayHeader(path.join(args.replays, file));
    replay.options.push(...more);
    const params = [['frames', String(replay.frames)], ['seed', replay.seed], ['trace', '1'],
                    ['script', replay.text]];
    const unmatched = [];
    for (let i = 0; i < replay.options.length; i += 1) {
      const option = replay.options[i];
      if (switchParameters[option]) params.push([switchParameters[option], '1']);
      else if (optionParameters[option]) params.push([optionParameters[option], replay.options[++i]]);
      else unmatched.push(option);
    }
    if (unmatched.length) {
      console.log(`SKIP ${name}: ${unmatched.join(' ')} has no query parameter`);
      continue;
    }
    const expected = headlessTrace(['--seed', replay.seed, '--frames', String(replay.frames),
                                    ...replay.options, '--script', path.join(args.replays, file)]);
    const context = await browser.createBrowserContext();
    try {
      const { log } = await playToTheEnd(context, site.url, params, replay.frames);
      const actual = log.trace();
      fs.writeFileSync(path.join(args.out, `${name.replace(/[^\w.-]+/g, '_')}.page.jsonl`), actual.join('\n') + '\n');
      const difference = firstDifference(expected, actual);
      if (difference) {
        const beyond = differenceBeyondDigits(expected, actual);
        fail(name, `the page's trace differs from the headless one at ${difference}; ` +
             (beyond ? `and beyond the last digits at ${beyond}` : 'only in the last digits of numbers'));
      }
      else if (log.errors.length) fail(name, `the page reported errors: ${log.errors.slice(0, 3).join(' | ')}`);
      else pass(name, `${actual.length} lines equal to the headless trace`);
    } catch (error) {
      fail(name, error.message);
    } finally {
      await context.close();
    }
  }
}

// Frames photographed in the page and by the headless game; the page stops after frame F, so
// its canvas then shows frame F.
const photoScript = ['2 tap start_button', '20 tap category_button:musik', '40 tap mode_button:otomatis',
                     '100 back', '110 tap mode_button:tebak'].join('\n') + '\n';
// The limit is the mean channel difference allowed. The page's WebGL blends see-through edges
// and shadows a level or two apart from the headless photograph's software renderer (about 0.04
// on a screen without confetti). On the menus a burst of confetti is in the air, drawn as one
// list of triangles in the page and as ready-made sprites (sizes and opacities in steps) by the
// headless photograph: its pieces differ by a few pixels each (about 0.6 in all).
const photos = [[1, 'title', 0.1], [12, 'main_menu', 0.75], [30, 'music_menu', 0.75],
                [70, 'music_presentation', 0.1], [125, 'music_quiz', 0.1]];

function pngCheck(...words) {
  try {
    return { ok: true, out: execFileSync(args['png-check'], words).toString().trim() };
  } catch (error) {
    return { ok: false, out: `${error.stdout}`.trim() };
  }
}

async function screenshotCases(browser, site, label = '') {
  const scriptFile = path.join(args.out, 'photos.script');
  fs.writeFileSync(scriptFile, photoScript);
  const last = photos[photos.length - 1][0];
  const shots = photos.flatMap(([frame, name]) => ['--screenshot', `${frame}:${path.join(args.out, `${name}.headless.png`)}`]);
  execFileSync(args.kenali, ['--headless', '--seed', '7', '--frames', String(last), '--script', scriptFile, ...shots]);
  const context = await browser.createBrowserContext();
  try {
    for (const [frame, name, limit] of photos) {
      const title = `${label}screenshot ${name} (frame ${frame})`;
      const pageFile = path.join(args.out, `${label.replace(/\W+/g, '_')}${name}.page.png`);
      const headlessFile = path.join(args.out, `${name}.headless.png`);
      try {
        const { page, log } = await playToTheEnd(context, site.url,
          [['frames', String(frame)], ['seed', '7'], ['script', photoScript]], frame);
        await page.screenshot({ path: pageFile });
        await page.close();
        const size = pngCheck('size', pageFile);
        const busy = pngCheck('busy', pageFile);
        const alike = pngCheck('alike', pageFile, headlessFile, String(limit));
        if (size.out !== '1280x800') fail(title, `the page's picture is ${size.out}, not 1280x800`);
        else if (!busy.ok) fail(title, `the page's picture is blank (${busy.out})`);
        else if (!alike.ok) fail(title, `the page differs from the headless photograph: ${alike.out}`);
        else pass(title, alike.out);
      } catch (error) {
        fail(title, error.message);
      }
    }
  } finally {
    await context.close();
  }
}

// The page keeps its canvas's drawing from frame to frame and paints only the parts that
// changed. Each case plays to frame F twice: once as it comes, and once with the canvas cleared
// before every frame (setting its size clears it, as a resize does), so that every paint is a
// whole one. The two last frames must be the same, pixel for pixel (the limit is the mean
// channel difference allowed): a part left unpainted leaves its pieces' trails (10 and more).
// The title's pictures are made before its first frame, the menus' ahead, a few bands in each
// call as the clock allows, differently in each run; a picture comes out the same however it
// was cut (the sea's long light rays showed it when it did not).
const partsScenes = [[110, 'title', '', 0], [45, 'main_menu', '2 tap start_button\n', 0],
                     [75, 'music_menu', '2 tap start_button\n20 tap category_button:musik\n', 0],
                     [75, 'sea_menu', '2 tap start_button\n20 tap category_button:laut\n', 0]];

// In the page before the game starts: clears the canvas at every refresh until frame `last`.
function clearEveryFrame(last) {
  const clear = () => {
    const canvas = document.getElementById('canvas');
    const stats = window.kenaliStats;
    if (canvas && (!stats || stats.frame < last)) canvas.width = canvas.width;
    requestAnimationFrame(clear);
  };
  requestAnimationFrame(clear);
}

// canvas: the game that draws on a 2D canvas (a browser without WebGL), which puts only the
// changed parts on it.
async function partsCases(browser, site, canvas = false) {
  const context = await browser.createBrowserContext();
  try {
    for (const [frame, name, script, limit] of partsScenes) {
      const title = `${canvas ? 'without WebGL: ' : ''}painted in parts: ${name} (frame ${frame}) as painted whole`;
      try {
        const params = [['frames', String(frame)], ['seed', '7']];
        if (script) params.push(['script', script]);
        const files = {};
        let kept = null;
        for (const way of ['parts', 'whole']) {
          const page = await context.newPage();
          const log = new PageLog(page);
          await log.ready;
          if (way === 'whole') await page.evaluateOnNewDocument(clearEveryFrame, frame);
          await page.goto(`${site.url}?${query(params)}`, { waitUntil: 'load' });
          await log.wait((l) => l === 'kenali: done', 30 + (frame / 30) * 3, '`kenali: done`');
          if (way === 'parts') {
            kept = await page.evaluate((canvas) => {
              if (canvas) return !!window.Module.kenaliCanvasParts;
              const gl = document.getElementById('canvas').getContext('webgl');
              return !!gl && gl.getContextAttributes().preserveDrawingBuffer;
            }, canvas);
          }
          files[way] = path.join(args.out, `${canvas ? 'canvas_' : ''}${name}.${way}.png`);
          await page.screenshot({ path: files[way] });
          await page.close();
        }
        const busy = pngCheck('busy', files.whole);
        const same = pngCheck('alike', files.parts, files.whole, String(limit));
        if (!kept) fail(title, 'the canvas does not keep its drawing, so nothing was painted in parts');
        else if (!busy.ok) fail(title, `the whole paint is blank (${busy.out})`);
        else if (!same.ok) fail(title, `the parts differ from the whole: ${same.out}`);
        else pass(title, same.out);
      } catch (error) {
        fail(title, error.message);
      }
    }
  } finally {
    await context.close();
  }
}

// The live screen a moment after a change, as the page paints it while it plays (not the last
// frame of an ended game, which is painted with every picture at its own size): a change shows
// previews of the dear pictures it finds unmade, and each must give way to the picture at its
// size within a few seconds. On a tablet's pixels (device pixel ratio 2) the explore screen's
// pictures are dear too, and nothing on it moves once it is shown, so the page's canvas must
// come to match the headless photograph of that frame (0.03 once all are made; 0.25 with a few
// of its twelve pictures still previews), and a preview left standing, soft, does not.
const liveScript = '2 tap start_button\n20 tap category_button:musik\n40 tap mode_button:manual\n';
const liveFrame = 48;

async function liveCase(browser, site) {
  const title = `live screen: the explore screen a moment after its change, as the headless photograph`;
  const headlessFile = path.join(args.out, 'live_explore.headless.png');
  const pageFile = path.join(args.out, 'live_explore.page.png');
  const scriptFile = path.join(args.out, 'live.script');
  fs.writeFileSync(scriptFile, liveScript);
  execFileSync(args.kenali, ['--headless', '--seed', '7', '--display', '2560x1600', '--frames', String(liveFrame),
                             '--script', scriptFile, '--screenshot', `${liveFrame}:${headlessFile}`]);
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 2 });
    const log = new PageLog(page);
    await log.ready;
    await page.goto(`${site.url}?${query([['seed', '7'], ['frames', '3000'], ['script', liveScript]])}`, { waitUntil: 'load' });
    await page.waitForFunction((frame) => window.kenaliStats && window.kenaliStats.frame >= frame,
                               { timeout: 30000, polling: 20 }, liveFrame);
    let alike = null;
    let first = null;
    const until = Date.now() + 5000;
    do {
      await page.screenshot({ path: pageFile });
      alike = pngCheck('alike', pageFile, headlessFile, '0.1');
      first = first || { frame: await page.evaluate(() => window.kenaliStats.frame), out: alike.out };
      if (alike.ok) break;
      await new Promise((resolve) => setTimeout(resolve, 250));
    } while (Date.now() < until);
    const size = pngCheck('size', pageFile);
    const frame = await page.evaluate(() => window.kenaliStats.frame);
    if (size.out !== '2560x1600') fail(title, `the page's picture is ${size.out}, not 2560x1600`);
    else if (frame >= 3000) fail(title, 'the game ended before the photograph');
    else if (!alike.ok) fail(title, `still unlike the headless photograph 5 s after frame ${liveFrame}: ${alike.out}`);
    else if (log.errors.length) fail(title, `the page reported errors: ${log.errors.slice(0, 3).join(' | ')}`);
    else pass(title, `${alike.out}, at frame ${frame} (first photograph at frame ${first.frame}: ${first.out})`);
  } catch (error) {
    fail(title, error.message);
  } finally {
    await context.close();
  }
}

// Every file of the site, as paths from its root.
function siteFiles(root, under = '') {
  return fs.readdirSync(path.join(root, under), { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? siteFiles(root, path.join(under, entry.name)) : [path.join(under, entry.name)]);
}

// The files every version of the site has, and its packs of pictures and sounds.
const gameFiles = ['index.html', 'page.js', 'bands.js', 'page.css', 'load.js', 'kenali.js', 'kenali.wasm', 'manifest.webmanifest',
                   'icons/icon-192.png', 'icons/icon-512.png',
                   ...siteFiles(args.site).filter((f) => f.startsWith('packs/'))];

// What the page's caches hold: cache name -> paths stored.
function cachedFiles(page) {
  return page.evaluate(async () => {
    const held = {};
    for (const name of await caches.keys()) {
      const requests = await (await caches.open(name)).keys();
      held[name] = requests.map((r) => new URL(r.url).pathname);
    }
    return held;
  });
}

// The service worker has taken over once the page is controlled after its first visit.
async function installed(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active ? registration.active.state : 'none';
  });
}

// The two builds of the game's code: the one that draws through WebGL, and the one for a browser
// without it, which draws on a 2D canvas.
const gameCode = { webgl: ['kenali.js', 'kenali.wasm'], canvas: ['kenali_canvas.js', 'kenali_canvas.wasm'] };
const requested = (site, from = 0, to = undefined) => site.stats.requests.slice(from, to)
  .map((r) => decodeURIComponent(r.url.split('?')[0]).replace(/^\//, '') || 'index.html');

// A first visit stores the whole site (with the game's code that this browser runs, and not the
// other); with the server stopped, a reload (and a visit with other parameters) still plays the
// same game. draws: how the browser draws, 'webgl' or 'canvas' (a browser without WebGL).
async function offlineCases(browser, siteRoot, draws = 'webgl') {
  const name = draws === 'webgl' ? 'offline' : 'without WebGL: offline';
  const otherCode = draws === 'webgl' ? gameCode.canvas : gameCode.webgl;
  const site = await serve(siteRoot);
  const context = await browser.createBrowserContext();
  try {
    const { page, log: first } = await playToTheEnd(context, site.url, [['frames', '5'], ['seed', '1']], 5);
    const state = await installed(page);
    const held = await cachedFiles(page);
    const stored = new Set(Object.values(held).flat());
    const isStored = (f) => stored.has(`/${f}`) || (f === 'index.html' && stored.has('/'));
    // The game's own files, and whatever else the page loaded (the worker's script is kept by
    // the browser itself, not in a cache), but for the other game's code: the page asks for
    // the WebGL game's ahead of everything, before it knows how the browser draws.
    const loaded = requested(site);
    const needed = new Set([...gameFiles.filter((f) => !gameCode.webgl.includes(f)), ...gameCode[draws],
                            ...loaded.filter((f) => f !== 'sw.js' && !otherCode.includes(f))]);
    const missing = [...needed].filter((f) => !isStored(f));
    const others = siteFiles(siteRoot).filter((f) => !isStored(f) && !needed.has(f) && f !== 'sw.js');
    const otherStored = otherCode.filter(isStored);
    const canvasAsked = loaded.filter((f) => gameCode.canvas.includes(f));
    if (missing.length) fail(`${name}: first visit stores the site`, `not in the caches ${JSON.stringify(Object.keys(held))}: ${missing.join(', ')}`);
    else if (otherStored.length) fail(`${name}: first visit stores the site`, `the other game's code is stored too: ${otherStored.join(', ')}`);
    else if (draws === 'webgl' && canvasAsked.length) fail(`${name}: first visit stores the site`, `a browser with WebGL asked for ${canvasAsked.join(', ')}`);
    else pass(`${name}: first visit stores the site`, `worker ${state}, ${stored.size} files in ${Object.keys(held).join(', ')}` +
              (others.length ? `; not stored, the page never asked for them: ${others.join(', ')}` : ''));
    // The page hands the worker what it downloaded: no address's body is sent twice (the page
    // itself, asked for with the game's parameters, is another address than the one stored),
    // and nothing is left of the handing once the site is stored.
    const sent = {};
    for (const r of site.stats.requests) if (r.status === 200) sent[r.url] = (sent[r.url] || 0) + 1;
    const twice = Object.entries(sent).filter(([, n]) => n > 1).map(([url, n]) => `${url} ${n} times`);
    const extra = Object.keys(held).filter((cache) => Object.keys(held).length > 1 && /arriving/.test(cache));
    if (twice.length) fail(`${name}: first visit asks for each file once`, twice.join(', '));
    else if (extra.length) fail(`${name}: first visit asks for each file once`, `left behind: ${extra.join(', ')}`);
    else pass(`${name}: first visit asks for each file once`, `${Object.keys(sent).length} files, one body each`);
    // A later visit asks the server for no game code at all: the page the worker gives asks for
    // this browser's own ahead.
    const later = site.stats.requests.length;
    const again = await playToTheEnd(context, site.url, [['frames', '5'], ['seed', '1']], 5);
    await again.page.close();
    const codeAsked = requested(site, later).filter((f) => [...gameCode.webgl, ...gameCode.canvas].includes(f));
    if (codeAsked.length) fail(`${name}: a second visit takes the code from the worker`, `it asked the server for ${codeAsked.join(', ')}`);
    else pass(`${name}: a second visit takes the code from the worker`, `${requested(site, later).length} requests, none for code`);
    await site.stop();

    const script = '2 tap start_button\n4 tap category_button:laut\n6 tap mode_button:manual\n9 tap 160 125\n';
    fs.writeFileSync(path.join(args.out, 'offline.script'), script);
    const expected = headlessTrace(['--seed', '3', '--frames', '60', '--script', path.join(args.out, 'offline.script')]);
    for (const [label, params] of [['reload', null],
                                   ['other parameters', [['frames', '60'], ['seed', '3'], ['trace', '1'], ['script', script]]]]) {
      const title = `${name}: ${label} with the server stopped`;
      try {
        if (params === null) {
          const from = first.mark();
          await page.reload({ waitUntil: 'load' });
          await first.wait((l) => l === 'kenali: done', 60, '`kenali: done` after the reload', from);
          pass(title, 'the game ran its 5 frames again');
        } else {
          const { log } = await playToTheEnd(context, site.url, params, 60);
          const difference = firstDifference(expected, log.trace());
          if (difference) fail(title, `the trace differs from the headless one at ${difference}`);
          else pass(title, `${log.trace().length} trace lines equal to the headless trace`);
        }
      } catch (error) {
        fail(title, error.message);
      }
    }
  } catch (error) {
    fail(name, error.message);
  } finally {
    await context.close();
    await site.stop();
  }
}

// A first visit's worker stores the site while it downloads: with the last pack held back, the
// worker is installing once the game plays and has already kept every file that came; the held
// pack released, the site is stored and the worker takes the page over.
async function storingCase(browser, siteRoot) {
  const title = 'offline: the site is stored as its files come, and complete moments after the last';
  const site = await serve(siteRoot);
  const held = packNamed('bunga.en');
  const release = site.hold(`/${held}`);
  const context = await browser.createBrowserContext();
  const versionFiles = (page) => page.evaluate(async () => {
    const name = (await caches.keys()).find((n) => n.startsWith('kenali-') && !n.startsWith('kenali-arriving'));
    const registration = await navigator.serviceWorker.getRegistration();
    return { installing: !!(registration && registration.installing), controlled: !!navigator.serviceWorker.controller,
             caches: await caches.keys(),
             files: name ? (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)) : [] };
  });
  try {
    const { page, log } = await open(context, site.url, [['trace', '1'], ['seed', '2']]);
    await log.wait((l) => l.includes('"event":"screen","screen":"utama"'), 30, 'the title screen');
    const came = [...siteDownloads().code, ...siteDownloads().packs].map((f) => f.name).filter((n) => n !== held);
    let during = await versionFiles(page);
    for (let i = 0; i < 150 && !came.every((n) => during.files.includes(n)); i++) {
      await new Promise((resolve) => setTimeout(resolve, 200));
      during = await versionFiles(page);
    }
    const missing = came.filter((n) => !during.files.includes(n));
    release();
    const releasedAt = Date.now();
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 30000 });
    const after = await versionFiles(page);
    let problem = null;
    if (!during.installing) problem = 'no worker was installing while the last pack was held back';
    else if (missing.length) problem = `with the last pack held back, not yet kept: ${missing.join(', ')}`;
    else if (during.files.includes(held)) problem = `${held} kept before it came`;
    else if (!after.files.includes(held)) problem = `${held} not kept once it came`;
    else if (after.caches.length !== 1) problem = `caches once stored: ${after.caches.join(', ')}`;
    if (problem) fail(title, problem);
    else pass(title, `${during.files.length} files kept while ${held} was held back; stored ` +
              `${((Date.now() - releasedAt) / 1000).toFixed(1)} s after it was let go`);
  } catch (error) {
    fail(title, error.message);
  } finally {
    release();
    await context.close();
    await site.stop();
  }
}

// What a page hands the worker is checked: a damaged copy is not stored (the worker asks the
// server for that file), a good one is stored as it was handed (the server, which has lost it
// meanwhile, is not asked). A page of the site's origin hands one of each, says it has handed
// everything, and registers the worker.
async function handedCase(browser, siteRoot) {
  const title = "offline: a handed file is stored only when it matches this version's hash";
  const site = await serve(siteRoot);
  const context = await browser.createBrowserContext();
  const pack = packNamed('menus');
  try {
    const page = await context.newPage();
    await page.goto(`${site.url}version.txt`);
    site.fault(`/${pack}`, '404');
    const outcome = await page.evaluate(async (pack, bytes, names) => {
      const handed = await caches.open('kenali-arriving');
      await handed.put('kenali-arriving.list', new Response(JSON.stringify(names)));
      await handed.put('kenali.wasm', new Response('not the game', { headers: { 'Content-Type': 'application/wasm' } }));
      await handed.put(pack, new Response(Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))));
      const registration = await navigator.serviceWorker.register('sw.js');
      const worker = registration.installing;
      worker.postMessage({ kenali: 'handed' });
      const state = await new Promise((resolve) => {
        worker.addEventListener('statechange', () => ['activated', 'redundant'].includes(worker.state) && resolve(worker.state));
        setTimeout(() => resolve(`still ${worker.state} after 60 s`), 60000);
      });
      const digest = async (response) => response ? Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer())),
                                                                (b) => b.toString(16).padStart(2, '0')).join('') : 'none';
      return { state, caches: await caches.keys(), wasm: await digest(await caches.match('kenali.wasm')),
               pack: await digest(await caches.match(pack)) };
    }, pack, fs.readFileSync(path.join(siteRoot, pack)).toString('base64'),
    [...siteDownloads().code, ...siteDownloads().packs].map((file) => file.name));
    const want = Object.fromEntries([...siteDownloads().code, ...siteDownloads().packs].map((file) => [file.name, file.sha256]));
    const asked = (name) => site.stats.requests.filter((r) => r.url === `/${name}` && r.status === 200).length;
    let problem = null;
    if (outcome.state !== 'activated') problem = `the worker ended ${outcome.state}`;
    else if (outcome.wasm !== want['kenali.wasm']) problem = `kenali.wasm stored as ${outcome.wasm}`;
    else if (outcome.pack !== want[pack]) problem = `${pack} stored as ${outcome.pack}`;
    else if (asked('kenali.wasm') !== 1) problem = `kenali.wasm asked for ${asked('kenali.wasm')} times`;
    else if (site.stats.requests.some((r) => r.url === `/${pack}`)) problem = `${pack} asked for`;
    else if (outcome.caches.length !== 1) problem = `caches left: ${outcome.caches.join(', ')}`;
    if (problem) fail(title, problem);
    else pass(title, `the damaged kenali.wasm asked for, ${pack} taken as handed; ${outcome.caches[0]} alone`);
  } catch (error) {
    fail(title, error.message);
  } finally {
    await context.close();
    await site.stop();
  }
}

// A new version of the site, served where the old one was: the site is copied, visited, then
// given a new version (the token of the cache's name that sw.js holds, and a changed index.html
// whose hash sw.js is given). First the server sends the new index.html cut short: the worker
// must refuse the new version and keep the old one, whole. Then, the server mended, a later visit must find
// only the new cache, with the new page.
async function newVersionCase(browser, siteRoot) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'kenali-site-'));
  fs.cpSync(siteRoot, copy, { recursive: true });
  let site = await serve(copy);
  const context = await browser.createBrowserContext();
  const refused = 'offline: a new version with a damaged file is refused, and the stored one kept';
  const replaced = 'offline: a new version replaces the stored one once its files are whole';
  try {
    const { page } = await playToTheEnd(context, site.url, [['frames', '3']], 3);
    await installed(page);
    const before = Object.keys(await cachedFiles(page));
    const oldFiles = await cachedFiles(page);
    let worker = fs.readFileSync(path.join(copy, 'sw.js'), 'utf8');
    const token = before.flatMap((name) => [name, ...name.split(/[-_.:/]/)])
      .filter((t) => t.length >= 3 && worker.includes(t)).sort((a, b) => b.length - a.length)[0];
    if (!token) throw new Error(`sw.js holds no part of the cache's name ${JSON.stringify(before)}`);
    const sha256 = (file) => require('crypto').createHash('sha256').update(fs.readFileSync(file)).digest('hex');
    const oldPage = sha256(path.join(copy, 'index.html'));
    const marker = '<!-- the next version -->';
    fs.appendFileSync(path.join(copy, 'index.html'), `${marker}\n`);
    worker = worker.split(token).join(`${token}next`).split(oldPage).join(sha256(path.join(copy, 'index.html')));
    fs.writeFileSync(path.join(copy, 'sw.js'), worker);
    await page.close();

    const { port } = site;
    await site.stop();
    site = await serve(copy, { port });
    site.fault((name) => name === '/' || name === '/index.html', 'short');
    const later = await context.newPage();
    await later.goto(site.url, { waitUntil: 'load' });
    // The new worker's install, asked for at once (chromium may put off its own check).
    const outcome = await later.evaluate(() => new Promise((resolve) => {
      navigator.serviceWorker.getRegistration().then((registration) => {
        const watch = (w) => w && w.addEventListener('statechange', () => {
          if (w.state === 'redundant' || w.state === 'activated') resolve(w.state);
        });
        watch(registration.installing);
        registration.addEventListener('updatefound', () => watch(registration.installing));
        registration.update().catch(() => {});
        setTimeout(() => resolve('no new worker within 60 s'), 60000);
      });
    }));
    const kept = await cachedFiles(later);
    if (outcome !== 'redundant') fail(refused, `the new worker ended ${outcome}`);
    else if (JSON.stringify(kept) !== JSON.stringify(oldFiles)) fail(refused, `the caches became ${JSON.stringify(Object.keys(kept))}`);
    else pass(refused, `the install failed; ${before} kept with its ${oldFiles[before[0]].length} files`);
    await later.close();

    site.mend();
    const mended = await context.newPage();
    await mended.goto(site.url, { waitUntil: 'load' });
    // Until a cache of the new version is there and the old one has gone (a guard of 120 s).
    const asked = Date.now();
    let held = await cachedFiles(mended);
    const settled = () => Object.keys(held).some((n) => !before.includes(n)) && !before.some((n) => held[n]);
    for (let i = 0; i < 600 && !settled(); i++) {
      if (i % 25 === 0) await mended.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {}));
      await new Promise((resolve) => setTimeout(resolve, 200));
      held = await cachedFiles(mended);
    }
    const stored = await mended.evaluate(async () => {
      const found = (await caches.match('index.html', { ignoreSearch: true })) || (await caches.match('./'));
      return found ? found.text() : '';
    });
    if (JSON.stringify(Object.keys(held)) === JSON.stringify(before)) fail(replaced, `the caches stayed ${JSON.stringify(before)}`);
    else if (before.some((name) => held[name])) fail(replaced, `the old cache stayed beside the new: ${JSON.stringify(Object.keys(held))}`);
    else if (!stored.includes(marker)) fail(replaced, 'the new cache holds the old index.html');
    else pass(replaced, `${JSON.stringify(before)} became ${JSON.stringify(Object.keys(held))} ` +
              `${((Date.now() - asked) / 1000).toFixed(1)} s after the visit`);
  } catch (error) {
    fail(refused, error.message);
  } finally {
    await context.close();
    await site.stop();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// A bad parameter: one `kenali: ` line naming it, and no game. The first pair of each case is the
// refused one; the others stand beside it.
const badParameters = [
  [['frames', 'abc']], [['frames', '-1']], [['seed', 'x']], [['seed', '18446744073709551616']],
  [['display', '0x0']], [['display', 'wide']], [['script', '5 jump']], [['trace', 'yes']],
  [['frame', '10']],  // a slip for frames: a parameter the game does not know
  // Larger than the largest screens: it would take seconds a frame.
  [['display', '16384x16384']], [['display', '7681x4320']],
  // A good value after a bad one hides nothing.
  [['script', 'x'], ['frames', '10'], ['script', '3 back']],
  // Invisible characters (a right-to-left override, a zero-width space, a byte-order mark)
  // reach the line only as '?'.
  [['fra\u202Emes\u200B\uFEFF', '10']], [['frames', '1\u202E0']],
];
// What the one line may show of a name: each control or format character as '?'.
const unseen = /[\u0000-\u001F\u007F-\u009F\u00AD\u200B-\u200F\u2028-\u202E\u2060-\u206F\uFEFF]/g;

async function badParameterCases(browser, site) {
  const context = await browser.createBrowserContext();
  try {
    for (const pairs of badParameters) {
      const [parameter] = pairs[0];
      const title = `refused ${pairs.map(([name, value]) => `${name}=${value}`).join('&')}`;
      try {
        const { page, log } = await open(context, site.url, [['trace', '1'], ...pairs]);
        const said = await log.wait((l) => l.startsWith('kenali: '), 30, 'a `kenali: ` line');
        // Let the page run on for a second of animation frames: a game that started would trace.
        await page.evaluate(() => new Promise((done) => {
          let left = 60;
          const tick = () => (--left > 0 ? requestAnimationFrame(tick) : done());
          requestAnimationFrame(tick);
        }));
        const frame = await page.evaluate(() => (window.kenaliStats ? window.kenaliStats.frame : 0));
        const lines = log.diagnostics();
        if (lines.length !== 1) fail(title, `${lines.length} \`kenali: \` lines: ${lines.join(' | ')}`);
        else if (!said.includes(parameter.replace(unseen, '?'))) fail(title, `the line does not name ${parameter}: ${said}`);
        else if (new RegExp(unseen.source).test(said)) fail(title, `an invisible character reached the line: ${JSON.stringify(said)}`);
        else if (log.trace().length || frame) fail(title, `the game started anyway (frame ${frame}, ${log.trace().length} trace lines)`);
        else pass(title, said);
        await page.close();
      } catch (error) {
        fail(title, error.message);
      }
    }
  } finally {
    await context.close();
  }
}

// Back, as the keys and the browser's own back step give it: one screen up each time; on the
// title screen it quits and the page offers a new game.
async function backCases(browser, site) {
  const context = await browser.createBrowserContext();
  const steps = [
    ['a click on the start button', (page) => page.mouse.click(640, 500), 'rm_main'],
    ['a click on the music button', null, 'rm_musik'],
    ['a click on explore', null, 'rm_musik_manual'],
    ['Escape', (page) => page.keyboard.press('Escape'), 'rm_musik'],
    ['Backspace', (page) => page.keyboard.press('Backspace'), 'rm_main'],
    ["the browser's back", (page) => page.evaluate(() => history.back()), 'utama'],
    ["the browser's back on the title screen", (page) => page.evaluate(() => history.back()), 'quit'],
  ];
  try {
    const { page, log } = await open(context, site.url, [['trace', '1'], ['seed', '2']]);
    await log.wait((l) => l.includes('"event":"screen"'), 30, 'the title screen');
    let seen = log.mark();
    for (const [what, act, expect] of steps) {
      const title = `back: ${what} leads to ${expect}`;
      try {
        if (act) await act(page);
        else {
          const tapped = expect === 'rm_musik' ? 'category_button:musik' : 'mode_button:manual';
          await page.mouse.click(...(await placeOf(page, log, tapped)));
        }
        const want = expect === 'quit' ? '"event":"quit"' : `"event":"screen","screen":"${expect}"`;
        await log.wait((l) => l.startsWith('{') && l.includes(want), 20, want, seen);
        seen = log.mark();
        pass(title);
      } catch (error) {
        fail(title, `${error.message}; the trace since: ${log.lines.slice(seen).filter((l) => !l.includes('"global"')).slice(0, 4).join(' ')}`);
        return;
      }
    }
    const overlay = path.join(args.out, 'after_quit.page.png');
    // The page's pictures load when first shown; photographed once they have (or 10 s on).
    await page.waitForFunction(() => [...document.querySelectorAll('#ended img')].every((i) => i.complete),
                               { timeout: 10000 }).catch(() => {});
    await page.screenshot({ path: overlay });
    const busy = pngCheck('busy', overlay);
    if (!busy.ok) fail('back: the page after a quit shows a picture', busy.out);
    else pass('back: the page after a quit shows a picture', overlay);
    const before = log.mark();
    await page.mouse.click(640, 400);
    try {
      await log.wait((l) => l.startsWith('{"frame":1,"event":"screen","screen":"utama"'), 30,
                     'a new game after a tap on the play picture', before);
      pass('back: a tap after the quit starts a new game');
    } catch (error) {
      fail('back: a tap after the quit starts a new game', error.message);
    }
  } finally {
    await context.close();
  }
}

// A finger on the start button is a press, as a click is.
async function touchCase(browser, site) {
  const title = 'touch: a finger on the start button is one press, and leads to rm_main';
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 800, hasTouch: true, isMobile: true });
    const log = new PageLog(page);
    await log.ready;
    await page.goto(`${site.url}?trace=1&seed=2`, { waitUntil: 'load' });
    await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen');
    const from = log.mark();
    await page.touchscreen.tap(640, 500);
    await log.wait((l) => l.includes('"event":"screen","screen":"rm_main"'), 20, 'rm_main', from);
    // The browser follows a touch with mouse events of its own; they must not be a second press.
    await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
    const presses = log.lines.slice(from).filter((l) => l.includes('"event":"tap"'));
    if (presses.length !== 1) fail(title, `one finger gave ${presses.length} presses: ${presses.join(' ')}`);
    else pass(title);
  } catch (error) {
    fail(title, error.message);
  } finally {
    await context.close();
  }
}

// Under the browser's own rule that sound waits for a gesture: the page's sound output waits
// until the child's first tap, the start button, and plays from then on.
async function soundUnlockCase(site) {
  const title = 'sound: silent until the first tap, which unlocks it';
  const browser = await launch({ ownSoundPolicy: true });
  try {
    const page = await browser.newPage();
    const log = new PageLog(page);
    await log.ready;
    await page.goto(`${site.url}?trace=1&seed=2`, { waitUntil: 'load' });
    await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen');
    const state = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    const before = await state();
    const from = log.mark();
    const [x, y] = await placeOf(page, log, 'start_button');
    await page.mouse.click(x, y);
    await log.wait((l) => l.includes('"event":"screen","screen":"rm_main"'), 20, 'rm_main', from);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 })
      .catch(() => {});
    const after = await state();
    if (before !== 'suspended' || after !== 'running') {
      fail(title, `the sound output was ${before} before the tap and ${after} after it`);
    } else {
      pass(title, 'suspended before the start button, running after it');
    }
  } catch (error) {
    fail(title, error.message);
  } finally {
    await browser.close();
  }
}

// A page that cannot make its sound output plays silently, whether the browser has no Web Audio
// or its constructor throws (no sound device, sound refused by a policy): the title comes, a
// tap goes on to the main menu, one `kenali: ` line says why there is no sound, and the offline
// copy is still made.
const soundless = [
  ['no Web Audio', () => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  }],
  ['a Web Audio constructor that throws', () => {
    window.AudioContext = function AudioContext() { throw new DOMException('no sound device', 'NotSupportedError'); };
  }],
  ['only the prefixed Web Audio constructor, which throws', () => {
    delete window.AudioContext;
    window.webkitAudioContext = function webkitAudioContext() { throw new DOMException('no sound device', 'NotSupportedError'); };
  }],
];

async function soundlessCases(browser, site) {
  for (const [what, take] of soundless) {
    const title = `sound: with ${what} the game plays silently`;
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.evaluateOnNewDocument(take);
      const log = new PageLog(page);
      await log.ready;
      await page.goto(`${site.url}?trace=1&seed=2`, { waitUntil: 'load' });
      await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen');
      const from = log.mark();
      await page.mouse.click(...(await placeOf(page, log, 'start_button')));
      await log.wait((l) => l.includes('"event":"screen","screen":"rm_main"'), 20, 'rm_main', from);
      const worker = await Promise.race([installed(page), new Promise((done) => setTimeout(() => done('none within 20 s'), 20000))]);
      const uncaught = log.errors.filter((e) => e.startsWith('uncaught'));
      const said = [...log.diagnostics(), ...log.warnings].filter((l) => /sound/.test(l));
      if (uncaught.length) fail(title, uncaught.join(' | '));
      else if (said.length !== 1) fail(title, `${said.length} lines about the sound: ${said.join(' | ')}`);
      else if (worker !== 'activated' && worker !== 'activating') fail(title, `the service worker is ${worker}`);
      else pass(title, said[0]);
    } catch (error) {
      fail(title, error.message);
    } finally {
      await context.close();
    }
  }
}

// The language button's choice is kept in the page's local storage for the next visit, as the
// settings file keeps it for the desktop game; a scripted page neither reads nor writes it.
async function languageCases(browser, site) {
  const context = await browser.createBrowserContext();
  const switched = (log, from) =>
    log.wait((l) => l.includes('"event":"language"'), 20, 'a language switch', from)
      .then((l) => JSON.parse(l).value);
  const stored = (page) => page.evaluate(() => window.localStorage.getItem('kenali.language'));
  const visit = async (params) => {
    const { page, log } = await open(context, site.url, params);
    await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen');
    return { page, log };
  };
  const cases = [
    ['a tap switches to English and the page keeps it', async () => {
      const { page, log } = await visit([['trace', '1'], ['seed', '2']]);
      const from = log.mark();
      await page.mouse.click(1190, 90);
      const value = await switched(log, from);
      await log.wait((l) => l.includes('"asset":"halo"'), 20, 'the greeting', from);
      const kept = await stored(page);
      await page.close();
      if (value !== 'en') return `the switch went to '${value}'`;
      return kept === 'en' ? null : `local storage holds '${kept}'`;
    }],
    ['a scripted page starts in Indonesian and keeps nothing', async () => {
      const { page, log } = await visit([['trace', '1'], ['seed', '2'], ['frames', '5'],
                                         ['script', '2 tap language_button\n']]);
      const value = await switched(log, 0);
      const kept = await stored(page);
      await page.close();
      if (value !== 'en') return `the scripted page spoke the stored language (switched to '${value}')`;
      return kept === 'en' ? null : `the scripted page changed local storage to '${kept}'`;
    }],
    ['the next visit speaks the kept language', async () => {
      const { page, log } = await visit([['trace', '1'], ['seed', '2']]);
      const from = log.mark();
      await page.mouse.click(1190, 90);
      const value = await switched(log, from);
      await page.close();
      return value === 'id' ? null : `the visit started in the other language (switched to '${value}')`;
    }],
    ['language= wins over the kept language', async () => {
      const { page, log } = await visit([['trace', '1'], ['seed', '2'], ['language', 'en']]);
      const from = log.mark();
      await page.mouse.click(1190, 90);
      const value = await switched(log, from);
      await page.close();
      return value === 'id' ? null : `language=en was not spoken (switched to '${value}')`;
    }],
    ['a damaged entry means Indonesian, said once', async () => {
      const first = await visit([['trace', '1'], ['seed', '2']]);
      await first.page.evaluate(() => window.localStorage.setItem('kenali.language', 'klingon'));
      await first.page.close();
      const { page, log } = await visit([['trace', '1'], ['seed', '2']]);
      const from = log.mark();
      await page.mouse.click(1190, 90);
      const value = await switched(log, from);
      await page.close();
      const said = log.diagnostics().filter((l) => l.includes('language'));
      if (said.length !== 1) return `${said.length} warnings: ${said.join(' | ')}`;
      return value === 'en' ? null : `the damaged entry was not read as Indonesian (switched to '${value}')`;
    }],
  ];
  try {
    for (const [title, run] of cases) await check(`language: ${title}`, run);
  } finally {
    await context.close();
  }
}

// Where the page has put things, in CSS pixels: the canvas, the game's picture letterboxed in it
// as the game does it, the Back key and the turning phone (null when hidden).
function bandsLayout(page) {
  return page.evaluate(() => {
    const box = (element) => {
      if (element.hidden) return null;
      const r = element.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    const canvas = Module.canvas.getBoundingClientRect();
    const scale = Math.min(canvas.width / 1280, canvas.height / 800);
    const left = canvas.left + (canvas.width - 1280 * scale) / 2;
    const top = canvas.top + (canvas.height - 800 * scale) / 2;
    return {
      page: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
      canvas: { left: canvas.left, top: canvas.top, right: canvas.right, bottom: canvas.bottom },
      picture: { left, top, right: left + 1280 * scale, bottom: top + 800 * scale, scale },
      key: box(document.getElementById('back-key')),
      turn: box(document.getElementById('turn-me')),
    };
  });
}

function overlap(a, b) {
  return a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
}

function inside(a, b) {
  return a.left >= b.left - 0.5 && a.top >= b.top - 0.5 && a.right <= b.right + 0.5 && a.bottom <= b.bottom + 0.5;
}

// The page's drawn Back key and the turning phone, on emulated phones and tablets (touch,
// device pixel ratio 2): with back-key=1 the key is absent on the title screen, drawn beside the
// game's picture on the others, never over it, and a tap on it is the device's Back (traced as
// `back`, one screen up), at window shapes with bands at the sides, with none (16:10, where the
// page keeps one), with thin ones above and below, and upright; back-key=0 and the devices that
// have a Back of their own draw none, an iPhone's home-screen app does; an upright phone shows
// the phone turning above the game, which plays on; Android in full screen is held sideways.
async function bandsCases(browser, site) {
  const shapes = [['phone on its side', 844, 390], ['16:10 tablet', 1280, 800],
                  ['tablet on its side', 1180, 820], ['upright phone', 390, 844]];
  const iPhone = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 ' +
    '(KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1';
  const android = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/126.0 Mobile Safari/537.36';
  const device = async (context, { width, height, agent, homeScreen = false, params = [] }) => {
    const page = await context.newPage();
    if (agent) await page.setUserAgent(agent);
    await page.setViewport({ width, height, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    // Safari's mark of a home-screen app.
    if (homeScreen) await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'standalone', { value: true }));
    const log = new PageLog(page);
    await log.ready;
    await page.goto(`${site.url}?${query([['trace', '1'], ['seed', '2'], ...params])}`, { waitUntil: 'load' });
    await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen');
    return { page, log };
  };
  // Taps the start button (at 640, 500 of the game's picture) and waits for the main menu.
  const start = async (page, log) => {
    const { picture } = await bandsLayout(page);
    const from = log.mark();
    await page.touchscreen.tap(picture.left + 640 * picture.scale, picture.top + 500 * picture.scale);
    await log.wait((l) => l.includes('"screen":"rm_main"'), 20, 'the main menu', from);
    await new Promise((resolve) => setTimeout(resolve, 200));
  };
  const cases = [];
  for (const [shape, width, height] of shapes) {
    cases.push([`the Back key with back-key=1, ${shape} (${width}x${height})`, async (context) => {
      const { page, log } = await device(context, { width, height, params: [['back-key', '1']] });
      const onTitle = await bandsLayout(page);
      if (onTitle.key) return 'the key is shown on the title screen';
      await start(page, log);
      const layout = await bandsLayout(page);
      await page.screenshot({ path: path.join(args.out, `back_key_${width}x${height}.page.png`) });
      if (!layout.key) return 'no key on the main menu';
      if (overlap(layout.key, layout.picture)) return `the key ${JSON.stringify(layout.key)} covers the game's picture ${JSON.stringify(layout.picture)}`;
      if (!inside(layout.key, { left: 0, top: 0, right: layout.page.width, bottom: layout.page.height })) return `the key is off the page: ${JSON.stringify(layout.key)}`;
      if (layout.key.right - layout.key.left < 44) return `the key is ${layout.key.right - layout.key.left} pixels wide`;
      if (!inside(layout.picture, layout.canvas)) return "the game's picture is not within its canvas";
      const from = log.mark();
      await page.touchscreen.tap((layout.key.left + layout.key.right) / 2, (layout.key.top + layout.key.bottom) / 2);
      await log.wait((l) => l.includes('"screen":"utama"'), 20, 'the title screen after the key', from);
      const events = log.lines.slice(from).filter((l) => l.startsWith('{')).map((l) => JSON.parse(l))
        .filter((e) => ['back', 'screen', 'tap'].includes(e.event));
      const back = events.findIndex((e) => e.event === 'back');
      if (back < 0 || events[back + 1].event !== 'screen') return `the trace after the key: ${JSON.stringify(events.slice(0, 4))}`;
      if (events.some((e) => e.event === 'tap')) return "the key's tap reached the game too";
      const again = await bandsLayout(page);
      await page.close();
      return again.key ? 'the key stays over the title screen' : null;
    }]);
  }
  cases.push(['the Back key is ignored while a right or wrong answer is heard, as Back is', async (context) => {
    const script = '2 tap start_button\n4 tap category_button:musik\n6 tap mode_button:tebak\n60 tap answer_button:biola\n';
    const { page, log } = await device(context, { width: 844, height: 390, params: [['back-key', '1'], ['script', script]] });
    const from = log.mark();
    await log.wait((l) => l.includes('"object":"answer_button:biola"'), 30, 'the answer', from);
    const answered = log.mark();
    const { key } = await bandsLayout(page);
    if (!key) return 'no key on the quiz screen';
    await page.touchscreen.tap((key.left + key.right) / 2, (key.top + key.bottom) / 2);
    const said = await log.wait((l) => l.includes('"event":"ignored"') || l.includes('"screen":"rm_musik"'), 20,
                                'the key ignored', answered);
    await page.close();
    return said.includes('"input":"back"') ? null : `the key was not ignored: ${said}`;
  }]);
  cases.push(["no key with back-key=0, even in an iPhone's home-screen app; the game fills the page", async (context) => {
    const { page, log } = await device(context, { width: 844, height: 390, agent: iPhone, homeScreen: true, params: [['back-key', '0']] });
    await start(page, log);
    const layout = await bandsLayout(page);
    await page.close();
    if (layout.key) return 'a key is shown';
    return layout.canvas.left === 0 && layout.canvas.right === 844 ? null : `the canvas is ${JSON.stringify(layout.canvas)}`;
  }]);
  cases.push(["an iPhone's home-screen app draws the key by itself; its browser tab, Android and a desktop do not", async (context) => {
    const found = [];
    for (const [what, agent, homeScreen] of [['home-screen app', iPhone, true], ['Safari tab', iPhone, false],
                                             ['Android', android, false], ['desktop', null, false]]) {
      const { page, log } = await device(context, { width: 844, height: 390, agent, homeScreen });
      await start(page, log);
      found.push([what, !!(await bandsLayout(page)).key]);
      await page.close();
    }
    const wrong = found.filter(([what, shown]) => shown !== (what === 'home-screen app'));
    return wrong.length ? `shown: ${JSON.stringify(found)}` : null;
  }]);
  cases.push(['an upright phone shows the phone turning above the game, which plays on; on its side, none', async (context) => {
    const upright = await device(context, { width: 390, height: 844 });
    const layout = await bandsLayout(upright.page);
    await upright.page.screenshot({ path: path.join(args.out, 'turn_me_390x844.page.png') });
    if (!layout.turn) return 'no turning phone';
    if (!inside(layout.turn, { left: 0, top: 0, right: 390, bottom: layout.picture.top })) return `the phone ${JSON.stringify(layout.turn)} is not in the band above the game (${layout.picture.top})`;
    if (layout.turn.bottom - layout.turn.top < 100) return `the phone is ${layout.turn.bottom - layout.turn.top} pixels tall`;
    await start(upright.page, upright.log);
    await upright.page.close();
    const tablet = await device(context, { width: 820, height: 1180 });
    await tablet.page.screenshot({ path: path.join(args.out, 'turn_me_820x1180.page.png') });
    const tall = await bandsLayout(tablet.page);
    await tablet.page.close();
    if (!tall.turn || overlap(tall.turn, tall.picture)) return `on an upright tablet the phone is at ${JSON.stringify(tall.turn)}`;
    const side = await device(context, { width: 844, height: 390 });
    const wide = await bandsLayout(side.page);
    await side.page.close();
    return wide.turn ? 'a turning phone on a phone on its side' : null;
  }]);
  cases.push(['Android in full screen holds the screen sideways; a desktop in full screen does not try', async (context) => {
    const locks = [];
    for (const agent of [android, null]) {
      const { page } = await device(context, { width: 390, height: 844, agent });
      await page.evaluate(() => {
        window.kenaliLocks = [];
        screen.orientation.lock = (how) => { window.kenaliLocks.push(how); return Promise.resolve(); };
        return document.documentElement.requestFullscreen();
      });
      await page.waitForFunction(() => document.fullscreenElement, { timeout: 5000 });
      await new Promise((resolve) => setTimeout(resolve, 300));
      locks.push(await page.evaluate(() => window.kenaliLocks));
      await page.close();
    }
    const [onAndroid, onDesktop] = locks;
    const held = onAndroid.length > 0 && onAndroid.every((how) => how === 'landscape');
    return held && onDesktop.length === 0 ? null : `orientation locks asked: ${JSON.stringify(locks)}`;
  }]);
  for (const [title, run] of cases) {
    const context = await browser.createBrowserContext();
    await check(`bands: ${title}`, () => run(context));
    await context.close();
  }
}

// The grown-ups' gate: where its key of a digit is (keys 1 to 9 then 0, in two rows of five),
// and the answer to the sum it asks, from its trace line.
function gateKeyPlace(digit) {
  const i = (digit + 9) % 10;
  return [320 + 160 * (i % 5), 400 + 160 * Math.floor(i / 5)];
}
async function gateAnswer(log, from) {
  return JSON.parse(await log.wait((l) => l.includes('"event":"gate"'), 20, 'the gate', from)).answer;
}

// Store pages open in a tab under the browser's own popup rule, which lets a page open one only
// in the moment of a gesture (for a finger, when it lifts): by touch and by mouse, on an icon and
// through the parents' gate. Each press lasts a few frames, as a child's does, so the game
// decides while the finger is still down: the tab must come at the release, and not before.
// Every request for an https address is answered here, which records the tab's address; no
// host name resolves but to this machine. No page.evaluate near a press: puppeteer runs it as a
// gesture, which would let the page open a tab at any time for a few seconds.
async function storeTabCases(site) {
  const browser = await launch({ ownPopupRule: true });
  const asked = [];
  const storePages = () => asked.filter((address) => address.includes('/store/apps/details'));
  const session = await browser.target().createCDPSession();
  await session.send('Fetch.enable', { patterns: [{ urlPattern: 'https://*' }] });
  session.on('Fetch.requestPaused', (event) => {
    asked.push(event.request.url);
    session.send('Fetch.fulfillRequest', {
      requestId: event.requestId, responseCode: 200,
      responseHeaders: [{ name: 'Content-Type', value: 'text/html' }],
      body: Buffer.from('<!doctype html><title>store</title>').toString('base64'),
    }).catch(() => {});
  });
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const hand = (page, how) => ({
    down: async ([x, y]) => {
      if (how === 'touch') return page.touchscreen.touchStart(x, y);
      await page.mouse.move(x, y);
      return page.mouse.down();
    },
    up: () => (how === 'touch' ? page.touchscreen.touchEnd() : page.mouse.up()),
  });
  const store = 'https://play.google.com/store/apps/details?id=com.quenvari.pebblerun';
  const icon = [110, 560];  // promo_button:1
  try {
    for (const how of ['touch', 'mouse']) {
      for (const lock of [false, true]) {
        const title = `store: ${how === 'touch' ? 'a finger' : 'the mouse'} ${lock ? 'through the gate' : 'on an icon'} ` +
          'opens the store page in a tab at the release';
        const context = await browser.createBrowserContext();
        try {
          const page = await context.newPage();
          if (how === 'touch') await page.setViewport({ width: 1280, height: 800, hasTouch: true, isMobile: true });
          const log = new PageLog(page);
          await log.ready;
          await page.goto(`${site.url}?trace=1&seed=2&parental-lock=${lock ? 1 : 0}`, { waitUntil: 'load' });
          await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen');
          const finger = hand(page, how);
          const tap = async (place) => {
            await finger.down(place);
            await pause(150);
            await finger.up();
            await pause(100);
          };
          let last = icon;
          if (lock) {
            const from = log.mark();
            await tap(icon);
            const answer = String(await gateAnswer(log, from));
            for (const digit of answer.slice(0, -1)) await tap(gateKeyPlace(Number(digit)));
            last = gateKeyPlace(Number(answer.slice(-1)));
          }
          const from = log.mark();
          const before = storePages().length;
          await finger.down(last);
          const url = JSON.parse(await log.wait((l) => l.includes('"event":"url"'), 20, 'the store page', from));
          await pause(300);
          const early = storePages().slice(before);
          await finger.up();
          for (let i = 0; i < 50 && storePages().length === before; i++) await pause(100);
          await pause(300);
          const opened = storePages().slice(before);
          if (url.address !== store) fail(title, `the game opened ${url.address}`);
          else if (early.length) fail(title, `the tab came before the release: ${early.join(' ')}`);
          else if (opened.length !== 1) fail(title, `${opened.length} tabs: ${opened.join(' ')}`);
          else if (opened[0] !== store) fail(title, `the tab asked for ${opened[0]}`);
          else pass(title, opened[0]);
        } catch (error) {
          fail(title, error.message);
        } finally {
          await context.close();
        }
      }
    }
  } finally {
    await browser.close();
  }
}

// The parents' corner in the page, clicked as a parent would: the gate's sum answered on its
// keys, then the lock switch and the English flag; the next visit has both in force, and a store
// icon then opens a tab only on the gate's right answer. The browser resolves no host but this
// machine's (as every browser of the tests), so the store's tab reaches nothing.
async function parentsCases(site) {
  const browser = await launch();
  const context = await browser.createBrowserContext();
  const tabs = [];
  // Tabs only: the site's service worker is a target too, registered once every pack is in.
  context.on('targetcreated', (target) => target.type() === 'page' && tabs.push(target));
  const clickAt = (page, [x, y]) => page.mouse.click(x, y);
  const type = async (page, digits) => {
    for (const digit of digits) await clickAt(page, gateKeyPlace(Number(digit)));
  };
  const stored = (page, key) => page.evaluate((k) => window.localStorage.getItem(k), key);
  const visit = async () => {
    const { page, log } = await open(context, site.url, [['trace', '1']]);
    await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen');
    return { page, log };
  };
  const cases = [
    ['the gate opens the corner, whose lock and language the page keeps', async () => {
      const { page, log } = await visit();
      let from = log.mark();
      await clickAt(page, [90, 90]);
      const answer = String(await gateAnswer(log, from));
      await type(page, answer);
      await log.wait((l) => l.includes('"screen":"rm_orangtua"'), 20, 'the corner', from);
      from = log.mark();
      await clickAt(page, [790, 300]);
      await log.wait((l) => l.includes('"event":"parental_lock","value":true'), 20, 'the lock on', from);
      await clickAt(page, [450, 300]);
      await log.wait((l) => l.includes('"event":"language","value":"en"'), 20, 'English', from);
      const lock = await stored(page, 'kenali.parental-lock');
      const language = await stored(page, 'kenali.language');
      await page.close();
      if (lock !== '1') return `local storage holds the lock as '${lock}'`;
      return language === 'en' ? null : `local storage holds the language as '${language}'`;
    }],
    ['the next visit has the lock: a wrong answer opens no tab, the right one the store page', async () => {
      const { page, log } = await visit();
      const before = tabs.length;
      let from = log.mark();
      await clickAt(page, [110, 560]);
      const answer = String(await gateAnswer(log, from));
      from = log.mark();
      await type(page, String((Number(answer[0]) + 1) % 10));
      await log.wait((l) => l.includes('"screen":"utama"'), 20, 'the title again', from);
      await new Promise((resolve) => setTimeout(resolve, 500));
      if (tabs.length !== before) return `a wrong answer opened ${tabs.slice(before).map((t) => t.url()).join(' ')}`;
      if (log.trace().some((l) => l.includes('"event":"url"'))) return 'a wrong answer traced a url';
      from = log.mark();
      await clickAt(page, [1170, 560]);
      const right = String(await gateAnswer(log, from));
      await type(page, right);
      const url = JSON.parse(await log.wait((l) => l.includes('"event":"url"'), 20, 'the store page', from));
      for (let i = 0; i < 50 && tabs.length === before; i++) await new Promise((r) => setTimeout(r, 100));
      const opened = tabs.slice(before).map((t) => t.url());
      await page.close();
      const store = 'https://play.google.com/store/apps/details?id=com.quenvari.harbourtide';
      if (url.address !== store) return `the trace opened ${url.address}`;
      return opened.length === 1 ? null : `${opened.length} tabs opened: ${opened.join(' ')}`;
    }],
    ['parental-lock=0 wins over the kept lock', async () => {
      const { page, log } = await open(context, site.url, [['trace', '1'], ['parental-lock', '0']]);
      await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen');
      const from = log.mark();
      await clickAt(page, [250, 560]);
      const url = JSON.parse(await log.wait((l) => l.includes('"event":"url"'), 20, 'the store page', from));
      const gate = log.trace().some((l) => l.includes('"screen":"rm_gerbang"'));
      const lock = await stored(page, 'kenali.parental-lock');
      await page.close();
      if (gate) return 'the icon opened the gate';
      if (!url.address.endsWith('kitebridge')) return `the icon opened ${url.address}`;
      return lock === '1' ? null : `the visit changed the kept lock to '${lock}'`;
    }],
  ];
  try {
    for (const [title, run] of cases) await check(`parents: ${title}`, run);
  } finally {
    await context.close();
    await browser.close();
  }
}

// Where to click for an object: the trace of a headless tap on it gives its centre in canvas
// pixels, which at a 1280x800 page are page pixels.
const places = new Map();
async function placeOf(page, log, object) {
  if (!places.has(object)) {
    const script = path.join(args.out, 'place.script');
    const before = object.startsWith('mode_button') ? '2 tap start_button\n4 tap category_button:musik\n6'
      : object.startsWith('promo_button') ? '2' : '2 tap start_button\n4';
    fs.writeFileSync(script, `${before} tap ${object}\n`);
    const tap = headlessTrace(['--seed', '2', '--frames', '8', '--script', script])
      .map((l) => JSON.parse(l)).find((e) => e.event === 'tap' && e.object === object);
    places.set(object, [tap.x, tap.y]);
  }
  return places.get(object);
}

// In the browser's own profile: chromium does not install apps from a private window.
async function manifestCases(browser, site) {
  const page = await browser.defaultBrowserContext().newPage();
  try {
    await page.goto(site.url, { waitUntil: 'load' });
    for (const [title, problem] of await checkManifest(page, site.url)) {
      if (problem) fail(`manifest: ${title}`, problem);
      else pass(`manifest: ${title}`);
    }
    // A maskable icon fills its square, and its art (drawn in dark outlines on a light
    // background) is within the middle circle that every launcher's shape keeps.
    const manifest = JSON.parse(fs.readFileSync(path.join(args.site, 'manifest.webmanifest'), 'utf8'));
    for (const icon of manifest.icons.filter((i) => (i.purpose || '').split(/\s+/).includes('maskable'))) {
      const title = `manifest: maskable ${icon.src} is opaque, its art within the safe zone`;
      const zone = pngCheck('safe-zone', path.join(args.site, icon.src), '400');
      if (zone.ok) pass(title, zone.out);
      else fail(title, zone.out);
    }
  } catch (error) {
    fail('manifest', error.message);
  } finally {
    await page.close();
  }
}

// The page's Content-Security-Policy: the one its meta tag gives, in force (a script the test
// slips in is refused, and reported as every breach in the run is), and no page of the run
// breached it (checked at the end, after every case).
const pagePolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "object-src 'none'; base-uri 'none'; frame-ancestors 'none'";

async function policyCases(browser, site) {
  const context = await browser.createBrowserContext();
  try {
    const { page, log } = await open(context, site.url, [['trace', '1'], ['seed', '2']]);
    await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen');
    const given = await page.evaluate(() => {
      const meta = document.querySelector('meta[http-equiv="Content-Security-Policy"]');
      return meta ? meta.content : null;
    });
    if (given === pagePolicy) pass('policy: the page gives the policy in its meta tag');
    else fail('policy: the page gives the policy in its meta tag', `it gives ${JSON.stringify(given)}`);

    const before = policyViolations.length;
    const ran = await page.evaluate(() => new Promise((done) => {
      const script = document.createElement('script');
      script.textContent = 'window.kenaliSlippedIn = true;';
      document.body.appendChild(script);
      const box = document.createElement('div');
      box.setAttribute('style', 'color: red');
      document.body.appendChild(box);
      setTimeout(() => done(window.kenaliSlippedIn === true || box.style.color === 'red'), 500);
    }));
    const caught = policyViolations.splice(before);
    const title = 'policy: an inline script and style slipped in are refused and reported';
    if (ran) fail(title, 'the slipped-in script or style took effect');
    else if (!caught.some((v) => /script-src/.test(v)) || !caught.some((v) => /style-src/.test(v))) {
      fail(title, `the reports were ${JSON.stringify(caught)}`);
    } else pass(title, `${caught.length} reports`);
    await page.close();
  } catch (error) {
    fail('policy', error.message);
  } finally {
    await context.close();
  }
}

// Nothing outside this machine is reached: any host name (localhost too) and any address but
// 127.0.0.1 resolves to nothing; a store icon opens a tab at the address of the trace's url
// event, which is recorded and loads nothing.
async function outsideCases(browser, site) {
  const context = await browser.createBrowserContext();
  try {
    const probe = await context.newPage();
    const { port } = new URL(site.url);
    for (const address of [`http://localhost:${port}/`, 'http://192.0.2.1/', 'https://play.google.com/']) {
      const title = `outside: ${address} is not reached`;
      const error = await probe.goto(address, { timeout: 15000 }).then(() => null, (e) => e.message);
      if (error && error.includes('ERR_NAME_NOT_RESOLVED')) pass(title, error.split(' at ')[0]);
      else fail(title, error || 'it loaded');
    }
    // (Closed from an error page, the tab may never answer.)
    await probe.goto('about:blank');
    await probe.close();

    const title = "outside: a store icon's tab is recorded and loads nothing";
    try {
      const { page, log } = await open(context, site.url, [['trace', '1'], ['seed', '2']]);
      await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen');
      const from = log.mark();
      const recorded = openedTabs.length;
      const tabOpened = new Promise((done) => context.once('targetcreated', done));
      await page.mouse.click(...(await placeOf(page, log, 'promo_button:1')));
      const { address } = JSON.parse(await log.wait((l) => l.includes('"event":"url"'), 20, 'a url event', from));
      const tab = await Promise.race([tabOpened.then((t) => t.page()),
                                      new Promise((_, no) => setTimeout(() => no(new Error('no tab opened within 10 s')), 10000))]);
      for (let i = 0; i < 100 && !openedTabs.slice(recorded).includes(address); i++) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      await tab.waitForFunction(() => document.readyState === 'complete', { timeout: 10000 }).catch(() => {});
      const shown = await tab.evaluate(() => location.href);
      if (!openedTabs.slice(recorded).includes(address)) fail(title, `recorded ${JSON.stringify(openedTabs.slice(recorded))}, not ${address}`);
      else if (!shown.startsWith('chrome-error:')) fail(title, `the tab shows ${shown}`);
      else pass(title, `${address}, not resolved`);
    } catch (error) {
      fail(title, error.message);
    }
  } finally {
    await context.close();
  }
}

// The downloads as load.js lists them: the code files and the packs, each with its name.
function siteDownloads(root = args.site) {
  // (load.js is shortened: the list is the JSON that starts with "code" and ends at a "]}".)
  const text = fs.readFileSync(path.join(root, 'load.js'), 'utf8');
  const start = text.indexOf('{"code":');
  for (let end = text.indexOf(']}', start); end >= 0; end = text.indexOf(']}', end + 1)) {
    try {
      return JSON.parse(text.slice(start, end + 2));
    } catch {}
  }
  throw new Error('load.js lists no downloads');
}
const packNamed = (pack) => siteDownloads().packs.find((p) => p.pack === pack).name;

// A phone and a tablet, held sideways; set on a page that runs already, their screen sizes
// without the touch emulation (puppeteer reloads a page to change that).
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const tablet = { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const sizeOf = ({ width, height, deviceScaleFactor }) => ({ width, height, deviceScaleFactor });

// The page's own pictures in view: the loading title with its ring, the failure picture.
const shown = (page, selector) => page.evaluate((s) => {
  const element = document.querySelector(s);
  return !!element && getComputedStyle(element).display !== 'none';
}, selector);

async function photograph(page, name, viewport) {
  const file = path.join(args.out, `${name}.page.png`);
  if (viewport) await page.setViewport(viewport);
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.screenshot({ path: file });
  const busy = pngCheck('busy', file);
  if (!busy.ok) throw new Error(`${file} is blank (${busy.out})`);
  return file;
}

// Before the game's code has come: the title picture, all of it loaded, with the ring partly lit
// by what has come, and no game; once the code comes, the game's own title in its place.
async function loadingCase(browser) {
  const title = "downloads: the title picture and its ring before the game's files have come";
  const site = await serve(args.site);
  const release = site.hold('/kenali.wasm');
  const context = await browser.createBrowserContext();
  try {
    const photos = [];
    let last = null;
    for (const [label, viewport] of [['phone', phone], ['tablet', tablet]]) {
      const page = await context.newPage();
      await page.setViewport(viewport);
      const log = new PageLog(page);
      await page.goto(`${site.url}?trace=1&seed=2`, { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => window.kenaliLoad && window.kenaliLoad.titleShownMs !== null &&
                                 document.querySelectorAll('#loading .bead.lit').length > 0, { timeout: 20000 });
      const state = await page.evaluate(() => ({
        pictures: Array.from(document.querySelectorAll('#loading img.title'), (img) => img.complete && img.naturalWidth > 0),
        lit: document.querySelectorAll('#loading .bead.lit').length,
        beads: document.querySelectorAll('#loading .bead').length,
        canvasCovered: (() => {
          const loading = document.getElementById('loading');
          const box = loading.getBoundingClientRect();
          // The canvas, above it, is as the page made it (the game has not even sized it), so
          // the title picture shows through.
          return getComputedStyle(loading).display !== 'none' && box.width >= innerWidth && box.height >= innerHeight &&
            Module.canvas.width === 300 && Module.canvas.height === 150;
        })(),
      }));
      if (!state.pictures.every(Boolean) || state.pictures.length !== 3) throw new Error(`the title's pictures did not all load: ${JSON.stringify(state.pictures)}`);
      if (state.lit >= state.beads) throw new Error(`all ${state.beads} beads lit with the game's code held back`);
      if (!state.canvasCovered) throw new Error('the canvas is not behind the title picture');
      if (log.trace().length) throw new Error(`the game started without its code: ${log.trace()[0]}`);
      photos.push(await photograph(page, `loading_${label}`));
      last = { page, log, lit: state.lit, beads: state.beads };
    }
    release();
    await last.log.wait((l) => l.includes('"event":"screen","screen":"utama"'), 30, 'the title screen once the code came');
    await last.page.waitForFunction(() => !document.getElementById('loading').classList.contains('shown'), { timeout: 10000 });
    pass(title, `${last.lit} of ${last.beads} beads lit; then the game; ${photos.join(', ')}`);
  } catch (error) {
    fail(title, error.message);
  } finally {
    release();
    await context.close();
    await site.stop();
  }
}

// With every category's pack held back, the title plays; a tap on a category waits under its
// ring, and the category opens once its files come.
async function categoryWaitCase(browser) {
  const site = await serve(args.site);
  const release = site.hold((name) => name.startsWith('/packs/') && !name.startsWith('/packs/title.'));
  const context = await browser.createBrowserContext();
  const steps = [];
  try {
    const { page, log } = await open(context, site.url, [['trace', '1'], ['seed', '2']]);
    await log.wait((l) => l.includes('"event":"screen","screen":"utama"'), 30, 'the title screen');
    let from = log.mark();
    await page.mouse.click(...(await placeOf(page, log, 'start_button')));
    await log.wait((l) => l.includes('"event":"screen","screen":"rm_main"'), 20, 'rm_main', from);
    const shareBefore = await page.evaluate(() => Module.kenaliFiles.share('musik', 'id'));
    if (shareBefore >= 1) throw new Error('the music pack is in although it is held back');
    steps.push(['downloads: the title plays before the categories\' packs have come', null]);
    from = log.mark();
    await page.mouse.click(...(await placeOf(page, log, 'category_button:musik')));
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const early = log.lines.slice(from).filter((l) => l.includes('"event":"screen"') || l.includes('"event":"tap"'));
    const ring = await photograph(page, 'category_wait');
    const phoneRing = await photograph(page, 'category_wait_phone', sizeOf(phone));
    await page.setViewport({ width: 1280, height: 800 });
    release();
    const opened = await log.wait((l) => l.includes('"event":"screen","screen":"rm_musik"'), 30, 'rm_musik once its pack came', from);
    const tap = log.lines.slice(from).find((l) => l.includes('"event":"tap"'));
    const problem = early.length ? `the game saw the press before the pack came: ${early[0]}`
      : !tap || !tap.includes('category_button:musik') ? `the press reached the game as ${tap}` : null;
    steps.push(["downloads: a category tapped while its files are coming waits under its ring, then opens", problem,
                `opened at frame ${JSON.parse(opened).frame}; ${ring}, ${phoneRing}`]);
  } catch (error) {
    steps.push(['downloads: a category tapped while its files are coming', error.message]);
  } finally {
    release();
    await context.close();
    await site.stop();
  }
  for (const [title, problem, detail] of steps) {
    if (problem) fail(title, problem);
    else pass(title, detail);
  }
}

// Each way a download goes wrong: the failure picture, one line naming the file, no game; then
// with the server mended, a tap on the picture and the game plays.
async function faultCases(browser) {
  const wasm = '/kenali.wasm';
  const titlePack = `/${packNamed('title')}`;
  const musicPack = `/${packNamed('musik.id')}`;
  const faults = [
    ['404', wasm], ['500', '/kenali.js'], ['abort', wasm], ['short', titlePack], ['page', wasm],
    ['stall', titlePack], ['500', musicPack],
  ];
  const site = await serve(args.site);
  let photographed = false;
  for (const [kind, file] of faults) {
    const title = `downloads: ${kind} for ${file} shows the failure picture and one line, then a tap retries`;
    const context = await browser.createBrowserContext();
    site.fault(file, kind);
    try {
      const { page, log } = await open(context, site.url, [['trace', '1'], ['seed', '2']]);
      const inCategory = file === musicPack;
      if (inCategory) {
        await log.wait((l) => l.includes('"event":"screen","screen":"utama"'), 30, 'the title screen');
        await page.mouse.click(...(await placeOf(page, log, 'start_button')));
        await log.wait((l) => l.includes('"screen":"rm_main"'), 20, 'rm_main');
        await page.mouse.click(...(await placeOf(page, log, 'category_button:musik')));
      }
      const said = await log.wait((l) => l.startsWith('kenali: cannot download'), kind === 'stall' ? 40 : 20,
                                  'a line about the download');
      await page.waitForFunction(() => document.getElementById('failed').classList.contains('shown'), { timeout: 5000 });
      await new Promise((resolve) => setTimeout(resolve, 500));
      const lines = log.diagnostics();
      const started = log.trace().filter((l) => l.includes('"event":"screen"'));
      let problem = null;
      if (lines.length !== 1) problem = `${lines.length} lines: ${lines.join(' | ')}`;
      else if (!said.includes(file.slice(1))) problem = `the line does not name ${file}: ${said}`;
      else if (!inCategory && started.length) problem = `the game started: ${started[0]}`;
      else if (inCategory && started.some((l) => l.includes('rm_musik'))) problem = 'the category opened without its files';
      if (!photographed) {
        await photograph(page, 'failed_phone', sizeOf(phone));
        await photograph(page, 'failed_tablet', sizeOf(tablet));
        await page.setViewport({ width: 1280, height: 800 });
        photographed = true;
      }
      site.mend();
      const from = log.mark();
      await page.click('#failed');
      const wanted = inCategory ? '"screen":"rm_musik"' : '"screen":"utama"';
      await log.wait((l) => l.includes(wanted), 40, `${wanted} after the retry`, from);
      if (problem) fail(title, problem);
      else pass(title, said);
    } catch (error) {
      fail(title, error.message);
    } finally {
      site.mend();
      await context.close();
    }
  }
  await site.stop();
}

// In the page before anything runs: the browser cannot draw on a 2D canvas (a GPU-less canvas
// refused too), until the test leaves word in the tab.
function noCanvas2d() {
  if (sessionStorage.getItem('kenali-test.mended')) return;
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return kind === '2d' ? null : get.call(this, kind, ...rest);
  };
}
// The browser has WebGL, but the game's own canvas cannot have it (the page's check can).
function noWebglOnTheGamesCanvas() {
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return this.id === 'canvas' && /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
  };
}

// A game that cannot draw: the failure picture, one `kenali: ` line and no game; a tap (with
// the fault mended, where the browser can be) loads the page again and the title plays in the
// canvas game.
async function cannotDrawCase(browser, site, title, fault, photo) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const log = new PageLog(page);
    await log.ready;
    await page.evaluateOnNewDocument(fault);
    const from = site.stats.requests.length;
    await page.goto(`${site.url}?trace=1&seed=2`, { waitUntil: 'load' });
    await page.waitForFunction(() => document.getElementById('failed').classList.contains('shown'), { timeout: 30000 });
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const lines = [...log.diagnostics(), ...log.warnings];
    const started = log.trace().filter((l) => l.includes('"event":"screen"'));
    if (photo) await photograph(page, photo);
    let problem = null;
    if (lines.length !== 1) problem = `${lines.length} lines: ${lines.join(' | ')}`;
    else if (started.length) problem = `the game started: ${started[0]}`;
    else if (!await shown(page, '#failed')) problem = 'the failure picture is not in view';
    const mark = site.stats.requests.length;
    await page.evaluate(() => sessionStorage.setItem('kenali-test.mended', '1'));
    const at = log.mark();
    await page.click('#failed');
    await log.wait((l) => l.includes('"screen":"utama"'), 40, 'the title screen after the tap', at);
    const code = requested(site, mark).filter((f) => [...gameCode.webgl, ...gameCode.canvas].includes(f));
    if (!problem && !code.includes('kenali_canvas.wasm')) problem = `the tap's game was not the canvas one: ${code.join(', ')}`;
    if (problem) fail(title, problem);
    else pass(title, `${lines[0]}; then ${code.join(', ')} and the title` +
              ` (asked for ${requested(site, from, mark).filter((f) => f.startsWith('kenali')).join(', ')} first)`);
  } catch (error) {
    fail(title, error.message);
  } finally {
    await context.close();
  }
}

// A browser without WebGL (switched off here, as a setting, a policy or a graphics chip that the
// browser refuses would): the page runs the game that draws on a 2D canvas, with the headless
// game's trace and pictures, and stores that game for offline play. A WebGL game that cannot
// draw after all, and a browser that can draw neither way, show the failure picture.
// On a phone at x3 the canvas game draws at the page's own pixels: SDL's browser driver would
// size the canvas at the device's pixels but put the game's in its top-left corner.
async function phoneCase(browser, site) {
  const title = 'without WebGL: on a phone at x3 the game fills its canvas';
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(phone);
    const log = new PageLog(page);
    await log.ready;
    await page.goto(`${site.url}?trace=1&seed=2`, { waitUntil: 'load' });
    await log.wait((l) => l.includes('"screen":"utama"'), 30, 'the title screen');
    await new Promise((resolve) => setTimeout(resolve, 500));
    const canvas = await page.evaluate(() => {
      const box = Module.canvas.getBoundingClientRect();
      return { width: Module.canvas.width, height: Module.canvas.height, css: [Math.round(box.width), Math.round(box.height)] };
    });
    const file = await photograph(page, 'canvas_phone');
    if (canvas.width !== canvas.css[0] || canvas.height !== canvas.css[1]) {
      fail(title, `the canvas has ${canvas.width}x${canvas.height} pixels for ${canvas.css.join('x')} of the page's`);
    } else pass(title, `${canvas.width}x${canvas.height}; ${file}`);
  } catch (error) {
    fail(title, error.message);
  } finally {
    await context.close();
  }
}

// A server of their own, so that the run can tell that no browser with WebGL asked for the
// canvas game's code.
async function withoutWebglCases(browser) {
  const bare = await launch({ more: ['--disable-webgl'] });
  const site = await serve(args.site);
  try {
    const probe = await bare.newPage();
    const webgl = await probe.evaluate(() => !!document.createElement('canvas').getContext('webgl'));
    await probe.close();
    if (webgl) {
      fail('without WebGL', 'the browser still has WebGL with --disable-webgl');
      return;
    }
    const from = site.stats.requests.length;
    await traceRuns(bare, site, [['walk_all_screens.script', []], ['walk_all_screens.script', ['--display', '1920x1080']]],
                    'without WebGL: trace');
    const code = [...new Set(requested(site, from))].filter((f) => [...gameCode.webgl, ...gameCode.canvas].includes(f));
    const title = 'without WebGL: the page runs the canvas game';
    if (!gameCode.canvas.every((f) => code.includes(f)) || code.includes('kenali.js')) fail(title, `the code asked for: ${code.join(', ')}`);
    else pass(title, `asked for ${code.join(', ')} (kenali.wasm only where the page asks for it ahead)`);
    await phoneCase(bare, site);
    await screenshotCases(bare, site, 'without WebGL: ');
    await partsCases(bare, site, true);
    await offlineCases(bare, args.site, 'canvas');
    await cannotDrawCase(bare, site, 'without WebGL or a 2D canvas: the failure picture and one line, then a tap retries',
                         noCanvas2d, 'cannot_draw');
    await cannotDrawCase(browser, site, "a WebGL game that cannot draw on its canvas: the failure picture, one line, and a tap starts the canvas game",
                         noWebglOnTheGamesCanvas);
  } finally {
    await bare.close();
    await site.stop();
  }
}

// Each case serves the site itself where it must stop the server or change the files.
const cases = {
  trace: traceCases,
  screenshot: async (browser, site) => {
    await screenshotCases(browser, site);
    await partsCases(browser, site);
    await liveCase(browser, site);
  },
  offline: async (browser) => {
    await offlineCases(browser, args.site);
    await storingCase(browser, args.site);
    await handedCase(browser, args.site);
    await newVersionCase(browser, args.site);
  },
  nowebgl: withoutWebglCases,
  refused: badParameterCases,
  back: async (browser, site) => {
    await backCases(browser, site);
    await touchCase(browser, site);
  },
  sound: async (browser, site) => {
    await soundUnlockCase(site);
    await soundlessCases(browser, site);
  },
  manifest: manifestCases,
  language: languageCases,
  parents: async (browser, site) => parentsCases(site),
  store: async (browser, site) => storeTabCases(site),
  bands: bandsCases,
  downloads: async (browser) => {
    await loadingCase(browser);
    await categoryWaitCase(browser);
    await faultCases(browser);
  },
  policy: policyCases,
  outside: outsideCases,
  voice: (browser, site) => voiceCases({ site, args, pass, fail, headlessTrace }),
};

(async () => {
  if (!fs.existsSync(path.join(args.site, 'index.html'))) {
    console.error(`web_test: no site at ${args.site} (scripts/build-web makes it)`);
    process.exit(2);
  }
  const browser = await launch();
  const site = await serve(args.site);
  try {
    for (const [name, run] of Object.entries(cases)) {
      if (only && !only.has(name)) continue;
      console.log(`--- ${name}`);
      await run(browser, site);
    }
  } finally {
    await site.stop();
    await browser.close();
  }
  const canvasAsked = [...new Set(requested(site).filter((f) => gameCode.canvas.includes(f)))];
  const never = `without WebGL: no browser with WebGL asked for the canvas game in ${site.stats.requests.length} requests`;
  if (canvasAsked.length) fail(never, `asked for ${canvasAsked.join(', ')}`);
  else pass(never);
  const breaches = 'policy: no page of the run breached its Content-Security-Policy';
  if (policyViolations.length) fail(breaches, policyViolations.slice(0, 5).join(' | '));
  else pass(breaches);
  if (openedTabs.length) console.log(`addresses outside this machine that tabs were sent to (recorded, not reached): ${[...new Set(openedTabs)].join(' ')}`);
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((error) => {
  console.error(`web_test: ${error.stack}`);
  process.exit(1);
});
