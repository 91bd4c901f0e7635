// The game's service worker: it keeps one whole build of the game (the page,
// the program, the bundle, the icons) in a cache named after the build and
// answers the page from there, so a repeat visit downloads nothing and an
// offline one still plays. BUILD (written above this text at build time)
// names the build and its files. A new build installs beside the running one
// and waits; the page lets it take over at its next start, before the game
// runs, so a page never mixes files of two builds.
'use strict';
const CACHE = 'stormvane-' + BUILD.version;

// Every file of this build is fetched before the worker counts as installed:
// a build is kept whole or not at all.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(BUILD.files)));
});

// The page asks a waiting build to take over when it starts (nothing of the game runs yet).
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// Once this build runs, the builds before it are dropped.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('stormvane-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The build's own files come from the cache (the page under any query string);
// everything else (the backup server, other sites) goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (name === '' || request.mode === 'navigate') name = name || 'index.html';
  if (!BUILD.files.includes(name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((hit) => hit || fetch(request)));
});
