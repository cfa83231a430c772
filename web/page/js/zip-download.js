// "Download all": every product listed, packed into one .zip by the zip
// worker.
import { WorkerLink } from './worker-link.js';

// Named for what it holds: "ZOREL_12_products.zip", "ZOREL_1_product.zip".
/** @param {number} count */
function zipName(count) {
  return 'ZOREL_' + count + (count === 1 ? '_product' : '_products') + '.zip';
}
const zipper = new WorkerLink('zip', 'ZOREL zip');

// "84 KB", "1.2 MB": the zip's size as the status says it.
/** @param {number} bytes */
function sizeText(bytes) {
  if (bytes < 1024) return bytes + ' bytes';
  if (bytes < 1024 * 1024) return Math.round(bytes / 1024) + ' KB';
  return (bytes / (1024 * 1024)).toFixed(1) + ' MB';
}

// Packs the products and hands the zip to the browser's downloads; gives
// {size} of the zip.
/**
 * @param {{name: string, data: () => Blob | Uint8Array}[]} products
 * @returns {Promise<{size: number}>}
 */
async function downloadAll(products) {
  const files = products.map((product) => ({ name: product.name, bytes: product.data() }));
  /** @type {import('../../worker/protocol.js').ZipAnswer} */
  const { zip } = await zipper.ask('zip', { files });
  const url = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = zipName(products.length);
  document.body.append(link);
  link.click();
  link.remove();
  // The download has its own copy once it started.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  return { size: zip.byteLength };
}

export { downloadAll, sizeText, zipName };
