// Debian's chromium, headless, driven through puppeteer-core: starts the browser and opens the
// game's page with query parameters, gathering what the page logs (its trace and its
// `kenali: ` lines) in order.
'use strict';
const path = require('path');
const puppeteer = require(path.join(__dirname, 'node_modules', 'puppeteer-core'));

const chromium = process.env.KENALI_CHROMIUM || '/usr/bin/chromium';

// Nothing outside this machine is reached: every host name and address resolves to nothing but
// 127.0.0.1, where the site is served, and no proxy is asked. A page may still open a tab (a
// store link): every address outside that a tab was sent to is recorded in openedTabs, and
// its load fails.
const offlineArgs = ['--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1', '--no-proxy-server'];
const openedTabs = [];

function recordTabs(browser) {
  const record = (target) => {
    const address = target.url();
    if (target.type() === 'page' && /^https?:/.test(address) && new URL(address).hostname !== '127.0.0.1') {
      openedTabs.push(address);
    }
  };
  browser.on('targetcreated', record);
  browser.on('targetchanged', record);
  return browser;
}

// With { ownSoundPolicy: true } the browser keeps its own rule that sound waits for a gesture;
// with { ownPopupRule: true } its own rule that a page opens a tab only in a gesture's moment;
// more: further command-line arguments.
async function launch({ ownSoundPolicy = false, ownPopupRule = false, more = [] } = {}) {
  return recordTabs(await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    ignoreDefaultArgs: ownPopupRule ? ['--disable-popup-blocking'] : [],
    // Root in CI has no sandbox; a scripted run has no real gesture, so sound may start anyway,
    // as it would after the child's first tap; WebGL runs on the software rasteriser.
    args: ['--no-sandbox', ...(ownSoundPolicy ? [] : ['--autoplay-policy=no-user-gesture-required']),
           '--enable-unsafe-swiftshader', '--window-size=1280,800', ...offlineArgs, ...more],
    defaultViewport: { width: 1280, height: 800 },
  }));
}

// The query string for the page: params is a list of [name, value] pairs (names may repeat).
function query(params) {
  return params.map(([k, v]) => `${encodeURIComponent(k)}=${encodeURIComponent(v)}`).join('&');
}

// Every breach of the page's Content-Security-Policy in any page of the run, as
// 'address: what was refused'; the run fails if there is one.
const policyViolations = [];

// Said by the browser once, at every load: a meta tag cannot set frame-ancestors (a host's
// header can), so this is no breach.
const metaFrameAncestors = /frame-ancestors' is ignored when delivered via a <meta> element/;

// Tells the page's test listener of a breach, in a line the log keeps apart.
const violationMark = 'kenali-test: policy violation: ';
function reportViolations() {
  document.addEventListener('securitypolicyviolation', (event) => {
    console.error(`kenali-test: policy violation: ${event.violatedDirective} refused ` +
                  `${event.blockedURI || 'inline'} (${event.sourceFile || 'page'}:${event.lineNumber})`);
  });
}

// What one page logs, kept in order, with a way to wait for a line. Breaches of the page's
// policy (its own reports, and the browser's "Refused to ..." lines) go to policyViolations.
// Await `ready` before the page is loaded.
class PageLog {
  constructor(page) {
    this.lines = [];
    this.errors = [];
    this.warnings = [];  // the game's own `kenali: ` lines on its error output
    this.waiters = [];
    this.ready = page.evaluateOnNewDocument(reportViolations);
    page.on('console', (message) => {
      const text = message.text();
      if (message.type() === 'log' || message.type() === 'info') this.add(text);
      else if (message.type() === 'warn' && text.startsWith('kenali: ')) this.warnings.push(text);
      else if (text.startsWith(violationMark) || /^Refused to /.test(text)) {
        policyViolations.push(`${page.url()}: ${text.replace(violationMark, '')}`);
      } else if (message.type() === 'error' && !metaFrameAncestors.test(text)) this.errors.push(text);
    });
    page.on('pageerror', (error) => {
      this.errors.push(`uncaught: ${error.message}`);
      for (const waiter of this.waiters) waiter.fail(new Error(`the page failed: ${error.message}`));
      this.waiters = [];
    });
  }

  add(line) {
    this.lines.push(line);
    this.waiters = this.waiters.filter((w) => !(w.test(line) && (w.resolve(line), true)));
  }

  trace() {
    return this.lines.filter((line) => line.startsWith('{'));
  }

  diagnostics() {
    return this.lines.filter((line) => line.startsWith('kenali: '));
  }

  // Where the log stands now, to wait for lines that come after it.
  mark() {
    return this.lines.length;
  }

  // Resolves with the first line from index `from` on (already logged or to come) that passes
  // test; rejects after seconds, a guard for a page that hangs rather than a measure of speed.
  wait(test, seconds, what, from = 0) {
    const seen = this.lines.slice(from).find(test);
    if (seen !== undefined) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const waiter = { test, resolve, fail: reject };
      this.waiters.push(waiter);
      setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        const said = [...this.diagnostics(), ...this.errors].slice(-3).join(' | ');
        reject(new Error(`no ${what} within ${seconds} s${said ? ` (the page said: ${said})` : ''}`));
      }, seconds * 1000);
    });
  }
}

// Opens base?params in a fresh page of context; resolves to { page, log }.
async function open(context, base, params) {
  const page = await context.newPage();
  const log = new PageLog(page);
  await log.ready;
  await page.goto(`${base}?${query(params)}`, { waitUntil: 'load' });
  return { page, log };
}

module.exports = { launch, open, query, PageLog, policyViolations, offlineArgs, openedTabs };
