// Pellarin's service worker: keeps every file of the page in a cache, so that after one visit the game plays with the
// network off. The build writes the version, the file list and the files' bounds into the copy it serves. A response
// is cached only once read whole within the bound the page reads that file within (the data files' are the core's,
// every other file's kSiteFileBytes) and its time bound (loading.js's PellarinReadBounded, which the page's reads
// use too): a larger one, an endless one or one that trickles is passed on to the page but never stored.
'use strict';

importScripts('loading.js');

const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kBounds = @BOUNDS@;
const kSiteFileBytes = @SITE_FILE_BYTES@;
const kCache = `pellarin-${kVersion}`;

function BoundOf(url) {
  const name = new URL(url, self.location.href).pathname.split('/').pop();
  return Object.hasOwn(kBounds, name) ? kBounds[name] : kSiteFileBytes;
}

// Reads `response` (a response or a fetch's promise) within the request's bounds and stores a copy of what came,
// unless it did not come whole within them. Whether the server gave it.
async function CacheBounded(cache, request, response) {
  const got = await PellarinReadBounded(response, BoundOf(request.url));
  if (got.bytes) await cache.put(request, new Response(got.bytes, { status: got.status, headers: got.headers }));
  return got.status === undefined || (got.status >= 200 && got.status < 300);
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
    .then((cache) => Promise.all(kFiles.map((name) => CacheBounded(cache, new Request(name), fetch(name)))))
    .then((given) => {
      if (given.includes(false)) throw new Error('a file of the site was not given');
    })
    .then(() => self.skipWaiting()));
});

// A new version's worker drops the caches of the versions before it and takes over the open pages.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('pellarin-') && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The network first, so that a new version's files are used on the next load; the cache when the network fails.
// The body goes to the page and, read within its bounds, to the cache.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (!response.ok || !response.body) return response;
    const [forPage, forCache] = response.body.tee();
    event.waitUntil(caches.open(kCache).then((cache) => CacheBounded(cache, request, new Response(forCache, response))));
    return new Response(forPage, response);
  }).catch(() => caches.match(request, { ignoreSearch: true, ignoreVary: true })
    .then((cached) => cached || Response.error())));
});
