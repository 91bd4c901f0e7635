// The static file server of the web build: it answers files of its folder
// only, and an address meant to reach outside it (or to trip the file calls)
// is turned down while the server goes on answering; files named after their
// content are kept for good, the rest is checked again (304 when unchanged).
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { serve } = require('../../tools/web/serve.js');

// Sends one raw request line (the path exactly as written) and resolves to the status
// (with `full`, to { status, headers }).
function status(port, rawPath, method = 'GET', headers = {}, full = false) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: rawPath, method, headers }, (res) => {
      res.resume();
      res.on('end', () => resolve(full ? { status: res.statusCode, headers: res.headers } : res.statusCode));
    });
    req.on('error', reject);
    req.setTimeout(5000, () => req.destroy(new Error('no answer to ' + rawPath)));
    req.end();
  });
}

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sv-serve-'));
  const root = path.join(work, 'root');
  fs.mkdirSync(path.join(root, 'sub'), { recursive: true });
  fs.writeFileSync(path.join(root, 'index.html'), 'page');
  fs.writeFileSync(path.join(root, 'sub', 'a.js'), 'x');
  fs.writeFileSync(path.join(root, 'stormvane-0123456789ab.wasm.gz'), 'w');
  fs.writeFileSync(path.join(work, 'secret.txt'), 'not served');
  const server = await serve(root, 0);
  const port = server.address().port;
  try {
    const cases = [
      ['/', 200], ['/index.html', 200], ['/sub/a.js', 200], ['/sub/', 404], ['/missing', 404],
      ['/../secret.txt', 404], ['/%2e%2e/secret.txt', 404], ['/..%2fsecret.txt', 404], ['/sub/..%2f..%2fsecret.txt', 404],
      ['/%00', 404], ['/index.html%00.js', 404], ['/%E0%A4%A', 400],
    ];
    for (const [p, want] of cases) assert.strictEqual(await status(port, p), want, p);
    assert.strictEqual(await status(port, '/index.html', 'POST'), 404, 'POST');
    const page = await status(port, '/index.html', 'GET', {}, true);
    const big = await status(port, '/stormvane-0123456789ab.wasm.gz', 'GET', {}, true);
    assert.strictEqual(page.headers['cache-control'], 'no-cache', 'the page is checked again');
    assert.match(big.headers['cache-control'], /max-age=31536000, immutable/, 'a content-named file is kept');
    assert.strictEqual(await status(port, '/index.html', 'GET', { 'If-None-Match': page.headers.etag }), 304,
      'an unchanged page answers 304');
    // Still answering after all of them.
    assert.strictEqual(await status(port, '/index.html'), 200, 'after the bad addresses');
    console.log('serve: ok');
  } finally {
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error('serve: ' + (e && e.stack || e));
  process.exit(1);
});
