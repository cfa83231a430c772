// Keeps the page's own files so that, once loaded over http(s), it opens and
// converts without the network. Each request is tried on the network first,
// so a new version is picked up when the server is there; the copy kept is
// used when it is not. Requests to other origins are refused: the page makes
// none, and nothing is to leave the computer through this worker either.
'use strict';
// Both stamped by the build (tools/stamp-sw.mjs): the cache is named by the
// content of the files shipped, so that any new build is kept anew, and the
// files are every one shipped beside this worker.
const kCache = 'zorel-page-@VERSION@';
const kFiles = [/* @FILES@ */];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    if (!kFiles.length) throw new Error('sw.js was not stamped by the build: no files to keep');
    const cache = await caches.open(kCache);
    // addAll fails as a whole: a page half kept is not installed.
    await cache.addAll(kFiles.map((name) => new Request(name, { cache: 'no-store' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (new URL(request.url).origin !== self.location.origin) {
    event.respondWith(Response.error());
    return;
  }
  if (request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    try {
      const answer = await fetch(request);
      if (answer.ok) await cache.put(request, answer.clone());
      return answer;
    } catch (error) {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw error;
    }
  })());
});
