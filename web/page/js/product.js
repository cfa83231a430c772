// A product's bytes, with the Blob and its address made when first asked
// for: each is a round trip to the browser, which in a batch of small maps
// took most of a line's time. A large product becomes a Blob at once, as
// the browser may keep a Blob out of the page's memory.
const kBlobAtOnce = 1 << 20;
class Product {
  /**
   * @param {string} name
   * @param {Uint8Array<ArrayBuffer>} bytes
   */
  constructor(name, bytes) {
    this.name = name;
    this.given = false; // downloaded or saved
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

export { Product };
