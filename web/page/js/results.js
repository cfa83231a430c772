// One line per file: its product as a download link (and where it was saved),
// the map's and the product's pictures, the choices it was made with, what
// every reader makes of it (the engine's verdict and lines) and its 3-D
// preview, or why it was not converted; each line can be removed, and one not
// converted tried again. Under them the progress bar with its status line.
import { zorel } from './api.js';
import { caption, quoted } from './captions.js';
import { drawRest, forgetPictures, showPicture } from './line-pictures.js';
import { Product } from './product.js';
import { readerLines, severityOf } from './reader-check.js';
/** @typedef {import('../../worker/protocol.js').ReaderDocument} ReaderDocument */
/** @typedef {import('../../worker/protocol.js').VerdictDocument} VerdictDocument */
/** @typedef {import('./api.js').ConvertOptions} ConvertOptions */
/**
 * A file's line: its product, or why there is none.
 * @typedef {{item: HTMLElement, input: string, file: File, product: Product | null,
 *   failed: boolean, damaged: boolean, preview?: {source: File, bytes: Uint8Array,
 *   verdict: VerdictDocument, readers: ReaderDocument[]}}} Line
 */

// The choices a product was made with, as the setup words them: each
// list's caption, each switch that is on.
/** @param {ConvertOptions} options */
function choicesText(options) {
  const parts = [];
  for (const option of zorel.choices()) {
    const value = options[option.name];
    if (!option.isSwitch) parts.push(caption(option.name, value));
    else if (value) parts.push(caption(option.name, '1'));
  }
  parts.push('mask: ' + (options.stamp ? options.stamp.name : 'Built-in'));
  return parts.join(', ');
}

// A line's elements are cloned from templates made once, and the list
// answers its lines' links and buttons itself: in a batch of many small
// maps, making each element and listener one by one was a good part of a
// line's time.
/** @type {Map<string, HTMLTemplateElement>} */
const templates = new Map();
/**
 * @param {string} html
 * @returns {HTMLElement}
 */
function cloned(html) {
  let made = templates.get(html);
  if (!made) {
    made = document.createElement('template');
    made.innerHTML = html;
    templates.set(html, made);
  }
  return /** @type {HTMLElement} */ (made.content.firstElementChild.cloneNode(true));
}
const kConvertedLine = '<li class="converted"><div class="line-head"><span class="line-name">' +
  '<a href="#"></a></span><span class="line-buttons"></span></div>' +
  '<div class="line-body"><div class="line-details"></div></div></li>';
const kPictures = '<div class="pictures"><canvas class="picture" role="img"></canvas>' +
  '<canvas class="picture" role="img"></canvas></div>';
const kLodCheck = '<div class="lod-check"><button type="button" class="small" data-action="preview">' +
  '3-D Preview</button><details><summary></summary></details></div>';
const kButton = '<button type="button" class="small"></button>';

/**
 * @param {string} text
 * @param {string} label
 * @param {string} action
 */
function smallButton(text, label, action) {
  const button = cloned(kButton);
  button.textContent = text;
  button.setAttribute('aria-label', label);
  button.dataset.action = action;
  return button;
}

const kLinesEvery = 100; // ms

class Results {
  // `openPreview(name, sourceBytes, productBytes, check)` opens the 3-D
  // preview and gives {error} when it cannot; `optionsOf(file)` the choices
  // a file was given with; `saver` the folder products are saved into;
  // `onRemove(line)` and `onRetry(line)` the lines' buttons.
  /**
   * @param {{list: HTMLElement, progress: HTMLProgressElement, status: HTMLElement,
   *   openPreview: (name: string, source: File, bytes: Uint8Array,
   *     check: {verdict: VerdictDocument, readers: ReaderDocument[]}) => Promise<{error?: string}>,
   *   optionsOf?: (file: File) => ConvertOptions | undefined,
   *   saver?: import('./folder-save.js').FolderSaver,
   *   onRemove?: (line: Line) => void, onRetry?: (line: Line) => void,
   *   uploadAdvice?: () => string | null}} parts
   */
  constructor({ list, progress, status, openPreview, optionsOf, saver, onRemove, onRetry, uploadAdvice }) {
    this.list = list;
    this.progress = progress;
    this.status = status;
    this.openPreview = openPreview;
    this.optionsOf = optionsOf;
    this.saver = saver;
    this.onRemove = onRemove;
    this.onRetry = onRetry;
    this.uploadAdvice = uploadAdvice;
    /** @type {Product[]} */
    this.products = []; // in the order shown
    /** @type {Line[]} */
    this.lines = [];
    this.failures = 0;
    this.damaged = 0; // converted from a file cut short
    this.given = 0;
    this.done = 0;
    this.onChange = () => {};
    this.note = '';
    /** @type {ReturnType<typeof setTimeout> | 0} */
    this.barTimer = 0; // the bar's next drawing, while a batch runs
    /** @type {DocumentFragment | null} */
    this.unshown = null; // lines not yet in the list, while a batch runs
    /** @type {ReturnType<typeof setTimeout> | 0} */
    this.showTimer = 0;
    /** @type {WeakMap<Element, Line>} */
    this.lineOf = new WeakMap(); // a line's <li> -> its line
    list.addEventListener('click', (event) => this.clicked(event));
    // A product's link gets its address as a pointer comes over it, it takes
    // the focus or its menu is opened, before the browser follows it.
    for (const type of ['pointerover', 'focusin', 'contextmenu']) {
      list.addEventListener(type, (event) => this.arm(event.target));
    }
  }

  // The line an element of the list is part of, with the link or button
  // the element is in.
  /**
   * @param {EventTarget} target
   * @param {string} selector
   * @returns {{line: Line, found: HTMLElement} | null}
   */
  lineAt(target, selector) {
    const found = target instanceof Element
      ? /** @type {HTMLElement | null} */ (target.closest(selector)) : null;
    const item = found && found.closest('li');
    const line = item && this.lineOf.get(item);
    return line ? { line, found } : null;
  }

  /** @param {EventTarget} target */
  arm(target) {
    const at = this.lineAt(target, 'a[download]');
    if (at && at.line.product && at.found.getAttribute('href') === '#') {
      at.found.setAttribute('href', at.line.product.url());
    }
    return at;
  }

  /** @param {Event} event */
  clicked(event) {
    const link = this.arm(event.target);
    if (link) {
      this.markGiven(link.line.product);
      return;
    }
    const at = this.lineAt(event.target, 'button[data-action]');
    if (!at) return;
    const { line } = at;
    const action = at.found.dataset.action;
    if (action === 'remove' && this.onRemove) this.onRemove(line);
    else if (action === 'retry' && this.onRetry) this.onRetry(line);
    else if (action === 'preview') this.preview(line);
  }

  /** @param {Line} line */
  async preview(line) {
    const { source, bytes, verdict, readers } = line.preview;
    const opened = await this.openPreview(line.input, source, bytes, { verdict, readers });
    if (opened.error !== undefined) this.showStatus('No 3-D preview of ' + line.input + ': ' + opened.error);
  }

  // While a batch runs its lines join the list a few times a second, not
  // one by one: the browser lays the list out again each time lines join it,
  // which cost more than drawing them. The last ones join as the batch ends.
  /** @param {HTMLElement} item */
  show(item) {
    if (!this.unshown) this.unshown = document.createDocumentFragment();
    this.unshown.append(item);
    if (!this.showTimer) this.showTimer = setTimeout(() => this.showLines(), kLinesEvery);
  }

  showLines() {
    clearTimeout(this.showTimer);
    this.showTimer = 0;
    if (this.unshown) this.list.append(this.unshown);
    this.unshown = null;
  }

  /** @param {number} count */
  added(count) {
    this.given += count;
    this.showProgress();
  }

  // A product's line, from zorel.convert's answer (the fields zorel-cli
  // --json writes) with where it came from: `input` the file's name and
  // `source` its bytes; `product` and `bytes`; `verdict` and `readers`, what
  // every reader makes of the product when they were checked; `notices` what
  // the core says of it besides (an input that is itself a product of ours);
  // `damage` what the reader made up of a file that holds less than its
  // header promises ('' for a clean file); `pictures` the map's and the
  // product's pixels, {map, product}, when the converter gives them.
  /**
   * @param {import('./api.js').Converted & {input: string, source: File}} result
   */
  converted(result) {
    const { input, source, product, bytes, verdict, readers, notices, damage, pictures } = result;
    const entry = new Product(product, bytes);
    this.products.push(entry);
    const item = cloned(kConvertedLine);
    const line = { item, input, file: source, product: entry, failed: false, damaged: false,
      preview: { source, bytes, verdict, readers } };
    this.lineOf.set(item, line);
    const [head, body] = item.children;
    const [name, buttons] = head.children;
    const link = /** @type {HTMLAnchorElement} */ (name.firstElementChild);
    link.download = product;
    link.textContent = product;
    name.prepend(input + ' \u2192 ');
    this.addButtons(buttons, line);
    const options = this.optionsOf && this.optionsOf(source);
    if (options) {
      const used = document.createElement('div');
      used.className = 'line-choices';
      used.textContent = choicesText(options);
      head.after(used);
    }
    // The pictures on the left, what is said of the product beside them.
    const details = body.firstElementChild;
    if (pictures && pictures.map && pictures.product) {
      const shown = cloned(kPictures);
      const [map, made] = /** @type {HTMLCollectionOf<HTMLCanvasElement>} */ (shown.children);
      showPicture(map, pictures.map, 'The map ' + input);
      showPicture(made, pictures.product, 'The product ' + product);
      body.prepend(shown);
    }
    if (damage) {
      line.damaged = true;
      this.damaged += 1;
      const said = document.createElement('div');
      said.className = 'notice warning';
      said.textContent = input + ': ' + damage;
      details.append(said);
    }
    for (const notice of notices || []) {
      const said = document.createElement('div');
      said.className = 'notice warning';
      said.textContent = 'warning: ' + input + ' ' + notice;
      details.append(said);
    }
    // The page's batch always asks the readers.
    details.append(this.lodCheck(input, verdict, readers));
    this.lines.push(line);
    this.show(item);
    if (this.saver && this.saver.folder) this.saveLine(line);
    this.step();
  }

  // The product written into the chosen folder, said on its line.
  /** @param {Line} line */
  async saveLine(line) {
    const { product, item } = line;
    const said = document.createElement('div');
    said.className = 'saved';
    const folder = this.saver.name;
    said.textContent = 'Saving into "' + folder + '"…';
    item.querySelector('.line-head').after(said);
    try {
      const name = await this.saver.save(product.name, product.data());
      said.textContent = 'Saved into "' + folder + '" as ' + name +
        (name === product.name ? '' : ' (' + product.name + ' was taken there)');
      product.savedAs = name;
      this.markGiven(product);
    } catch (error) {
      said.classList.add('warning');
      said.textContent = 'Not saved into "' + folder + '": ' + error.message +
        '; its link still downloads it.';
    }
  }

  /**
   * @param {Element} box
   * @param {Line} line
   */
  addButtons(box, line) {
    if (line.failed && line.file && this.onRetry) {
      box.append(smallButton('Retry', 'Retry ' + line.input, 'retry'));
    }
    if (this.onRemove) box.append(smallButton('Remove', 'Remove ' + line.input, 'remove'));
  }

  // What every reader makes of the product, in the engine's words: its
  // verdict, with the readers' lines under it, and the remedy when a lossy
  // upload moves it.
  /**
   * @param {string} input
   * @param {VerdictDocument} verdict
   * @param {ReaderDocument[]} readers
   */
  lodCheck(input, verdict, readers) {
    const box = cloned(kLodCheck);
    const [button, details] = box.children;
    button.setAttribute('aria-label', '3-D Preview of ' + input);
    const summary = details.firstElementChild;
    summary.textContent = 'Verdict: ' + verdict.words;
    summary.className = severityOf(verdict);
    const said = readerLines(readers);
    if (said.length) {
      const lines = document.createElement('pre');
      lines.textContent = said.join('\n');
      details.append(lines);
    }
    if (verdict.kind === 'upload-moves' && verdict.remedy) {
      const note = document.createElement('p');
      note.className = 'lossy-note';
      note.textContent = verdict.remedy + '.';
      box.append(note);
    }
    return box;
  }

  // `file` is the file as it was given.
  /**
   * @param {string} input
   * @param {string} reason
   * @param {File} file
   */
  skipped(input, reason, file) {
    this.failures += 1;
    const item = document.createElement('li');
    item.className = 'skipped';
    /** @type {Line} */
    const line = { item, input, file,
      product: null, failed: true, damaged: false };
    this.lineOf.set(item, line);
    const head = document.createElement('div');
    head.className = 'line-head';
    const text = document.createElement('span');
    text.className = 'line-name';
    const what = document.createElement('strong');
    what.textContent = input;
    text.append(what, ': not converted: ' + reason);
    const buttons = document.createElement('span');
    buttons.className = 'line-buttons';
    this.addButtons(buttons, line);
    head.append(text, buttons);
    item.append(head);
    this.lines.push(line);
    this.show(item);
    this.step();
  }

  // Takes a line off the list with its product; the focus goes to the
  // next line's first button, or the list's neighbour.
  /** @param {Line} line */
  remove(line) {
    this.showLines();
    const at = this.lines.indexOf(line);
    if (at < 0) return;
    this.lines.splice(at, 1);
    const next = this.lines[at] || this.lines[at - 1];
    forgetPictures(line.item);
    line.item.remove();
    if (line.product) {
      line.product.revoke();
      this.products.splice(this.products.indexOf(line.product), 1);
    }
    if (line.failed) this.failures -= 1;
    if (line.damaged) this.damaged -= 1;
    this.given -= 1;
    this.done -= 1;
    this.showProgress();
    if (next) next.item.querySelector('button').focus();
  }

  /** @param {Product} product */
  markGiven(product) {
    product.given = true;
    this.onChange();
  }

  // Every product handed over at once, as "Download all" does.
  markAllGiven() {
    for (const product of this.products) product.given = true;
    this.onChange();
  }

  // Products neither downloaded nor saved.
  notGiven() {
    return this.products.filter((p) => !p.given).length;
  }

  step() {
    this.done += 1;
    this.showProgress();
  }

  // While a batch runs the bar and the status are drawn with its lines, ten
  // times a second, not once a file: each drawing makes the browser paint the
  // page again. How it ended, at once.
  showProgress() {
    if (this.busy()) {
      if (!this.barTimer) {
        this.barTimer = setTimeout(() => {
          this.barTimer = 0;
          this.drawProgress();
        }, kLinesEvery);
      }
    } else {
      clearTimeout(this.barTimer);
      this.barTimer = 0;
      this.showLines();
      this.drawProgress();
      drawRest();
    }
    this.onChange();
  }

  drawProgress() {
    // <progress> needs a maximum above 0.
    this.progress.max = Math.max(this.given, 1);
    this.progress.value = this.done;
    // The bar and the status line say how the batch went, not only that it
    // ended: every file failed, some did (or were damaged), or all converted.
    const outcome = this.given === 0 || this.busy() ? ''
      : this.failures === this.given ? 'failed'
        : this.failures || this.damaged ? 'partial' : 'converted';
    for (const element of [this.progress, this.status]) {
      if (outcome) element.dataset.outcome = outcome;
      else delete element.dataset.outcome;
    }
    this.showStatus();
  }

  /** @param {string} [extra] */
  showStatus(extra) {
    let text;
    if (this.given === 0) {
      text = 'Ready.';
    } else if (this.busy()) {
      text = `Converting ${this.done + 1} of ${this.given}…`;
    } else if (this.failures === this.given) {
      text = this.given === 1 ? 'Not converted: the file failed.'
        : `None converted: all ${this.given} files failed.`;
    } else {
      text = `${this.products.length} converted` +
        (this.damaged ? ` (${this.damaged} from a damaged file)` : '') +
        `, ${this.failures} not converted.`;
    }
    // After a batch with products within 128 x 128: how to upload them.
    const within = this.lines.some((line) => line.preview && line.preview.readers.some(
      (reader) => reader.id === 'upload' && reader.figures.lossless));
    if (!this.busy() && within && this.uploadAdvice && this.uploadAdvice()) {
      text += ' ' + this.uploadAdvice() + '.';
    }
    // What was left out of a dropped folder or zip stays said.
    if (this.note) text += ' ' + this.note;
    if (extra) text += ' ' + extra;
    this.status.textContent = text;
  }

  busy() {
    return this.done < this.given;
  }

  clear() {
    for (const product of this.products) product.revoke();
    this.products = [];
    this.lines = [];
    this.failures = 0;
    this.damaged = 0;
    clearTimeout(this.showTimer);
    this.showTimer = 0;
    if (this.unshown) forgetPictures(this.unshown);
    this.unshown = null;
    forgetPictures(this.list);
    this.list.replaceChildren();
    this.given = 0;
    this.done = 0;
    this.showProgress();
  }
}

export { Results };
