// The setup's caption of an option's word, as the engine gives it
// (zorel.choices()); read from the engine once, as every line and note asks.
import { zorel } from './api.js';

/** @type {Map<string, string> | null} */
let captions = null;

// The caption, or the word itself when the engine has none for it.
/**
 * @param {string} name
 * @param {unknown} word
 * @returns {string}
 */
function caption(name, word) {
  if (!captions) {
    captions = new Map();
    for (const option of zorel.choices()) {
      for (const choice of option.choices) captions.set(option.name + '|' + choice.word, choice.caption);
    }
  }
  const found = captions.get(name + '|' + String(word));
  return found === undefined ? String(word) : found;
}

// The caption in quotes, as a sentence names it.
/** @type {(name: string, word: unknown) => string} */
const quoted = (name, word) => '"' + caption(name, word) + '"';

export { caption, quoted };
