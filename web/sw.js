// Pellarin's service worker: keeps every file of the page in a cache, so that after one visit the game plays with the
// network off. The build writes the version and the file list into the copy it serves.
'use strict';

const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = `pellarin-${kVersion}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

// A new version's worker drops the caches of the versions before it and takes over the open pages.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('pellarin-') && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The network first, so that a new version's files are used on the next load; the cache when the network fails.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(kCache).then((cache) => cache.put(request, copy)));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true, ignoreVary: true })
    .then((cached) => cached || Response.error())));
});
