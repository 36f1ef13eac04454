// The web app manifest's check: the page links it, it is JSON with the fields an installable app
// needs (as browsers and the manifest standard ask), every icon is a PNG of the size it claims,
// and chromium itself finds no error in it and nothing that stops installing. There are maskable
// icons too (whose art the browser tests check is within the safe zone).
'use strict';

const colour = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i;

// PNG width and height from the IHDR chunk, or null when the bytes are no PNG.
function pngSize(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length < 24 || signature.some((b, i) => bytes[i] !== b)) return null;
  if (bytes.toString('latin1', 12, 16) !== 'IHDR') return null;
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

async function fetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url} answers ${response.status}`);
  return { type: response.headers.get('content-type') || '', bytes: Buffer.from(await response.arrayBuffer()) };
}

// Resolves to a list of [check, problem or null], for a page that has loaded base.
async function checkManifest(page, base) {
  const results = [];
  const check = (title, problem) => results.push([title, problem || null]);

  // The page links it once the game's title plays.
  const href = await page.waitForFunction(() => {
    const link = document.querySelector('link[rel="manifest"]');
    return link ? link.href : null;
  }, { timeout: 10000 }).then((handle) => handle.jsonValue(), () => null);
  check('the page links it', href ? null : 'no <link rel="manifest"> once the title plays');
  if (!href) return results;

  const { type, bytes } = await fetchBytes(href);
  check('served as application/manifest+json or JSON',
        /^application\/(manifest\+)?json/.test(type) ? null : `served as '${type}'`);
  let manifest;
  try {
    manifest = JSON.parse(bytes.toString('utf8'));
  } catch (error) {
    check('is JSON', error.message);
    return results;
  }
  check('is JSON');

  const text = (name) => (typeof manifest[name] === 'string' && manifest[name].trim() ? null : `no ${name}`);
  check('has a name', text('name'));
  check('has a short name', text('short_name'));
  let start = null;
  try {
    start = new URL(manifest.start_url, href);
  } catch {}
  check('has a start_url on the same site', !start ? 'no valid start_url'
        : start.origin !== new URL(base).origin ? `start_url ${start} is elsewhere` : null);
  check('is shown fullscreen', manifest.display === 'fullscreen' ? null : `display is '${manifest.display}'`);
  check('is landscape', /^landscape/.test(manifest.orientation || '') ? null : `orientation is '${manifest.orientation}'`);
  for (const name of ['theme_color', 'background_color']) {
    check(`has a ${name}`, colour.test(manifest[name] || '') ? null : `${name} is '${manifest[name]}'`);
  }

  const icons = Array.isArray(manifest.icons) ? manifest.icons : [];
  for (const size of ['192x192', '512x512']) {
    const any = icons.find((icon) => (icon.sizes || '').split(/\s+/).includes(size) &&
                                     !/^\s*maskable\s*$/.test(icon.purpose || ''));
    check(`has a ${size} icon`, any ? null : `no icon of ${size} for any purpose`);
    const maskable = icons.find((icon) => (icon.sizes || '').split(/\s+/).includes(size) &&
                                          (icon.purpose || '').split(/\s+/).includes('maskable'));
    check(`has a ${size} maskable icon`, maskable ? null : `no maskable icon of ${size}`);
  }
  for (const icon of icons) {
    const url = new URL(icon.src, href);
    let problem = null;
    try {
      const got = await fetchBytes(url);
      const size = pngSize(got.bytes);
      if (icon.type && icon.type !== 'image/png') problem = `type ${icon.type}, the check reads PNG only`;
      else if (!size) problem = 'is no PNG';
      else if (!(icon.sizes || '').split(/\s+/).includes(`${size[0]}x${size[1]}`)) {
        problem = `is ${size[0]}x${size[1]}, the manifest says ${icon.sizes}`;
      }
    } catch (error) {
      problem = error.message;
    }
    check(`icon ${icon.src} is there at its size`, problem);
  }

  // Chromium's own reading of the manifest, as its installer sees it.
  const session = await page.createCDPSession();
  const read = await session.send('Page.getAppManifest');
  const errors = (read.errors || []).map((e) => e.message);
  check("chromium reads it without errors", errors.length ? errors.join('; ') : null);
  try {
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    check('chromium finds nothing that stops installing',
          installabilityErrors.length ? installabilityErrors.map((e) => e.errorId).join(', ') : null);
  } catch (error) {
    console.log(`note: chromium has no installability check here (${error.message})`);
  }
  await session.detach();
  return results;
}

module.exports = { checkManifest, pngSize };
