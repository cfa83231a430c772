// A product's bytes, with the Blob and its address made when first asked
// for: each is a round trip to the browser, which in a batch of small maps
// took most of a line's time. A large product becomes a Blob at once, as
// the browser may keep a Blob out of the page's memory.
const kBlobAtOnce = 1 << 20;
/** @typedef {import('../../worker/protocol.js').ByteRange} ByteRange */
/** @typedef {Blob | Uint8Array<ArrayBuffer>} Data */

class Product {
  /**
   * @param {string} name
   * @param {Uint8Array<ArrayBuffer>} bytes
   * @param {ByteRange | null} [dateBytes] where the engine says its date lies
   */
  constructor(name, bytes, dateBytes = null) {
    this.name = name;
    this.dateBytes = dateBytes;
    this.given = false; // downloaded or saved
    this.downloaded = false; // by its link or "Download all"
    /** @type {Uint8Array<ArrayBuffer> | null} */
    this.bytes = bytes;
    /** @type {Blob | null} */
    this.made = null;
    /** @type {string | null} */
    this.address = null;
    /** @type {string | undefined} the name it was saved as in the folder */
    this.savedAs = undefined;
    if (bytes.byteLength > kBlobAtOnce) this.blob();
  }

  blob() {
    if (!this.made) {
      this.made = new Blob([this.bytes], { type: 'image/x-tga' });
      this.bytes = null;
    }
    return this.made;
  }

  // The bytes as they are held: a Blob, or the bytes themselves while no
  // Blob was needed.
  data() {
    return this.made || this.bytes;
  }

  url() {
    if (!this.address) this.address = URL.createObjectURL(this.blob());
    return this.address;
  }

  revoke() {
    if (this.address) URL.revokeObjectURL(this.address);
    this.address = null;
  }
}

/** @param {Data} data */
function sizeOf(data) {
  return data instanceof Blob ? data.size : data.byteLength;
}

/** @param {Data} data */
async function bytesOf(data) {
  return data instanceof Blob ? new Uint8Array(await data.arrayBuffer()) : data;
}

// Whether `a` and `b` hold the same bytes but for the date in `dateBytes`
// (the engine's word on where a product holds it; null: nothing set aside).
// Two products of one map and choices made on other days are the same.
/**
 * @param {Data} a
 * @param {Data} b
 * @param {ByteRange | null} dateBytes
 */
async function sameAsideDate(a, b, dateBytes) {
  if (sizeOf(a) !== sizeOf(b)) return false;
  const [x, y] = await Promise.all([bytesOf(a), bytesOf(b)]);
  const from = dateBytes ? dateBytes.offset : x.length;
  const to = dateBytes ? from + dateBytes.size : x.length;
  for (let i = 0; i < x.length; i += 1) {
    if (x[i] !== y[i] && (i < from || i >= to)) return false;
  }
  return true;
}

export { Product, sameAsideDate };
