// Draws the mask preview (128 x 128 RGBA from zorel.preview) on its canvas.
import { zorel } from './api.js';
/** @typedef {import('../../worker/protocol.js').Picture} Picture */

/**
 * @param {HTMLCanvasElement} canvas
 * @param {Picture} picture
 */
function drawPreview(canvas, picture) {
  const context = canvas.getContext('2d');
  const image = new ImageData(new Uint8ClampedArray(picture.rgba.buffer,
    picture.rgba.byteOffset, picture.rgba.byteLength), picture.width, picture.height);
  context.putImageData(image, 0, 0);
}

// Asks for the preview of the current choices; the last request wins, and
// each answer says whether it is the last (`current`).
class Preview {
  /**
   * @param {HTMLCanvasElement} canvas
   * @param {(error: string) => void} onError
   */
  constructor(canvas, onError) {
    this.canvas = canvas;
    this.onError = onError;
    this.asked = 0;
  }

  /**
   * @param {import('./api.js').ConvertOptions} options
   * @returns {Promise<(Picture | {error: string}) & {current: boolean}>}
   */
  async show(options) {
    const ticket = ++this.asked;
    // Another preview was asked for meanwhile: that one is drawn.
    const picture = Object.assign(await zorel.preview(options), { current: ticket === this.asked });
    if (!picture.current) return picture;
    if (!('error' in picture)) drawPreview(this.canvas, picture);
    return picture;
  }
}

export { Preview };
