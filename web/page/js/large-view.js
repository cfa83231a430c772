// A line's map and product side by side, large: each pixel a square
// (nearest neighbour) up to many screen pixels, a checkerboard where the
// product is transparent, and on request the pixels a sculpt-map reader
// takes as vertices marked, where the engine says they are.
import { zorel } from './api.js';

/** @typedef {import('../../worker/protocol.js').WholePicture} WholePicture */
/** @typedef {import('./api.js').ConvertOptions} ConvertOptions */

// Zoom levels: 1 fits the larger picture to its pane, each step doubles.
const kZooms = [1, 2, 4, 8, 16, 32, 64];
const kSvg = 'http://www.w3.org/2000/svg';

// One pane: a picture on a canvas at its own size, scaled by CSS, with an
// SVG of the same view box over it for the vertex marks.
class Pane {
  /**
   * @param {HTMLElement} scroller the pane's scrolling box
   * @param {HTMLElement} caption
   */
  constructor(scroller, caption) {
    this.scroller = scroller;
    this.caption = caption;
    this.frame = document.createElement('div');
    this.frame.className = 'large-frame';
    this.canvas = document.createElement('canvas');
    this.canvas.setAttribute('role', 'img');
    this.marks = document.createElementNS(kSvg, 'svg');
    this.marks.setAttribute('class', 'large-marks');
    this.marks.setAttribute('preserveAspectRatio', 'none');
    this.marks.setAttribute('aria-hidden', 'true');
    this.frame.append(this.canvas, this.marks);
    scroller.replaceChildren(this.frame);
    /** @type {WholePicture | null} */
    this.picture = null;
  }

  /**
   * @param {WholePicture} picture
   * @param {string} label
   */
  show(picture, label) {
    this.picture = picture;
    const { width, height } = picture;
    this.canvas.width = width;
    this.canvas.height = height;
    this.canvas.setAttribute('aria-label', label);
    const rgba = new Uint8ClampedArray(picture.rgba.buffer, picture.rgba.byteOffset, picture.rgba.byteLength);
    this.canvas.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
    // Each vertex pixel a one-pixel square: one path, drawn at any zoom.
    this.marks.setAttribute('viewBox', `0 0 ${width} ${height}`);
    const v = picture.vertices;
    let d = '';
    for (let i = 0; i + 1 < v.length; i += 2) d += `M${v[i]} ${v[i + 1]}h1v1h-1z`;
    const path = document.createElementNS(kSvg, 'path');
    path.setAttribute('d', d);
    this.marks.replaceChildren(path);
  }

  // The longest side on the screen that fits the picture in `width` x
  // `height` CSS pixels.
  /**
   * @param {number} width
   * @param {number} height
   */
  fitting(width, height) {
    if (!this.picture) return width;
    const longer = Math.max(this.picture.width, this.picture.height);
    return Math.min(width * longer / this.picture.width, height * longer / this.picture.height);
  }

  // The picture's size on the screen: `side` CSS pixels for its longer side;
  // the pane no taller than it needs.
  /** @param {number} side */
  scale(side) {
    if (!this.picture) return;
    const { width, height } = this.picture;
    const longer = Math.max(width, height);
    this.frame.style.width = (width * side) / longer + 'px';
    this.frame.style.height = (height * side) / longer + 'px';
  }

  vertexCount() {
    return this.picture ? this.picture.vertices.length / 2 : 0;
  }
}

class LargeView {
  /**
   * @param {{dialog: HTMLDialogElement, title: HTMLElement, zoomOut: HTMLButtonElement,
   *   zoomIn: HTMLButtonElement, zoomLabel: HTMLElement, marks: HTMLInputElement,
   *   mapPane: HTMLElement, mapCaption: HTMLElement, productPane: HTMLElement,
   *   productCaption: HTMLElement, status: HTMLElement, closeButton: HTMLElement}} elements
   */
  constructor({ dialog, title, zoomOut, zoomIn, zoomLabel, marks, mapPane, mapCaption, productPane,
    productCaption, status, closeButton }) {
    this.dialog = dialog;
    this.title = title;
    this.zoomOut = zoomOut;
    this.zoomIn = zoomIn;
    this.zoomLabel = zoomLabel;
    this.marksBox = marks;
    this.status = status;
    this.panes = [new Pane(mapPane, mapCaption), new Pane(productPane, productCaption)];
    this.zoom = 0; // index into kZooms
    this.opening = 0; // the last open() asked, so that a slow answer does not replace a later one
    /** @type {Element | null} */
    this.returnTo = null;
    zoomOut.addEventListener('click', () => this.setZoom(this.zoom - 1));
    zoomIn.addEventListener('click', () => this.setZoom(this.zoom + 1));
    marks.addEventListener('change', () => this.showMarks());
    closeButton.addEventListener('click', () => dialog.close());
    dialog.addEventListener('keydown', (event) => {
      if (event.target instanceof HTMLInputElement) return;
      if (event.key === '+' || event.key === '=') this.setZoom(this.zoom + 1);
      else if (event.key === '-') this.setZoom(this.zoom - 1);
      else return;
      event.preventDefault();
    });
    dialog.addEventListener('close', () => {
      this.opening += 1;
      for (const pane of this.panes) pane.canvas.width = 0; // let the big pictures go
      if (this.returnTo instanceof HTMLElement && this.returnTo.isConnected) this.returnTo.focus();
    });
    // Both panes show the same part of their pictures.
    const [first, second] = this.panes.map((pane) => pane.scroller);
    for (const [from, to] of [[first, second], [second, first]]) {
      from.addEventListener('scroll', () => {
        const x = from.scrollLeft / Math.max(1, from.scrollWidth - from.clientWidth);
        const y = from.scrollTop / Math.max(1, from.scrollHeight - from.clientHeight);
        const left = Math.round(x * (to.scrollWidth - to.clientWidth));
        const top = Math.round(y * (to.scrollHeight - to.clientHeight));
        if (Math.abs(to.scrollLeft - left) > 1 || Math.abs(to.scrollTop - top) > 1) to.scrollTo(left, top);
      });
    }
    window.addEventListener('resize', () => { if (dialog.open) this.layout(); });
  }

  // Opens the view of file `input` (`source`, converted with `options`) and
  // its product `productName`; gives {error} when the pictures cannot be had.
  /**
   * @param {string} input
   * @param {File} source
   * @param {ConvertOptions | undefined} options
   * @param {string} productName
   * @returns {Promise<{error?: string}>}
   */
  async open(input, source, options, productName) {
    const asked = ++this.opening;
    this.returnTo = document.activeElement;
    this.title.textContent = input + ' and ' + productName;
    this.status.textContent = 'Drawing the pictures at their own size…';
    for (const pane of this.panes) pane.caption.textContent = '';
    if (!this.dialog.open) this.dialog.showModal();
    const pictures = await zorel.closeUp(input, source, options);
    if (asked !== this.opening) return {};
    if ('error' in pictures) {
      this.dialog.close();
      return { error: pictures.error };
    }
    const { map, product } = pictures;
    const [mapPane, productPane] = this.panes;
    mapPane.show(map, 'The map ' + input);
    productPane.show(product, 'The product ' + productName);
    mapPane.caption.textContent = 'The map: ' + input + ', ' + map.width + ' \u00d7 ' + map.height;
    productPane.caption.textContent = 'The product: ' + productName + ', ' + product.width +
      ' \u00d7 ' + product.height;
    this.zoom = 0;
    this.layout();
    this.showMarks();
    return {};
  }

  /** @param {number} level */
  setZoom(level) {
    this.zoom = Math.max(0, Math.min(kZooms.length - 1, level));
    this.layout();
  }

  // At zoom 1 both pictures fit their panes, at the same size on the
  // screen whatever their pixels: the map and its product side by side.
  layout() {
    const box = this.panes[0].scroller;
    const most = parseFloat(getComputedStyle(box).maxHeight) || 400;
    const fit = Math.max(64, Math.min(...this.panes.map((pane) => pane.fitting(box.clientWidth - 2, most - 2))));
    for (const pane of this.panes) pane.scale(fit * kZooms[this.zoom]);
    this.zoomLabel.textContent = kZooms[this.zoom] + '\u00d7';
    this.zoomOut.disabled = this.zoom === 0;
    this.zoomIn.disabled = this.zoom === kZooms.length - 1;
  }

  showMarks() {
    const on = this.marksBox.checked;
    for (const pane of this.panes) pane.marks.classList.toggle('shown', on);
    if (!on) {
      this.status.textContent = '';
      return;
    }
    // What is marked, or why nothing is.
    this.status.textContent = this.panes.map((pane, n) => {
      const what = n === 0 ? 'the map' : 'the product';
      const count = pane.vertexCount();
      return count ? count + ' vertex pixels marked in ' + what
        : 'no vertex pixels in ' + what + ': ' + pane.picture.width + 'x' + pane.picture.height +
          ' is not a sculpt-map size';
    }).join('; ') + '.';
  }
}

export { LargeView };
