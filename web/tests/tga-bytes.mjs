// Uncompressed 24-bit TGAs made in the tests, top row first.

// The 18-byte header for `width` x `height`, then `pixelBytes` zero bytes
// (fewer than the picture needs makes a file that ends early).
export function tgaBytes(width, height, pixelBytes = 0) {
  const bytes = new Uint8Array(18 + pixelBytes);
  bytes[2] = 2;
  bytes[12] = width & 0xff;
  bytes[13] = width >> 8;
  bytes[14] = height & 0xff;
  bytes[15] = height >> 8;
  bytes[16] = 24;
  bytes[17] = 0x20;
  return bytes;
}

// A whole picture whose pixel (x, y) `rgb` gives as [r, g, b].
export function plainTga(width, height, rgb) {
  const bytes = tgaBytes(width, height, width * height * 3);
  let at = 18;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const [r, g, b] = rgb(x, y);
      bytes[at++] = b;
      bytes[at++] = g;
      bytes[at++] = r;
    }
  }
  return bytes;
}
