// A small static file server for the web build (scripts/web and the browser
// test): files of one folder, never outside it, on loopback unless told
// otherwise. Files named after their content (stormvane-<hash>.wasm.gz) are
// kept by browsers for a year; every other file is checked again on each use
// (an unchanged one answers 304 with no body). Usage: node serve.js FOLDER [PORT] [HOST]
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.json': 'application/json',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png', '.gz': 'application/octet-stream',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
};
// A name with a content hash in it: the file under it never changes.
const HASHED = /-[0-9a-f]{12}\.[a-z]+(\.gz)?$/;

// Starts serving `root`; resolves to the server once it listens (port 0: any free port).
function serve(root, port = 0, host = '127.0.0.1') {
  const base = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400).end('bad address');
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(base, path.normalize(name));
    // A NUL in a name makes the file calls throw, which would stop the server.
    if (name.includes('\0') || !file.startsWith(base + path.sep) || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404).end('not found');
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end('not found');
        return;
      }
      const tag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
      const headers = {
        'Cache-Control': HASHED.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache',
        ETag: tag, 'X-Content-Type-Options': 'nosniff',
      };
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304, headers).end();
        return;
      }
      res.writeHead(200, {
        ...headers, 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Content-Length': st.size,
      });
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [root, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node serve.js FOLDER [PORT] [HOST]');
    process.exit(2);
  }
  serve(root, Number(port), host).then((s) => {
    console.log(`Stormvane is served at http://${host}:${s.address().port}/ (Ctrl+C stops)`);
  }, (e) => {
    console.error(`cannot serve on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}
