// Served over http(s), the page is installable and works offline: its
// manifest is named and its service worker keeps its files. Opened from
// file:// neither applies, and the page works as it always did.
// Resolves to null when the page is kept for offline use, or to why not.
/** @returns {Promise<string | null>} */
function keepOffline() {
  if (!/^https?:$/.test(location.protocol)) return Promise.resolve(null);
  const link = document.createElement('link');
  link.rel = 'manifest';
  link.href = 'manifest.webmanifest';
  document.head.append(link);
  if (!('serviceWorker' in navigator)) {
    return Promise.resolve('this browser has no service workers, so the page needs its server');
  }
  return navigator.serviceWorker.register('sw.js').then(() => /** @type {string | null} */ (null),
    (error) => 'the page could not be kept for offline use: ' + error.message);
}

export { keepOffline };
