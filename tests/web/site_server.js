// A small static web server on 127.0.0.1 for the browser build's tests and benchmark: serves one
// folder, can gzip as a web host would, answers If-None-Match and If-Modified-Since, counts what
// it sends, and stops at once (open connections too), so a test can cut the network under a page.
// It can also misbehave as a real host or network does, file by file: hold a file back until
// told, answer 404 or 500, break the connection half-way, send a file cut short, send a page in
// a file's place, or never answer at all.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.pack': 'application/octet-stream',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};
const compressible = new Set(['.html', '.js', '.wasm', '.data', '.pack', '.json', '.webmanifest', '.svg',
                              '.css', '.txt']);

// Starts serving root; resolves to { port, url, stop(), sent, requests } once listening.
//   gzip: compress bodies for clients that accept it (level 6, as common hosts do)
function serve(folder, { gzip = false, port = 0 } = {}) {
  const root = path.resolve(folder);
  const packed = new Map();  // file -> { mtime, body } of its gzip form
  const sockets = new Set();
  const stats = { sent: 0, requests: [] };
  const faults = [];  // { test(name), kind }
  const holds = [];   // { test(name), released: Promise, release() }

  const server = http.createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    for (const hold of holds.filter((h) => h.test(name))) await hold.released;
    const fault = faults.find((f) => f.test(name));
    if (fault && fault.kind === 'stall') return;  // the socket stays open, unanswered
    if (fault && (fault.kind === '404' || fault.kind === '500')) {
      stats.requests.push({ url: req.url, status: Number(fault.kind), bytes: 0 });
      return answer(res, Number(fault.kind), fault.kind === '404' ? 'not found' : 'server error');
    }
    if (fault && fault.kind === 'page') {
      const page = '<!doctype html><p>Not here.</p>\n';
      stats.requests.push({ url: req.url, status: 200, bytes: page.length });
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': page.length });
      return res.end(page);
    }
    let file = path.join(root, path.normalize(name));
    if (!file.startsWith(root)) return answer(res, 403, 'forbidden');
    let info;
    try {
      info = fs.statSync(file);
      if (info.isDirectory()) {
        file = path.join(file, 'index.html');
        info = fs.statSync(file);
      }
    } catch {
      return answer(res, 404, 'not found');
    }
    // The tag changes with any write, even within the second that Last-Modified counts in.
    const tag = `"${info.size.toString(16)}-${Math.round(info.mtimeMs * 1000).toString(16)}"`;
    const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
    const headers = { 'Last-Modified': modified.toUTCString(), ETag: tag };
    const since = Date.parse(req.headers['if-modified-since'] || '');
    const unchanged = req.headers['if-none-match'] !== undefined
      ? req.headers['if-none-match'].split(/\s*,\s*/).includes(tag)
      : !Number.isNaN(since) && since >= modified.getTime();
    if (unchanged && !fault) {
      stats.requests.push({ url: req.url, status: 304, bytes: 0 });
      res.writeHead(304, headers);
      return res.end();
    }
    const ext = path.extname(file);
    headers['Content-Type'] = types[ext] || 'application/octet-stream';
    let body = fs.readFileSync(file);
    if (gzip && compressible.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      let cached = packed.get(file);
      if (!cached || cached.mtime !== info.mtimeMs) {
        cached = { mtime: info.mtimeMs, body: zlib.gzipSync(body, { level: 6 }) };
        packed.set(file, cached);
      }
      body = cached.body;
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
    }
    if (fault && fault.kind === 'short') body = body.subarray(0, Math.floor(body.length / 2));
    headers['Content-Length'] = body.length;
    stats.sent += body.length;
    stats.requests.push({ url: req.url, status: 200, bytes: body.length });
    res.writeHead(200, headers);
    if (fault && fault.kind === 'abort') {
      // Half the body, then the connection breaks.
      res.write(body.subarray(0, Math.floor(body.length / 2)));
      return setTimeout(() => res.socket && res.socket.destroy(), 100);
    }
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  // A file's name (its path from the root, as in "/kenali.wasm") or a test of it.
  const tester = (match) => (typeof match === 'function' ? match : (name) => name === match);
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });

  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port: bound } = server.address();
      resolve({
        port: bound,
        url: `http://127.0.0.1:${bound}/`,
        stats,
        // kind: '404', '500', 'abort' (half the body, then the connection breaks), 'short' (a
        // whole answer of half the body), 'page' (an HTML page in its place), 'stall' (no answer).
        fault: (match, kind) => faults.unshift({ test: tester(match), kind }),
        mend: () => faults.splice(0),
        // Answers to matching requests wait until the function returned is called.
        hold: (match) => {
          const hold = { test: tester(match) };
          hold.released = new Promise((resolve) => { hold.release = resolve; });
          holds.push(hold);
          return () => {
            hold.release();
            holds.splice(holds.indexOf(hold), 1);
          };
        },
        stop: () =>
          new Promise((done) => {
            server.close(() => done());
            for (const socket of sockets) socket.destroy();
          }),
      });
    });
  });
}

function answer(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(text + '\n');
}

module.exports = { serve };
