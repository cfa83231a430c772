// The zip worker: packs the products given as { name, blob } into one .zip
// with fflate, off the page's thread.
'use strict';
serveRequests('zip', {
  async zip(request) {
    const entries = {};
    for (const { name, blob } of request.files) {
      entries[name] = new Uint8Array(await blob.arrayBuffer());
    }
    // Products are uncompressed TGAs: a quick deflate shrinks them well.
    const zipped = fflate.zipSync(entries, { level: 1 });
    return { answer: { zip: zipped }, transfer: [zipped.buffer] };
  },
});
