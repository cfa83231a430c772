// Keeps the page's own files so that, once loaded over http(s), it opens and
// converts without the network. Each request is tried on the network first,
// so a new version is picked up when the server is there; the copy kept is
// used when it is not. Requests to other origins are refused: the page makes
// none, and nothing is to leave the computer through this worker either.
'use strict';
const kCache = 'zorel-page-2';

// The page and what it names: its scripts, style, icons and manifest.
async function pageFiles() {
  const page = await fetch('./', { cache: 'no-store' });
  const text = await page.clone().text();
  // The SIMD build of the converter is not named: the page adds its script
  // where the browser runs it.
  const names = new Set(['./', './index.html', 'js/worker-sources-simd.js']);
  for (const match of text.matchAll(/(?:src|href)="([^"#?:]+)"/g)) names.add(match[1]);
  const manifest = await fetch('manifest.webmanifest', { cache: 'no-store' });
  if (manifest.ok) {
    names.add('manifest.webmanifest');
    for (const icon of (await manifest.json()).icons || []) names.add(icon.src);
  }
  return [...names];
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // addAll fails as a whole: a page half kept is not installed.
    await cache.addAll((await pageFiles()).map((name) => new Request(name, { cache: 'no-store' })));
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
