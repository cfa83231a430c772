// One line per file: its product as a download link with what every reader
// makes of it (the engine's verdict and lines) and its 3-D preview, or why it
// was not converted; and the progress bar with its status line.
'use strict';
(function () {
  // The setup's caption of an output size, as the engine gives it.
  function sizeCaption(word) {
    const size = window.zorel.choices().find((option) => option.name === 'size');
    const choice = size && size.choices.find((c) => c.word === word);
    return '"' + (choice ? choice.caption : word) + '"';
  }

  class Results {
    // `openPreview(name, sourceBytes, productBytes, check)` opens the 3-D
    // preview and gives {error} when it cannot.
    constructor({ list, progress, status, openPreview }) {
      Object.assign(this, { list, progress, status, openPreview });
      this.products = []; // { name, blob, url }
      this.failures = 0;
      this.damaged = 0; // converted from a file cut short
      this.given = 0;
      this.done = 0;
    }

    added(count) {
      this.given += count;
      this.showProgress();
    }

    // `source` is the input's bytes; `lod` the core's check of the product's
    // readers; `notices` what the core says of it besides (an input that is
    // itself a product of ours); `damage` what the reader made up of a file
    // that holds less than its header promises.
    converted(input, product, bytes, source, lod, notices, damage) {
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
      if (damage !== undefined) {
        this.damaged += 1;
        const said = document.createElement('div');
        said.className = 'notice warning';
        said.textContent = input + ': ' + damage;
        item.append(said);
      }
      for (const notice of notices || []) {
        const said = document.createElement('div');
        said.className = 'notice warning';
        said.textContent = 'warning: ' + input + ' ' + notice;
        item.append(said);
      }
      if (lod) item.append(this.lodCheck(input, bytes, source, lod));
      this.list.append(item);
      this.step();
    }

    // What every reader makes of the product, in the engine's words: its
    // verdict, with the readers' lines under it, and a note when Second Life
    // would store it lossy.
    lodCheck(input, bytes, source, lod) {
      const box = document.createElement('div');
      box.className = 'lod-check';
      const details = document.createElement('details');
      const summary = document.createElement('summary');
      summary.textContent = 'Verdict: ' + lod.verdict;
      summary.className = lod.readersFail || lod.error !== undefined ? 'warning' : 'fine';
      details.append(summary);
      if (lod.readerLines && lod.readerLines.length) {
        const lines = document.createElement('pre');
        lines.textContent = lod.readerLines.join('\n');
        details.append(lines);
      }
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'small';
      button.textContent = '3-D Preview';
      button.setAttribute('aria-label', '3-D Preview of ' + input);
      button.addEventListener('click', async () => {
        const opened = await this.openPreview(input, source, bytes, lod);
        if (opened.error !== undefined) this.showStatus('No 3-D preview of ' + input + ': ' + opened.error);
      });
      box.append(button, details);
      if (lod.storedLossy) {
        const note = document.createElement('p');
        note.className = 'lossy-note';
        note.textContent = 'Second Life stores a picture over 128x128 lossy when it is uploaded: ' +
          sizeCaption('64') + ' or ' + sizeCaption('128') + ' keeps it exact.';
        box.append(note);
      }
      return box;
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
      this.damaged = 0;
      this.list.replaceChildren();
      this.given = 0;
      this.done = 0;
      this.showProgress();
    }
  }

  window.ZorelResults = Results;
})();
