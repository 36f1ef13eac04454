// Lighthouse's scores for the built site: performance, accessibility, best practices and SEO,
// on Lighthouse's emulated phone (a mid-range phone, its CPU slowed four times and a 1.6 Mbps
// 150 ms network, simulated) and on its desktop. The site is served on 127.0.0.1 with gzip, as
// a host would; Debian's chromium resolves no other host, so nothing outside this machine is
// reached. Prints the scores and what each category found wanting; writes the reports.
//   node bench/web/lighthouse.js --site build-web/site --out build-web/lighthouse [--runs 3]
// (bench/web/lighthouse.sh installs Lighthouse into bench/web/lighthouse/node_modules first.)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require(path.join(__dirname, '..', '..', 'tests', 'web', 'site_server'));
const { offlineArgs } = require(path.join(__dirname, '..', '..', 'tests', 'web', 'browser'));

const modules = path.join(__dirname, 'lighthouse', 'node_modules');
const args = { runs: '3' };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!args.site || !args.out) {
  console.error('lighthouse: --site and --out are needed');
  process.exit(2);
}
const runs = Number(args.runs);
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const metrics = [['first-contentful-paint', 'FCP'], ['largest-contentful-paint', 'LCP'],
                 ['speed-index', 'SI'], ['total-blocking-time', 'TBT'], ['cumulative-layout-shift', 'CLS']];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// One Lighthouse run in a fresh chromium: the report's object.
async function audit(lighthouse, chromeLauncher, url, config) {
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.KENALI_CHROMIUM || '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader', ...offlineArgs],
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'kenali-lighthouse-')),
  });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: ['json', 'html'], logLevel: 'error',
                                           onlyCategories: categories }, config);
    return result;
  } finally {
    await chrome.kill();
  }
}

(async () => {
  const { default: lighthouse } = await import(path.join(modules, 'lighthouse', 'core', 'index.js'));
  const { default: desktopConfig } = await import(path.join(modules, 'lighthouse', 'core', 'config', 'desktop-config.js'));
  const chromeLauncher = await import(path.join(modules, 'chrome-launcher', 'dist', 'index.js'));
  fs.mkdirSync(args.out, { recursive: true });
  const site = await serve(args.site, { gzip: true });
  console.log(`Kenali in Lighthouse ${require(path.join(modules, 'lighthouse', 'package.json')).version}: ` +
              `${site.url}, gzip, ${runs} runs each (medians); load ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  try {
    for (const [form, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
      const scores = Object.fromEntries(categories.map((c) => [c, []]));
      const values = Object.fromEntries(metrics.map(([id]) => [id, []]));
      let last = null;
      for (let run = 0; run < runs; run++) {
        const result = await audit(lighthouse, chromeLauncher, site.url, config);
        const { lhr } = result;
        if (lhr.runtimeError) throw new Error(`${form}: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
        for (const c of categories) scores[c].push(Math.round(lhr.categories[c].score * 100));
        for (const [id] of metrics) values[id].push(lhr.audits[id].numericValue);
        fs.writeFileSync(path.join(args.out, `${form}-${run + 1}.json`), result.report[0]);
        fs.writeFileSync(path.join(args.out, `${form}-${run + 1}.html`), result.report[1]);
        last = lhr;
      }
      const line = categories.map((c) => `${c} ${median(scores[c])} (${scores[c].join('/')})`).join(', ');
      console.log(`${form}: ${line}`);
      console.log(`  ${metrics.map(([id, short]) => `${short} ${id === 'cumulative-layout-shift'
        ? median(values[id]).toFixed(3) : `${(median(values[id]) / 1000).toFixed(2)} s`}`).join(', ')}`);
      for (const c of categories) {
        const wanting = last.categories[c].auditRefs
          .filter((ref) => ref.weight > 0 && last.audits[ref.id].score !== null && last.audits[ref.id].score < 0.9)
          .map((ref) => `${ref.id} (${last.audits[ref.id].displayValue || last.audits[ref.id].score})`);
        if (wanting.length) console.log(`  ${c} wanting: ${wanting.join(', ')}`);
      }
    }
    console.log(`reports: ${args.out}`);
  } finally {
    await site.stop();
  }
})().catch((error) => {
  console.error(`lighthouse: ${error.stack || error}`);
  process.exit(1);
});
