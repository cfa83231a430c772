// The stamp picture: "Browse..." or a picture dropped on the "Mask Image"
// group, and "Built-in" to go back to the bundled stamp. A picture that cannot
// be read is refused with its reason and the stamp stays as it was.
import { zorel } from './api.js';
/** @typedef {import('./stamp-store.js').KeptStamp} Stamp */

// Only A to Z are lowered, as for the desktop's stamp rule.
/** @param {string} name */
function stampExtension(name) {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).replace(/[A-Z]/g, (c) => c.toLowerCase());
}

class StampPicker {
  /**
   * @param {{group: HTMLElement, input: HTMLInputElement, builtinButton: HTMLButtonElement,
   *   nameLabel: HTMLElement, errorLabel: HTMLElement, choices: import('./choices.js').Choices,
   *   preview: import('./preview.js').Preview}} parts
   */
  constructor({ group, input, builtinButton, nameLabel, errorLabel, choices, preview }) {
    this.builtinButton = builtinButton;
    this.nameLabel = nameLabel;
    this.errorLabel = errorLabel;
    this.choices = choices;
    this.preview = preview;
    input.addEventListener('change', () => {
      if (input.files.length) this.take(input.files[0]);
      input.value = '';
    });
    builtinButton.addEventListener('click', () => this.use(null));
    group.addEventListener('dragover', (event) => {
      event.preventDefault();
      group.classList.add('dragging');
    });
    group.addEventListener('dragleave', () => group.classList.remove('dragging'));
    group.addEventListener('drop', (event) => {
      event.preventDefault();
      event.stopPropagation();
      group.classList.remove('dragging');
      // The first file dropped counts; the others are said to be left out.
      const files = event.dataTransfer.files;
      if (files.length) this.take(files[0], files.length - 1);
    });
  }

  /** @param {string} text */
  showError(text) {
    this.errorLabel.textContent = text;
    this.errorLabel.hidden = !text;
  }

  // `others`: how many more files were dropped with it, and not used.
  /** @param {File} file */
  async take(file, others = 0) {
    // The engine's list of the stamp's extensions; without the engine the
    // preview says why no stamp can be read.
    const extensions = await zorel.ready.then(() => zorel.stampExtensions,
      () => /** @type {readonly string[] | null} */ (null));
    if (extensions && !extensions.includes(stampExtension(file.name))) {
      this.showError(file.name + ' is not a TGA, PNG, JPEG or BMP picture; the stamp is unchanged.');
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      // A folder dropped as a file, or a file gone since it was picked.
      this.showError('Cannot read "' + file.name + '" (' + error.message + '); the stamp is unchanged.');
      return;
    }
    if (await this.use({ name: file.name, bytes }) && others) {
      this.showError('Only ' + file.name + ' is the stamp: one picture is used, and the ' +
        (others === 1 ? 'other file dropped is' : others + ' other files dropped are') + ' not.');
    }
  }

  // Tries the stamp in the preview first; only a readable one is kept.
  // Gives whether it was.
  /** @param {Stamp | null} stamp */
  async use(stamp) {
    /** @type {import('./api.js').ConvertOptions} */
    const options = Object.assign({}, this.choices.values);
    if (stamp) options.stamp = stamp;
    const picture = await this.preview.show(options);
    if ('error' in picture) {
      this.showError(picture.error);
      return false;
    }
    this.showError('');
    this.choices.set({ stamp });
    return true;
  }

  showName() {
    this.nameLabel.textContent = this.choices.stamp ? this.choices.stamp.name : 'Built-in';
    this.nameLabel.title = this.nameLabel.textContent;
    this.builtinButton.disabled = !this.choices.stamp;
  }
}

export { StampPicker };
