// One line per file: its product as a download link (and where it was saved),
// the map's and the product's pictures, the choices it was made with, what
// every reader makes of it (the engine's verdict and lines) and its 3-D
// preview, or why it was not converted; each line can be removed, and one not
// converted tried again. Under them the progress bar with its status line.
import { zorel } from './api.js';
import { caption, quoted } from './captions.js';
import { drawRest, forgetPictures, showPicture } from './line-pictures.js';
import { Product, sameAsideDate } from './product.js';
import { readerLines, severityOf } from './reader-check.js';
/** @typedef {import('../../worker/protocol.js').ReaderDocument} ReaderDocument */
/** @typedef {import('../../worker/protocol.js').VerdictDocument} VerdictDocument */
/** @typedef {import('./api.js').ConvertOptions} ConvertOptions */
/**
 * A file's line: its product, or why there is none (`failed`, or
 * `leftAlone`: a product of ours not protected again); `userCopy` the
 * product this one mends as it was downloaded, while it is not downloaded
 * again; `retryable` a failure that trying again may mend (the engine's
 * `cause` "run", or one of the page's own), `cancelled` a file not started,
 * `retrying` one converted again, whose new line takes this one's place.
 * `wrongSize` when the reason is a size no reader takes (the sizes are
 * listed once, above).
 * @typedef {{item: HTMLElement, input: string, file: File, product: Product | null,
 *   failed: boolean, damaged: boolean, leftAlone?: boolean, wrongSize?: boolean,
 *   userCopy?: import('./product.js').Data, preview?: {source: File, bytes: Uint8Array,
 *   verdict: VerdictDocument, readers: ReaderDocument[]}, number?: HTMLElement,
 *   retryable?: boolean, cancelled?: boolean, retrying?: boolean}} Line
 */
/**
 * A product that a remedy's product of the same name replaces: the name it
 * was saved as in the folder, and the bytes the user downloaded of it.
 * @typedef {{savedAs?: string, downloaded: import('./product.js').Data | null}} Mended
 */
/** @typedef {{cause?: string, cancelled?: boolean}} Failure what a file's failure depends on */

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
// The pictures are one button: it opens them large.
const kPictures = '<button type="button" class="pictures" data-action="enlarge">' +
  '<canvas class="picture" role="img"></canvas><canvas class="picture" role="img"></canvas></button>';
const kLodCheck = '<div class="lod-check"><button type="button" class="small" data-action="preview">' +
  '3-D Preview</button><details><summary></summary></details></div>';
const kButton = '<button type="button" class="small"></button>';
// A line's own number: its place in the list, whichever lines a filter hides.
const kNumber = '<span class="line-number" aria-hidden="true"></span>';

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

// "66 KB": a product's file size on its line.
/** @param {number} bytes */
function fileSizeText(bytes) {
  if (bytes < 1024) return bytes + ' bytes';
  if (bytes < 1024 * 1024) return Math.round(bytes / 1024) + ' KB';
  return (bytes / (1024 * 1024)).toFixed(1) + ' MB';
}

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
   *   onEnlarge?: (line: Line) => void, folderOf?: (file: File) => string,
   *   sizesNote?: HTMLElement, uploadAdvice?: () => string | null}} parts
   */
  constructor({ list, progress, status, openPreview, optionsOf, saver, onRemove, onRetry, onEnlarge,
    folderOf, sizesNote, uploadAdvice }) {
    this.list = list;
    this.progress = progress;
    this.status = status;
    this.openPreview = openPreview;
    this.optionsOf = optionsOf;
    this.saver = saver;
    this.onRemove = onRemove;
    this.onRetry = onRetry;
    this.onEnlarge = onEnlarge;
    this.folderOf = folderOf;
    this.sizesNote = sizesNote;
    this.wrongSizes = 0; // lines not converted for their size
    this.uploadAdvice = uploadAdvice;
    /** @type {Product[]} */
    this.products = []; // in the order shown
    /** @type {Line[]} */
    this.lines = [];
    this.failures = 0;
    this.damaged = 0; // converted from a file cut short
    this.leftAlone = 0; // products of ours not protected again
    this.notStarted = 0; // files a Cancel dropped
    /** @type {Map<File, Line[]>} */
    this.places = new Map(); // lines converted again, by file, awaiting their new lines
    this.digits = 1; // of the list's last number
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
    // While a batch is converted again with a remedy: the products it
    // replaces, by their names in lower case.
    /** @type {Map<string, Mended> | null} */
    this.mending = null;
    /** @type {Set<Line>} */
    this.stale = new Set(); // lines whose products were downloaded before they were mended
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
      this.markDownloaded(link.line);
      return;
    }
    const at = this.lineAt(event.target, 'button[data-action]');
    if (!at) return;
    const { line } = at;
    // A line converted again waits for its new line.
    if (line.retrying) return;
    const action = at.found.dataset.action;
    if (action === 'remove' && this.onRemove) this.onRemove(line);
    else if (action === 'retry' && this.onRetry) this.onRetry(line);
    else if (action === 'preview') this.preview(line);
    else if (action === 'enlarge' && this.onEnlarge) this.onEnlarge(line);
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
    const line = this.lineOf.get(item);
    if (line) this.number(line, this.lines.length);
    if (!this.unshown) this.unshown = document.createDocumentFragment();
    this.unshown.append(item);
    if (!this.showTimer) this.showTimer = setTimeout(() => this.showLines(), kLinesEvery);
  }

  // A line's number, `n` being its place from 1; the list's numbers have
  // room for the longest.
  /**
   * @param {Line} line
   * @param {number} n
   */
  number(line, n) {
    if (!line.number) {
      line.number = cloned(kNumber);
      line.item.append(line.number);
    }
    line.number.textContent = n + '.';
    this.fitNumbers();
  }

  fitNumbers() {
    const digits = String(Math.max(this.lines.length, 1)).length;
    if (digits === this.digits) return;
    this.digits = digits;
    this.list.style.setProperty('--digits', String(digits));
  }

  // The line `line` is converted again: it stays where it is, counted as
  // waiting, until its new line takes its place.
  /** @param {Line} line */
  retrying(line) {
    if (line.retrying) return;
    line.retrying = true;
    line.item.classList.add('retrying');
    line.item.setAttribute('aria-busy', 'true');
    if (line.failed) this.failures -= 1;
    if (line.cancelled) this.notStarted -= 1;
    if (line.damaged) this.damaged -= 1;
    const waiting = this.places.get(line.file);
    if (waiting) waiting.push(line);
    else this.places.set(line.file, [line]);
    this.done -= 1;
    this.showProgress();
  }

  // A new line into the list: in the place of the file's line converted
  // again, or at the end.
  /** @param {Line} line */
  place(line) {
    const waiting = this.places.get(line.file);
    const old = waiting && waiting.shift();
    if (waiting && !waiting.length) this.places.delete(line.file);
    const at = old ? this.lines.indexOf(old) : -1;
    if (at < 0) {
      this.lines.push(line);
      this.show(line.item);
      return;
    }
    this.lines[at] = line;
    this.number(line, at + 1);
    if (old.product) {
      old.product.revoke();
      this.products.splice(this.products.indexOf(old.product), 1);
    }
    if (line.product) {
      // Products stay in the order of their lines.
      this.products.splice(this.products.indexOf(line.product), 1);
      const before = this.lines.slice(0, at).filter((l) => l.product).length;
      this.products.splice(before, 0, line.product);
    }
    const focused = old.item.contains(document.activeElement);
    forgetPictures(old.item);
    old.item.replaceWith(line.item);
    if (focused) {
      const next = /** @type {HTMLElement | null} */ (line.item.querySelector('a[download], button'));
      if (next) next.focus();
    }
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
    const { input, source, product, bytes, verdict, readers, notices, damage, pictures, width,
      height } = result;
    const entry = new Product(product, bytes, result.dateBytes);
    // The product of that name this one mends, when the batch is converted
    // again with a remedy.
    const mended = this.mending && this.mending.get(product.toLowerCase());
    if (mended) this.mending.delete(product.toLowerCase());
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
    const size = document.createElement('span');
    size.className = 'product-size';
    size.textContent = (width ? width + ' \u00d7 ' + height + ', ' : '') + fileSizeText(bytes.byteLength);
    name.append(' ', size);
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
      shown.setAttribute('aria-label', 'The map and the product of ' + input + ', large');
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
    this.place(line);
    this.sayFolders(line);
    if (this.saver && this.saver.folder) this.saveLine(line, mended);
    else if (mended && mended.downloaded) this.sayIfStale(line, mended.downloaded);
    this.step();
  }

  // A product mended after its first one was downloaded: said on its line
  // and in the status until it is downloaded again; nothing is said when
  // the bytes are the same (the date aside).
  /**
   * @param {Line} line
   * @param {import('./product.js').Data} downloaded
   */
  async sayIfStale(line, downloaded) {
    const { product } = line;
    if (await sameAsideDate(downloaded, product.data(), product.dateBytes)) return;
    if (!this.lines.includes(line) || product.downloaded) return;
    line.userCopy = downloaded;
    const said = document.createElement('div');
    said.className = 'notice warning stale';
    said.textContent = product.name + ' was downloaded before it was mended: download it again.';
    line.item.querySelector('.line-head').after(said);
    this.stale.add(line);
    if (!this.busy()) this.showStatus();
  }

  // The product written into the chosen folder, said on its line: in place
  // of the one it mends (`mended`) where the page may replace that.
  /**
   * @param {Line} line
   * @param {Mended} [mended]
   */
  async saveLine(line, mended) {
    const { product, item } = line;
    const said = document.createElement('div');
    said.className = 'saved';
    const folder = this.saver.name;
    said.textContent = 'Saving into "' + folder + '"…';
    item.querySelector('.line-head').after(said);
    try {
      const saved = await this.saver.save(product.name, product.data(), { dateBytes: product.dateBytes,
        replacing: mended && mended.savedAs });
      const { name, outcome, kept } = saved;
      said.dataset.outcome = outcome;
      said.dataset.name = name;
      if (outcome === 'replaced') {
        said.textContent = 'Saved into "' + folder + '": replaced ' + name + ' with the mended product';
      } else if (outcome === 'up-to-date') {
        said.textContent = '"' + folder + '" holds it as ' + name + ': up to date';
      } else {
        said.textContent = 'Saved into "' + folder + '" as ' + name +
          (name === product.name ? '' : ' (' + product.name + ' was taken there)');
      }
      if (kept) said.textContent += '; ' + kept + ' there is not as this page wrote it, and is kept';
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
    if (line.failed && line.retryable && line.file && this.onRetry) {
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

  // `file` is the file as it was given; `failure` what the failure depends
  // on, as the converter says (a `cause` of the file or the choices is not
  // offered again), and whether a Cancel dropped it.
  /**
   * @param {string} input
   * @param {string} reason
   * @param {File} file
   * @param {Failure} [failure]
   */
  skipped(input, reason, file, failure = {}) {
    this.failures += 1;
    const cancelled = Boolean(failure.cancelled);
    if (cancelled) this.notStarted += 1;
    // A size no reader takes: the sizes are listed once, above the lines.
    const sizes = zorel.supportedSizes ? ' (' + zorel.supportedSizes + ')' : null;
    const wrongSize = Boolean(sizes && reason.endsWith(sizes) &&
      reason.includes('is not a supported sculpt-map size'));
    if (wrongSize && sizes) reason = reason.slice(0, -sizes.length) + ' (the sizes are listed above)';
    this.noProduct(input, ': not converted: ' + reason, file, true, { cancelled, wrongSize,
      retryable: failure.cause !== 'file' && failure.cause !== 'settings' });
  }

  // A product of ours, not protected again: `why` in the engine's words.
  /**
   * @param {string} input
   * @param {string} why
   * @param {File} file
   */
  notProtected(input, why, file) {
    this.leftAlone += 1;
    this.noProduct(input, ': ' + why, file, false);
  }

  /**
   * @param {string} input
   * @param {string} said
   * @param {File} file
   * @param {boolean} failed
   * @param {{cancelled?: boolean, retryable?: boolean, wrongSize?: boolean}} [how]
   */
  noProduct(input, said, file, failed, how = {}) {
    const item = document.createElement('li');
    item.className = failed ? 'skipped' : 'left-alone';
    /** @type {Line} */
    const line = { item, input, file, product: null, failed, damaged: false, leftAlone: !failed,
      cancelled: Boolean(how.cancelled), retryable: Boolean(how.retryable),
      wrongSize: Boolean(how.wrongSize) };
    this.lineOf.set(item, line);
    if (line.wrongSize) {
      this.wrongSizes += 1;
      this.showSizes();
    }
    const head = document.createElement('div');
    head.className = 'line-head';
    const text = document.createElement('span');
    text.className = 'line-name';
    const what = document.createElement('strong');
    what.textContent = input;
    text.append(what, said);
    const buttons = document.createElement('span');
    buttons.className = 'line-buttons';
    this.addButtons(buttons, line);
    head.append(text, buttons);
    item.append(head);
    this.place(line);
    this.sayFolders(line);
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
    this.forget(line);
    this.renumber(at);
    this.showProgress();
    if (next) next.item.querySelector('button').focus();
  }

  // Takes these lines off the list at once; gives those it took.
  /** @param {Line[]} lines */
  removeAll(lines) {
    this.showLines();
    const going = new Set(lines.filter((line) => !line.retrying));
    if (!going.size) return [];
    const first = this.lines.findIndex((line) => going.has(line));
    this.lines = this.lines.filter((line) => !going.has(line));
    for (const line of going) this.forget(line);
    this.renumber(first);
    this.showProgress();
    return [...going];
  }

  // A line taken off the list, with its product and its counts.
  /** @param {Line} line */
  forget(line) {
    forgetPictures(line.item);
    line.item.remove();
    if (line.product) {
      line.product.revoke();
      this.products.splice(this.products.indexOf(line.product), 1);
    }
    if (line.failed) this.failures -= 1;
    if (line.cancelled) this.notStarted -= 1;
    if (line.damaged) this.damaged -= 1;
    if (line.leftAlone) this.leftAlone -= 1;
    this.stale.delete(line);
    if (line.wrongSize) this.wrongSizes -= 1;
    this.showSizes();
    this.given -= 1;
    this.done -= 1;
  }

  // The lines from `from` on numbered again after lines before them went.
  /** @param {number} from */
  renumber(from) {
    for (let n = Math.max(from, 0); n < this.lines.length; n++) {
      const line = this.lines[n];
      if (line.number) line.number.textContent = (n + 1) + '.';
    }
    this.fitNumbers();
  }

  // Lines of one name (compared without case) say the folder each file
  // came from, where it came from one.
  /** @param {Line} line */
  sayFolders(line) {
    if (!this.folderOf) return;
    const name = line.input.toLowerCase();
    const same = this.lines.filter((other) => other.input.toLowerCase() === name);
    if (same.length < 2) return;
    for (const other of same) {
      const folder = this.folderOf(other.file);
      if (!folder || other.item.querySelector('.line-from')) continue;
      const from = document.createElement('div');
      from.className = 'line-from';
      from.textContent = 'from ' + folder;
      other.item.querySelector('.line-head').after(from);
    }
  }

  // The sizes a sculpt map may have, said once while a line needs them.
  showSizes() {
    if (!this.sizesNote) return;
    this.sizesNote.hidden = this.wrongSizes === 0;
    if (this.wrongSizes) this.sizesNote.textContent = 'Sculpt-map sizes ZOREL reads: ' + zorel.supportedSizes + '.';
  }

  /** @param {Product} product */
  markGiven(product) {
    product.given = true;
    this.onChange();
  }

  // A line's product downloaded: one downloaded before it was mended is
  // up to date again.
  /** @param {Line} line */
  markDownloaded(line) {
    line.product.downloaded = true;
    this.freshen(line);
    this.markGiven(line.product);
  }

  /** @param {Line} line */
  freshen(line) {
    if (!this.stale.delete(line)) return;
    delete line.userCopy;
    const said = line.item.querySelector('.stale');
    if (said) said.remove();
    if (!this.busy()) this.showStatus();
  }

  // Every product handed over at once, as "Download all" does.
  markAllGiven() {
    for (const line of this.lines) {
      if (!line.product) continue;
      line.product.given = true;
      line.product.downloaded = true;
      this.freshen(line);
    }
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
    // Lines far from the view are laid out once the batch has ended.
    this.list.classList.toggle('growing', this.busy());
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
      : this.notStarted ? 'partial'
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
    } else if (this.notStarted) {
      // A Cancel: what was converted, and what is left for "Convert the rest".
      const failed = this.failures - this.notStarted;
      text = `Cancelled: ${this.products.length} converted` +
        (this.damaged ? ` (${this.damaged} from a damaged file)` : '') +
        (failed ? `, ${failed} not converted` : '') + `, ${this.notStarted} not started.`;
    } else if (this.failures === this.given) {
      text = this.given === 1 ? 'Not converted: the file failed.'
        : `None converted: all ${this.given} files failed.`;
    } else {
      text = `${this.products.length} converted` +
        (this.damaged ? ` (${this.damaged} from a damaged file)` : '') +
        `, ${this.failures} not converted` +
        (this.leftAlone ? `, ${this.leftAlone} left alone` : '') + '.';
    }
    // After a batch with products within 128 x 128: how to upload them.
    const within = this.lines.some((line) => line.preview && line.preview.readers.some(
      (reader) => reader.id === 'upload' && reader.figures.lossless));
    if (!this.busy() && within && this.uploadAdvice && this.uploadAdvice()) {
      text += ' ' + this.uploadAdvice() + '.';
    }
    // Products the user holds an unmended copy of, until downloaded again.
    if (!this.busy() && this.stale.size) {
      const names = [...this.stale].map((line) => line.product.name);
      text += names.length === 1 ? ` ${names[0]} was downloaded before it was mended: download it again.`
        : ` Downloaded before they were mended: ${names.join(', ')}: download them again.`;
    }
    // What was left out of a dropped folder or zip stays said.
    if (this.note) text += ' ' + this.note;
    if (extra) text += ' ' + extra;
    this.status.textContent = text;
  }

  busy() {
    return this.done < this.given;
  }

  // The batch converted again with a remedy: the lines go, and the product
  // each gives under a name replaces the one of that name, in the folder
  // too, and a product downloaded before is said until downloaded again.
  clearForMending() {
    /** @type {Map<string, Mended>} */
    const mending = new Map();
    for (const line of this.lines) {
      const { product } = line;
      if (!product) continue;
      mending.set(product.name.toLowerCase(), { savedAs: product.savedAs,
        downloaded: product.downloaded ? product.data() : line.userCopy || null });
    }
    this.clear();
    this.mending = mending;
  }

  clear() {
    for (const product of this.products) product.revoke();
    this.products = [];
    this.lines = [];
    this.fitNumbers();
    this.failures = 0;
    this.damaged = 0;
    this.leftAlone = 0;
    this.notStarted = 0;
    this.places.clear();
    this.stale.clear();
    this.mending = null;
    this.wrongSizes = 0;
    this.showSizes();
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
