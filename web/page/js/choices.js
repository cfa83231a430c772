// The setup choices: the engine's options (output size, protect method, "Keep
// the shape for every reader") and the stamp, remembered so that the page
// opens as it was left: the options in localStorage, the stamp picture in
// IndexedDB (StampStore), whatever its size. What cannot be remembered
// or read back is said (notes), never dropped quietly.
import { zorel } from './api.js';
import { quoted } from './captions.js';
import { StampStore } from './stamp-store.js';

/** @typedef {import('./stamp-store.js').KeptStamp} Stamp a stamp picture held in the page */
/** @typedef {import('../../worker/protocol.js').OptionValues} OptionValues */
/**
 * What is remembered in localStorage: each option's word, and the stamp's
 * name (or, from before the store, the stamp itself).
 * @typedef {{[option: string]: unknown, stampName?: string,
 *   stamp?: {name: string, base64: string}}} Stored
 */

const kKey = 'ZOREL Setup';

/** @param {string} text */
function fromBase64(text) {
  const raw = atob(text);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

class Choices {
  /** @param {typeof StampStore} [store] */
  constructor(store) {
    this.store = store || StampStore;
    // Each option as the user chose it (the engine's words), kept and
    // remembered as chosen: choosing "TGA:Original size" and back gives the
    // user's method again.
    /** @type {{[option: string]: unknown}} */
    this.wanted = {};
    // What a conversion takes: `wanted` brought into range by the engine
    // (zorel.normalize); empty, the engine's defaults, until settle().
    /** @type {OptionValues} */
    this.values = {};
    /** @type {Stamp | null} */
    this.stamp = null; // null for the built-in stamp
    /** @type {Stored} */
    this.stored = {};
    // The name of the stamp the store holds for the next visit, once it does.
    /** @type {string | null} */
    this.keptStamp = null;
    // The record of a stamp from before the store, kept until it is in the store.
    /** @type {{name: string, base64: string} | null} */
    this.legacyStamp = null;
    this.stampWrites = 0;
    this.loaded = Promise.resolve();
    this.settled = false;
    // What could not be remembered or read back, by topic ("remembered",
    // "save", "stamp").
    /** @type {{[topic: string]: string}} */
    this.notes = {};
    /** @type {((choices: Choices) => void)[]} */
    this.listeners = [];
    /** @type {((notes: {[topic: string]: string}) => void)[]} */
    this.noteListeners = [];
    /** @type {Promise<void> | null} */
    this.settling = null;
    /** @type {Promise<void> | null} */
    this.stampKept = null;
  }

  // The engine brings the choices into range as they change; the user's
  // own are kept.
  /** @param {{[option: string]: unknown, stamp?: Stamp | null}} changes */
  set(changes) {
    const options = Object.assign({}, changes);
    if ('stamp' in options) {
      this.stamp = options.stamp;
      delete options.stamp;
      this.keepStamp();
    }
    const wanted = Object.assign({}, this.wanted, options);
    this.values = zorel.normalize(wanted);
    this.wanted = wanted;
    this.save();
    for (const listener of this.listeners) listener(this);
  }

  /** @param {(choices: Choices) => void} listener */
  onChange(listener) {
    this.listeners.push(listener);
  }

  /** @param {(notes: {[topic: string]: string}) => void} listener */
  onNote(listener) {
    this.noteListeners.push(listener);
  }

  /**
   * @param {string} topic
   * @param {string} text
   */
  note(topic, text) {
    if ((this.notes[topic] || '') === text) return;
    if (text) this.notes[topic] = text;
    else delete this.notes[topic];
    for (const listener of this.noteListeners) listener(this.notes);
  }

  /** @returns {import('./api.js').ConvertOptions} */
  options() {
    /** @type {import('./api.js').ConvertOptions} */
    const options = Object.assign({}, this.values);
    if (this.stamp) options.stamp = this.stamp;
    return options;
  }

  // Reads what was remembered: the options' words at once (checked by the
  // engine in settle), the stamp from the store (`loaded`).
  load() {
    let text = null;
    try {
      text = localStorage.getItem(kKey);
    } catch (error) {
      this.note('remembered', 'The setup of the last visit cannot be read in this browser (' +
        error.message + '): the defaults are used.');
    }
    try {
      const stored = JSON.parse(text || '{}');
      this.stored = stored && typeof stored === 'object' ? stored : {};
    } catch (error) {
      this.stored = {};
      this.note('remembered', 'The setup remembered from the last visit is damaged: the defaults are used.');
    }
    this.loaded = this.loadStamp();
  }

  async loadStamp() {
    /** @param {string} text */
    const said = (text) => {
      // A stamp chosen meanwhile is the one that counts.
      if (this.stampWrites === 0) this.note('stamp', text + ': the built-in picture is used.');
    };
    const legacy = this.stored.stamp;
    if (legacy && typeof legacy.name === 'string') {
      // Remembered in localStorage before the store: moved into it.
      let stamp;
      try {
        stamp = { name: legacy.name, bytes: fromBase64(legacy.base64) };
      } catch (error) {
        return said('The stamp picture "' + legacy.name + '" remembered from the last visit is damaged');
      }
      if (this.stampWrites) return;
      this.stamp = stamp;
      this.legacyStamp = legacy;
      try {
        await this.store.write(stamp);
      } catch (error) {
        return; // still in localStorage, and found there next time
      }
      if (this.stamp !== stamp) return;
      this.legacyStamp = null;
      this.keptStamp = stamp.name;
      this.save();
      return;
    }
    const name = this.stored.stampName;
    if (typeof name !== 'string') return;
    let kept;
    try {
      kept = await this.store.read();
    } catch (error) {
      return said('The stamp picture "' + name + '" of the last visit cannot be read back (' +
        this.store.why(error) + ')');
    }
    if (!kept || kept.name !== name) {
      return said('The stamp picture "' + name + '" of the last visit is no longer kept in this browser');
    }
    if (this.stampWrites) return;
    this.stamp = kept;
    this.keptStamp = name;
  }

  // The stamp of the moment into the store (or the store emptied for the
  // built-in one); said plainly when the browser refuses it.
  keepStamp() {
    const stamp = this.stamp;
    const write = ++this.stampWrites;
    this.keptStamp = null; // until the store has it
    this.legacyStamp = null;
    this.note('stamp', '');
    this.stampKept = this.store.write(stamp).then(() => {
      if (write !== this.stampWrites) return;
      this.keptStamp = stamp ? stamp.name : null;
      this.save();
    }, (error) => {
      // Without a stamp the record names none: the built-in one comes back anyway.
      if (write !== this.stampWrites || !stamp) return;
      this.note('stamp', 'The stamp picture "' + stamp.name + '" could not be kept in this browser (' +
        this.store.why(error) + '): it is used until the page is closed, and after a reload ' +
        'the built-in picture is used.');
    });
  }

  // Once zorel is ready: each remembered option the engine knows; the
  // others at its defaults, said. Settles once, whoever asks first.
  settle() {
    if (!this.settling) this.settling = this.settleOnce();
    return this.settling;
  }

  async settleOnce() {
    await this.loaded;
    /** @type {{[option: string]: unknown}} */
    const wanted = zorel.normalize({});
    /** @type {string[]} */
    const unknown = [];
    for (const option of zorel.choices()) {
      const value = this.stored[option.name];
      if (value === undefined) continue;
      try {
        zorel.normalize({ [option.name]: value });
        wanted[option.name] = value;
      } catch (error) {
        unknown.push('the ' + option.name + ' "' + value + '" is not one this version knows: ' +
          quoted(option.name, wanted[option.name]) + ' is used');
      }
    }
    if (unknown.length) this.note('remembered', 'Of the setup remembered, ' + unknown.join('; ') + '.');
    this.wanted = wanted;
    this.values = zorel.normalize(wanted);
    this.settled = true;
  }

  save() {
    // Before settle() the options remembered stay as they were.
    const stored = Object.assign({}, this.settled ? this.wanted : this.stored);
    delete stored.stamp;
    delete stored.stampName;
    if (this.legacyStamp) stored.stamp = this.legacyStamp;
    else if (this.keptStamp !== null) stored.stampName = this.keptStamp;
    try {
      localStorage.setItem(kKey, JSON.stringify(stored));
      this.note('save', '');
    } catch (error) {
      this.note('save', 'The setup cannot be remembered in this browser (' + this.store.why(error) +
        '): it holds until the page is closed.');
    }
  }
}

export { Choices };
