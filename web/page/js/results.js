// One line per file: its product as a download link, or why it was not
// converted; and the progress bar with its status line.
'use strict';
(function () {
  class Results {
    constructor({ list, progress, status }) {
      Object.assign(this, { list, progress, status });
      this.products = []; // { name, blob, url }
      this.failures = 0;
      this.given = 0;
      this.done = 0;
    }

    added(count) {
      this.given += count;
      this.showProgress();
    }

    converted(input, product, bytes) {
      const blob = new Blob([bytes], { type: 'image/x-tga' });
      const url = URL.createObjectURL(blob);
      this.products.push({ name: product, blob, url });
      const item = document.createElement('li');
      item.className = 'converted';
      const link = document.createElement('a');
      link.href = url;
      link.download = product;
      link.textContent = product;
      item.append(input + ' \u2192 ', link);
      this.list.append(item);
      this.step();
    }

    skipped(input, reason) {
      this.failures += 1;
      const item = document.createElement('li');
      item.className = 'skipped';
      const what = document.createElement('strong');
      what.textContent = input;
      item.append(what, ': not converted: ' + reason);
      this.list.append(item);
      this.step();
    }

    step() {
      this.done += 1;
      this.showProgress();
    }

    showProgress() {
      // <progress> needs a maximum above 0.
      this.progress.max = Math.max(this.given, 1);
      this.progress.value = this.done;
      this.showStatus();
    }

    showStatus(extra) {
      let text = this.given === 0 ? 'Ready.' : this.busy()
        ? `Converting ${this.done + 1} of ${this.given}…`
        : `${this.products.length} converted, ${this.failures} not converted.`;
      if (extra) text += ' ' + extra;
      this.status.textContent = text;
    }

    busy() {
      return this.done < this.given;
    }

    clear() {
      for (const product of this.products) URL.revokeObjectURL(product.url);
      this.products = [];
      this.failures = 0;
      this.list.replaceChildren();
      this.given = 0;
      this.done = 0;
      this.showProgress();
    }
  }

  window.ZorelResults = Results;
})();
