// The page's converters: one worker each, a few side by side, and the queue
// of conversions that waits for the one with the fewest requests, reading
// the next files meanwhile.
import { WorkerLink, WorkerStopped } from './worker-link.js';
/** @typedef {WorkerLink<'converter'>} ConverterLink */
/**
 * A job waiting for a converter.
 * @typedef {{signal?: AbortSignal, prepare?: () => Promise<Uint8Array | null>,
 *   run?: (link: ConverterLink) => void, drop?: () => void, prepared?: boolean,
 *   left?: boolean, readBytes?: number}} WaitingJob
 */

// One converter per core the browser gives, at most kMostWorkers unless the
// page is opened with ?workers=N (tests and benchmarks).
const kMostWorkers = 4;
const kAheadPerWorker = 2; // requests a worker holds, so that it never waits for the page
function workerCount() {
  const asked = Number(new URLSearchParams(location.search).get('workers'));
  if (Number.isInteger(asked) && asked >= 1 && asked <= 64) return asked;
  return Math.max(1, Math.min(navigator.hardwareConcurrency || 1, kMostWorkers));
}
/** @type {ConverterLink[]} */
const converters = Array.from({ length: workerCount() },
  (_, n) => new WorkerLink('converter', 'ZOREL converter ' + (n + 1)));
const converter = converters[0]; // previews and surfaces
// Requests each converter holds, sent or about to be.
/** @type {Map<ConverterLink, number>} */
const held = new Map(converters.map((link) => [link, 0]));
/** @type {WaitingJob[]} */
const waiting = []; // conversions for a free converter
// A File or Blob read by the page as a stream. Posting a file to a worker,
// or asking for its arrayBuffer(), makes the page wait while the browser
// looks the file up, once a file; reading its stream does not. Gives the
// bytes, or null past `most` bytes: a large file goes to the worker as it
// is, which refuses one too large by its size without reading it, and
// reads the others itself.
const kReadAtMost = 16 << 20;
/**
 * @param {Blob} blob
 * @returns {Promise<Uint8Array | null>}
 */
async function readInput(blob, most = kReadAtMost) {
  const reader = blob.stream().getReader();
  const parts = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    length += value.byteLength;
    if (length > most) {
      reader.cancel().catch(() => {});
      return null;
    }
    parts.push(value);
  }
  if (parts.length === 1) return parts[0];
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.byteLength;
  }
  return bytes;
}

// Runs `job(link)` on the converter with the fewest requests once one holds
// fewer than kAheadPerWorker; a job whose `signal` aborts while it waits is
// dropped and gives `dropped()`. `prepare()` starts what the job will wait
// for (reading its file): called for the next few jobs while they wait.
/**
 * @template R
 * @param {(link: ConverterLink) => Promise<R | {reason: string}>} job
 * @param {AbortSignal | undefined} signal
 * @param {() => R} dropped
 * @param {() => Promise<Uint8Array | null>} prepare
 * @returns {Promise<R | {reason: string}>}
 */
function onConverter(job, signal, dropped, prepare) {
  return new Promise((/** @type {(answer: R | {reason: string}) => void} */ resolve) => {
    /** @type {WaitingJob} */
    const entry = { signal, prepare };
    entry.run = (link) => {
      leaves(entry);
      held.set(link, held.get(link) + 1);
      job(link).then(resolve, (error) => resolve({ reason: stopped(error) })).finally(() => {
        held.set(link, held.get(link) - 1);
        dispatch();
      });
    };
    entry.drop = () => {
      leaves(entry);
      resolve(dropped());
    };
    waiting.push(entry);
    if (signal) signal.addEventListener('abort', dispatch, { once: true });
    dispatch();
  });
}

function dispatch() {
  for (let n = 0; n < waiting.length;) {
    if (waiting[n].signal && waiting[n].signal.aborted) waiting.splice(n, 1)[0].drop();
    else n++;
  }
  while (waiting.length) {
    let free = null;
    for (const link of converters) {
      if (held.get(link) < kAheadPerWorker && (!free || held.get(link) < held.get(free))) free = link;
    }
    if (!free) return;
    waiting.shift().run(free);
  }
  readAhead();
}

// The next files are read while the converters work: a few at once, as
// each read waits on the browser more than on the page, and none started
// while what was read and not yet sent is large.
const kReadsAtOnce = 8;
const kReadAheadBytes = 32 << 20;
let reads = 0; // reading now
let readBytes = 0; // read and not yet sent
// A job that leaves the queue takes what it read ahead with it.
/** @param {WaitingJob} entry */
function leaves(entry) {
  entry.left = true;
  if (entry.readBytes) readBytes -= entry.readBytes;
}

function readAhead() {
  for (const entry of waiting) {
    if (reads >= kReadsAtOnce || readBytes >= kReadAheadBytes) return;
    if (!entry.prepare || entry.prepared) continue;
    entry.prepared = true;
    reads += 1;
    entry.prepare().then((bytes) => {
      entry.readBytes = bytes ? bytes.byteLength : 0;
      readBytes += entry.readBytes;
      if (entry.left) readBytes -= entry.readBytes;
    }, () => {}).finally(() => {
      reads -= 1;
      readAhead();
    });
  }
}

// The converter with the fewest requests, for a quick question.
function leastHeld() {
  return converters.reduce((best, link) => (held.get(link) < held.get(best) ? link : best));
}

// A request the worker could not answer: the worker died, or the core did
// not load in this browser.
/** @param {Error} error */
function stopped(error) {
  if (error instanceof WorkerStopped) return 'the converter stopped: ' + error.message;
  return 'the converter failed: ' + error.message;
}

export { converter, converters, leastHeld, onConverter, readInput, stopped };
