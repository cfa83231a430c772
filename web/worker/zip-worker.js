// The zip worker: packs the products given as { name, bytes } into one .zip,
// and opens a .zip dropped on the page, with fflate, off the page's thread.
import { unzipSync, zipSync } from 'fflate';
import { serveRequests } from './worker-loop.js';

serveRequests('zip', {
  async zip(request) {
    /** @type {Object<string, Uint8Array>} */
    const entries = {};
    for (const { name, bytes } of request.files) {
      entries[name] = bytes instanceof Blob ? new Uint8Array(await bytes.arrayBuffer()) : bytes;
    }
    // Products are uncompressed TGAs: a quick deflate shrinks them well.
    const zipped = zipSync(entries, { level: 1 });
    return { answer: { zip: zipped }, transfer: [zipped.buffer] };
  },
  unzip(request) {
    const files = Object.entries(unzipSync(request.bytes))
      .map(([path, bytes]) => ({ path, bytes }));
    // fflate gives each file a buffer of its own; one shared would move once.
    return { answer: { files }, transfer: [...new Set(files.map((file) => file.bytes.buffer))] };
  },
});
