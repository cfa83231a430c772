// The small pictures of the results' lines: the map and its product, drawn
// as they come into view.
/** @typedef {import('../../worker/protocol.js').Picture} Picture */

// The lines' pictures are drawn as they come into view: a batch of many
// maps then draws only what can be seen. The rest are drawn a few at a time
// once the batch has ended, so that a printed or saved page shows them too.
/** @type {Map<HTMLCanvasElement, Picture>} */
const undrawn = new Map(); // in the order made
let drawingRest = false;
/** @param {HTMLCanvasElement} canvas */
function draw(canvas) {
  const picture = undrawn.get(canvas);
  if (!picture) return;
  undrawn.delete(canvas);
  if (inView) inView.unobserve(canvas);
  const rgba = picture.rgba instanceof Uint8ClampedArray ? picture.rgba
    : new Uint8ClampedArray(picture.rgba.buffer, picture.rgba.byteOffset, picture.rgba.byteLength);
  canvas.getContext('2d').putImageData(new ImageData(rgba, picture.width, picture.height), 0, 0);
}
const inView = typeof IntersectionObserver === 'function'
  ? new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (!entry.isIntersecting) continue;
      draw(/** @type {HTMLCanvasElement} */ (entry.target));
    }
  }, { rootMargin: '200px' })
  : null;

const kDrawnAtOnce = 16;
function drawRest() {
  if (drawingRest || !undrawn.size) return;
  drawingRest = true;
  /** @type {(step: () => void) => void} */
  const later = typeof requestIdleCallback === 'function' ? requestIdleCallback
    : (step) => { setTimeout(step, 0); };
  const step = () => {
    let count = 0;
    for (const canvas of undrawn.keys()) {
      if (count++ === kDrawnAtOnce) break;
      draw(canvas);
    }
    if (undrawn.size) later(step);
    else drawingRest = false;
  };
  later(step);
}

// Pictures of lines taken off the list are not drawn.
/** @param {ParentNode} item */
function forgetPictures(item) {
  const canvases = /** @type {NodeListOf<HTMLCanvasElement>} */ (item.querySelectorAll('canvas.picture'));
  for (const canvas of canvases) {
    undrawn.delete(canvas);
    if (inView) inView.unobserve(canvas);
  }
}

// A picture of {width, height, rgba} on `canvas`; the page's checkerboard
// shows through where it is transparent.
/**
 * @param {HTMLCanvasElement} canvas
 * @param {Picture} picture
 * @param {string} label
 */
function showPicture(canvas, picture, label) {
  canvas.width = picture.width;
  canvas.height = picture.height;
  canvas.setAttribute('aria-label', label);
  undrawn.set(canvas, picture);
  if (inView) inView.observe(canvas);
  else draw(canvas);
}

export { drawRest, forgetPictures, showPicture };
