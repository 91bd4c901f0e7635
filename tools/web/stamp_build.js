// Stamps a finished web build for the service worker: the three big
// compressed files get copies named after their content (so a static server
// may let browsers keep them for good), build.json tells the page those names
// and their sizes, and sw.js (the worker of packaging/web/worker.js with this
// build's version and file list above it) is written last. The version is a
// hash of every file the page uses, so any change makes a new build.
// Usage: node stamp_build.js BUILD_WEB_FOLDER
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const BIG = { wasm: 'stormvane.wasm.gz', data: 'stormvane.data.gz', js: 'stormvane.js.gz' };
// The small files of the page, kept by the worker beside the big ones.
const SMALL = ['index.html', 'texts.js', 'page.js', 'phone.js', 'manifest.webmanifest', 'icon.svg', 'icon-192.png',
  'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png'];
const HASHED = /^stormvane-[0-9a-f]{12}\.(wasm|data|js)\.gz$/;

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// Writes `text` to `file` through a temporary file, so a reader never sees half of it.
function writeWhole(file, text) {
  const tmp = file + '.tmp';
  fs.writeFileSync(tmp, text);
  fs.renameSync(tmp, file);
}

function stamp(dir) {
  const files = {}, bytes = {};
  for (const [kind, name] of Object.entries(BIG)) {
    const content = fs.readFileSync(path.join(dir, name));
    const named = `stormvane-${sha256(content).slice(0, 12)}.${kind}.gz`;
    if (!fs.existsSync(path.join(dir, named))) fs.copyFileSync(path.join(dir, name), path.join(dir, named));
    files[kind] = named;
    bytes[kind] = content.length;
  }
  // Copies of earlier builds go.
  const current = new Set(Object.values(files));
  for (const name of fs.readdirSync(dir))
    if (HASHED.test(name) && !current.has(name)) fs.unlinkSync(path.join(dir, name));
  for (const name of SMALL)
    if (!fs.existsSync(path.join(dir, name))) throw new Error(`${name} is missing from ${dir}`);

  const hash = crypto.createHash('sha256');
  const template = fs.readFileSync(path.join(__dirname, '../../packaging/web/worker.js'), 'utf8');
  hash.update(template);
  for (const name of [...SMALL, ...current].sort()) hash.update(name + '\0').update(fs.readFileSync(path.join(dir, name)));
  const version = hash.digest('hex').slice(0, 16);
  const total = Object.values(bytes).reduce((a, b) => a + b, 0);
  writeWhole(path.join(dir, 'build.json'), JSON.stringify({ version, files, bytes, total }, null, 2) + '\n');
  const list = ['index.html', 'build.json', ...SMALL.filter((n) => n !== 'index.html'), ...current];
  writeWhole(path.join(dir, 'sw.js'),
    `const BUILD = ${JSON.stringify({ version, files: list })};\n` + template);
  return { version, files, total };
}

module.exports = { stamp };

if (require.main === module) {
  const [dir] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node stamp_build.js BUILD_WEB_FOLDER');
    process.exit(2);
  }
  try {
    const { version, total } = stamp(dir);
    console.log(`web build ${version}: ${total} bytes to download`);
  } catch (e) {
    console.error('stamp_build: ' + e.message);
    process.exit(1);
  }
}
