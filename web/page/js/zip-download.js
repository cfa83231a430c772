// "Download all": every product listed, packed into one .zip by the zip
// worker.
'use strict';
(function () {
  const kZipName = 'ZOREL_Protected.zip';
  const zipper = new window.ZorelWorkerLink.WorkerLink(ZorelWorkerSources.zip, 'ZOREL zip');

  async function downloadAll(products) {
    const files = products.map(({ name, blob }) => ({ name, blob }));
    const { zip } = await zipper.ask({ files });
    const url = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = kZipName;
    document.body.append(link);
    link.click();
    link.remove();
    // The download has its own copy once it started.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  window.ZorelZipDownload = { downloadAll, kZipName };
})();
