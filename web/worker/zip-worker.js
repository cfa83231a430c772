// The zip worker: packs the products given as { name, bytes } into one .zip
// with fflate, off the page's thread.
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
});
