// Converts the files given to the page in order, a few requests ahead so that
// the worker never waits; everything listed since the last "Clear" is one
// batch, numbered as one folder. The batch keeps its files with the choices
// each was converted with, so that it can be converted again keeping the
// shape without the files being given again.
'use strict';
(function () {
  const kAhead = 4;

  class Batch {
    constructor(results, choices) {
      this.results = results;
      this.choices = choices;
      this.batch = null;
      this.queue = Promise.resolve();
      this.onIdle = () => {};
      this.forget();
    }

    // `options` (the engine's options and the stamp) convert these files
    // instead of the choices of the moment.
    add(files, options) {
      if (!files.length) return;
      if (!this.batch) this.batch = window.zorel.newBatch();
      const batch = this.batch;
      const entries = this.entries;
      this.results.added(files.length);
      // Each file keeps the choices made when it was given; before the engine
      // is ready none can have been made, and the remembered ones are known
      // once it is and the stamp is read back.
      const given = options || (this.choices.settled ? this.choices.options() : null);
      this.queue = this.queue.then(async () => {
        // Without the engine each file is given the reason by zorel.convert.
        if (await window.zorel.ready.then(() => true, () => false)) await this.choices.settle();
        const chosen = given || this.choices.options();
        for (const file of files) entries.push({ file, options: chosen });
        return this.run(files, Object.assign({}, chosen, { batch, lodCheck: true }));
      });
    }

    async run(files, options) {
      const inFlight = [];
      const report = async () => {
        const { file, answer } = await inFlight.shift();
        if (answer.reason !== undefined) return this.results.skipped(file.name, answer.reason);
        // The engine's word, not the page's: some reader builds a shape the
        // map does not give, and keeping the shape was not asked for.
        if (answer.lod && answer.lod.readersFail && !options.keepLod) this.mendable += 1;
        this.results.converted(file.name, answer.product, answer.bytes, file, answer.lod,
                               answer.notices, answer.damage);
      };
      for (const file of files) {
        const answer = window.zorel.convert(file.name, file, options);
        inFlight.push(answer.then((a) => ({ file, answer: a })));
        if (inFlight.length >= kAhead) await report();
      }
      while (inFlight.length) await report();
      this.onIdle();
    }

    // The batch's files converted again from the start, each with its own
    // choices and the shape kept; the products replace the first ones under
    // the same names. Gives the number of files.
    convertKeepingShape() {
      const entries = this.entries;
      this.clear();
      this.results.clear();
      let group = null;
      const groups = [];
      for (const { file, options } of entries) {
        if (!group || group.options !== options) groups.push((group = { options, files: [] }));
        group.files.push(file);
      }
      for (const { options, files } of groups) {
        const kept = window.zorel.normalize(Object.assign({}, options, { keepLod: true }));
        if (options.stamp) kept.stamp = options.stamp;
        this.add(files, kept);
      }
      return entries.length;
    }

    forget() {
      this.entries = []; // { file, options }, in the order given
      this.mendable = 0; // products that keeping the shape would mend
    }

    clear() {
      if (this.batch) this.batch.end();
      this.batch = null;
      this.forget();
    }
  }

  window.ZorelBatch = Batch;
})();
