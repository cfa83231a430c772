// "Check...": pictures checked as they are, nothing converted (a product,
// ours or another tool's, or any map): each gets a line with what every
// reader makes of it, in the engine's words (zorel-cli --check-only's).
import { zorel } from './api.js';
import { severityOf } from './reader-check.js';

/** @typedef {import('../../worker/protocol.js').CheckAnswer} CheckAnswer */

export class CheckList {
  /** @param {HTMLElement} list */
  constructor(list) {
    this.list = list;
  }

  // Checks `files` one after another, each line shown as its answer comes.
  /** @param {File[]} files */
  async check(files) {
    for (const file of files) {
      const line = document.createElement('li');
      line.className = 'checked';
      const name = document.createElement('strong');
      name.textContent = file.name;
      line.append(name);
      this.list.append(line);
      const answer = await zorel.check(file.name, file);
      line.append(...this.said(answer));
    }
  }

  /** @param {CheckAnswer} answer */
  said(answer) {
    const verdict = document.createElement('p');
    if ('reason' in answer) {
      verdict.className = 'broken';
      verdict.textContent = 'Not checked: ' + answer.reason;
      return [verdict];
    }
    verdict.textContent = 'Verdict: ' + answer.verdict.words;
    verdict.className = severityOf(answer.verdict);
    const lines = document.createElement('pre');
    lines.textContent = answer.readers.map((reader) => reader.line).filter(Boolean).join('\n');
    const said = [verdict, lines];
    if (answer.damage) {
      const damage = document.createElement('p');
      damage.className = 'broken';
      damage.textContent = answer.damage;
      said.unshift(damage);
    }
    return said;
  }
}
