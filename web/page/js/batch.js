// Converts the files given to the page, on every converter at once, and
// shows each file's line in the order the files were given; everything listed
// since the last "Clear" is one batch, numbered as one folder. The batch keeps
// its files with the choices each was converted with, so that it can be
// converted again with a verdict's remedy without the files being given again, and
// one file retried or removed.
//
//   batch.cancel()        files not yet converted are dropped, each said on its line
//   batch.retry(inputs)   the files (as given to add) converted again with their choices
//   batch.remove(input)   the file forgotten; dropped if it is still waiting
import { zorel } from './api.js';
/** @typedef {import('./api.js').ConvertOptions} ConvertOptions */
/** @typedef {import('./api.js').ConvertResult} ConvertResult */
/** @typedef {import('../../worker/protocol.js').Remedy} Remedy */
/** @typedef {{file: File, options: ConvertOptions}} Entry a file given, with its choices */

// Requests ahead of the line shown last, per converter: enough that none waits.
const kAheadPerWorker = 8;

// An exception's words for a person.
/** @param {any} error */
function wordsOf(error) {
  return String((error && error.message) || error);
}

class Batch {
  /**
   * @param {import('./results.js').Results} results
   * @param {import('./choices.js').Choices} choices
   */
  constructor(results, choices) {
    this.results = results;
    this.choices = choices;
    /** @type {import('./api.js').Batch | null} */
    this.batch = null;
    /** @type {Promise<unknown>} */
    this.queue = Promise.resolve();
    this.controller = new AbortController();
    this.onIdle = () => {};
    /** @type {Entry[]} */
    this.entries = [];
    /** @type {Map<File, Entry>} */
    this.entryByFile = new Map();
    /** @type {Set<File>} */
    this.removed = new Set();
    /** @type {Map<File, string>} */
    this.mendableFiles = new Map();
    this.forget();
    Batch.current = this;
  }

  // The page's batch, the one page.js makes.
  /** @type {Batch | null} */
  static current = null;

  // `options` (the engine's options and the stamp) convert these files
  // instead of the choices of the moment.
  /**
   * @param {File[]} files
   * @param {ConvertOptions} [options]
   */
  add(files, options) {
    if (!files.length) return;
    if (!this.batch) this.batch = zorel.newBatch();
    const entries = this.entries;
    this.results.added(files.length);
    // Each file keeps the choices made when it was given; before the engine
    // is ready none can have been made, and the remembered ones are known
    // once it is and the stamp is read back.
    const given = options || (this.choices.settled ? this.choices.options() : null);
    this.enqueue(files, async () => {
      // Without the engine each file is given the reason by zorel.convert.
      if (await zorel.ready.then(() => true, () => false)) await this.choices.settle();
      const chosen = given || this.choices.options();
      for (const file of files) this.keep(entries, file, chosen);
      return chosen;
    });
  }

  // Converts `files` after those given before them, with the options
  // `optionsOf` gives once their turn comes. A Cancel until then drops them.
  /**
   * @param {File[]} files
   * @param {() => Promise<ConvertOptions>} optionsOf
   */
  enqueue(files, optionsOf) {
    const batch = this.batch;
    const signal = this.controller.signal;
    const unshown = new Set(files);
    // The queue never stops: what throws is said and the next files go on.
    this.queue = this.queue.then(async () => {
      const chosen = await optionsOf();
      return this.run(files, Object.assign({}, chosen, { batch, lodCheck: true, pictures: true,
        verdictsOnly: true, signal, skipProducts: this.intoFolder() }), unshown);
    }).catch((error) => this.broke(error, unshown));
    return this.queue;
  }

  // Something of the page threw while the batch was converted: each file
  // not shown yet says so on its line, and the status too; never silent.
  /**
   * @param {any} error
   * @param {Set<File>} unshown
   */
  broke(error, unshown) {
    const why = 'the page stopped converting this batch: ' + wordsOf(error);
    console.error(error);
    for (const file of unshown) {
      try {
        this.results.skipped(file.name, why, file);
      } catch (ignored) {
        this.results.step();
      }
    }
    try {
      this.results.showStatus(why[0].toUpperCase() + why.slice(1) + '.');
      this.onIdle();
    } catch (ignored) {
      console.error(ignored);
    }
  }

  // Products are saved into a folder: an input that is a product of ours is
  // left alone there, as zorel-cli leaves it, for a second run to add nothing.
  intoFolder() {
    return Boolean(this.results.saver && this.results.saver.folder);
  }

  // The answer of zorel.convert, or {reason} when it threw.
  /**
   * @param {File} file
   * @param {ConvertOptions} options
   * @returns {Promise<ConvertResult>}
   */
  static convert(file, options) {
    try {
      return zorel.convert(file.name, file, options)
        .catch((error) => ({ reason: 'the converter failed: ' + wordsOf(error) }));
    } catch (error) {
      return Promise.resolve({ reason: 'the converter failed: ' + wordsOf(error) });
    }
  }

  // Shows one file's answer on its line; a line that cannot be shown says so.
  /**
   * @param {File} file
   * @param {ConvertResult} answer
   * @param {ConvertOptions} options
   * @param {Set<File>} unshown
   */
  show(file, answer, options, unshown) {
    unshown.delete(file);
    try {
      if ('reason' in answer) {
        this.results.skipped(file.name, answer.reason, file, answer);
        return;
      }
      if ('skipped' in answer) {
        this.results.notProtected(file.name, answer.skipped, file);
        return;
      }
      // The engine's verdict, not the page's: it names the action that
      // mends the product, when one does.
      // Only a remedy the page can apply (a lossy upload's is said on the line).
      if ((zorel.remedies || []).some((r) => r.words === answer.verdict.remedy)) {
        this.mendableFiles.set(file, answer.verdict.remedy);
      }
      this.results.converted(Object.assign({}, answer, { input: file.name, source: file }));
    } catch (error) {
      this.mendableFiles.delete(file);
      this.results.skipped(file.name, 'the page could not show it: ' + wordsOf(error), file);
    }
  }

  /**
   * @param {File[]} files
   * @param {ConvertOptions} options
   * @param {Set<File>} unshown
   */
  async run(files, options, unshown) {
    const ahead = Math.max(1, zorel.workers || 1) * kAheadPerWorker;
    /** @type {Promise<{file: File, answer: ConvertResult}>[]} */
    const inFlight = [];
    const report = async () => {
      const { file, answer } = await inFlight.shift();
      if (this.removed.has(file)) {
        unshown.delete(file);
        return this.results.step();
      }
      this.show(file, answer, options, unshown);
    };
    try {
      for (const file of files) {
        const answer = Batch.convert(file, options);
        inFlight.push(answer.then((a) => ({ file, answer: a })));
        if (inFlight.length >= ahead) await report();
      }
      while (inFlight.length) await report();
    } finally {
      this.onIdle();
    }
  }

  // Files not yet converted are dropped and said so on their lines; the one
  // a converter holds is converted whole. Files given afterwards convert.
  cancel() {
    this.controller.abort();
    this.controller = new AbortController();
  }

  // Asked for every line shown: found by the file, not searched for.
  /** @param {File} input */
  entryOf(input) {
    return this.entryByFile.get(input);
  }

  // A file given to the batch with its options; `entries` is the batch's
  // list when it was given, which a "Clear" meanwhile has replaced.
  /**
   * @param {Entry[]} entries
   * @param {File} file
   * @param {ConvertOptions} options
   */
  keep(entries, file, options) {
    const entry = { file, options };
    entries.push(entry);
    if (entries === this.entries && !this.entryByFile.has(file)) this.entryByFile.set(file, entry);
  }

  // The files (as given to add) converted again, each with the choices it
  // was given with, on every converter at once; their lines are the
  // caller's to keep (results.retrying), and the new ones take their
  // places. Gives a Promise that resolves once they are shown.
  /** @param {File[]} inputs */
  retry(inputs) {
    /** @type {{options: ConvertOptions, files: File[]}[]} */
    const groups = [];
    for (const input of inputs) {
      const entry = this.entryOf(input);
      if (!entry) return Promise.reject(new Error('the batch has no file ' + input.name));
      this.removed.delete(input);
      // Counted again if its new line is to be mended.
      this.mendableFiles.delete(input);
      const last = groups[groups.length - 1];
      if (last && last.options === entry.options) last.files.push(input);
      else groups.push({ options: entry.options, files: [input] });
    }
    for (const { options, files } of groups) this.enqueue(files, async () => options);
    return this.queue;
  }

  // The file forgotten by the batch: not converted again by a remedy,
  // and not shown if it has not been yet.
  /** @param {File} input */
  remove(input) {
    const entry = this.entryByFile.get(input);
    if (entry) {
      this.entries.splice(this.entries.indexOf(entry), 1);
      // The same file given twice is found by its next entry.
      const next = this.entries.find((e) => e.file === input);
      if (next) this.entryByFile.set(input, next);
      else this.entryByFile.delete(input);
    }
    this.removed.add(input);
    this.mendableFiles.delete(input);
  }

  // The batch's files converted again from the start, each with its own
  // choices and the options `remedy` (of zorel.remedies) sets; the products
  // replace the first ones under the same names (in the folder too, as
  // `results` may). Gives the number of files.
  /** @param {Remedy} remedy */
  convertAgain(remedy) {
    const entries = this.entries;
    this.clear();
    this.results.clearForMending();
    /** @type {{options: ConvertOptions, files: File[]} | null} */
    let group = null;
    /** @type {{options: ConvertOptions, files: File[]}[]} */
    const groups = [];
    for (const { file, options } of entries) {
      if (!group || group.options !== options) groups.push((group = { options, files: [] }));
      group.files.push(file);
    }
    for (const { options, files } of groups) {
      /** @type {ConvertOptions} */
      const mended = zorel.normalize(Object.assign({}, options, remedy.options));
      if (options.stamp) mended.stamp = options.stamp;
      this.add(files, mended);
    }
    return entries.length;
  }

  forget() {
    this.entries = []; // { file, options }, in the order given
    this.entryByFile = new Map(); // file -> its entry
    this.removed = new Set(); // files removed while they were converted
    this.mendableFiles = new Map(); // files listed whose products a remedy would mend -> its words
  }

  // The products listed that a remedy would mend.
  get mendable() {
    return this.mendableFiles.size;
  }

  // The remedy of the products listed that one would mend (zorel.remedies'
  // entry for the verdicts' words), or null.
  get remedy() {
    const [words] = this.mendableFiles.values();
    return words === undefined ? null : zorel.remedies.find((r) => r.words === words) || null;
  }

  clear() {
    if (this.batch) this.batch.end();
    this.batch = null;
    this.forget();
  }
}

export { Batch };
