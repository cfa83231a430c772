// The zip worker: packs the products given as { name, bytes } into one .zip,
// and opens a .zip dropped on the page, with fflate, off the page's thread.
'use strict';
serveRequests('zip', {
  async zip(request) {
    const entries = {};
    for (const { name, bytes } of request.files) {
      entries[name] = bytes instanceof Blob ? new Uint8Array(await bytes.arrayBuffer()) : bytes;
    }
    // Products are uncompressed TGAs: a quick deflate shrinks them well.
    const zipped = fflate.zipSync(entries, { level: 1 });
    return { answer: { zip: zipped }, transfer: [zipped.buffer] };
  },
  unzip(request) {
    const files = Object.entries(fflate.unzipSync(request.bytes))
      .map(([path, bytes]) => ({ path, bytes }));
    // fflate gives each file a buffer of its own; one shared would move once.
    return { answer: { files }, transfer: [...new Set(files.map((file) => file.bytes.buffer))] };
  },
});
