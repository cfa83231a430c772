// Converts the files given to the page in order, a few requests ahead so that
// the worker never waits; everything listed since the last "Clear" is one
// batch, numbered as one folder.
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
    }

    add(files) {
      if (!files.length) return;
      if (!this.batch) this.batch = window.zorel.newBatch();
      const batch = this.batch;
      this.results.added(files.length);
      // Each file keeps the choices made when it was given; before the engine
      // is ready none can have been made, and the remembered ones are known
      // once it is.
      const given = window.zorel.version ? this.choices.options() : null;
      this.queue = this.queue.then(async () => {
        await window.zorel.ready.catch(() => {});
        const options = Object.assign(given || this.choices.options(), { batch, lodCheck: true });
        return this.run(files, options);
      });
    }

    async run(files, options) {
      const inFlight = [];
      const report = async () => {
        const { file, answer } = await inFlight.shift();
        if (answer.reason !== undefined) this.results.skipped(file.name, answer.reason);
        else {
          this.results.converted(file.name, answer.product, answer.bytes, file, answer.lod,
                                 answer.notices);
        }
      };
      for (const file of files) {
        const answer = window.zorel.convert(file.name, file, options);
        inFlight.push(answer.then((a) => ({ file, answer: a })));
        if (inFlight.length >= kAhead) await report();
      }
      while (inFlight.length) await report();
      this.onIdle();
    }

    clear() {
      if (this.batch) this.batch.end();
      this.batch = null;
    }
  }

  window.ZorelBatch = Batch;
})();
