// Runs code from worker-sources-*.js in a Web Worker made from a Blob URL (a
// page opened from file:// may not load a worker script by its address) and
// matches each answer to its request. The requests each worker takes are
// those worker/protocol.js lists, imported here and by the workers.
import { ZorelRequests, takesRequest } from '../../worker/protocol.js';
/** @typedef {import('../../worker/protocol.js').WorkerKind} WorkerKind */
/** @typedef {import('../../worker/protocol.js').Protocol} Protocol */
/** @typedef {import('../../worker/protocol.js').AnswerMessage} AnswerMessage */
/**
 * @template {WorkerKind} K
 * @template {keyof Protocol[K]} T
 * @typedef {import('../../worker/protocol.js').RequestOf<K, T>} RequestOf
 */
/**
 * @template {WorkerKind} K
 * @template {keyof Protocol[K]} T
 * @typedef {import('../../worker/protocol.js').AnswerOf<K, T>} AnswerOf
 */

// The workers' programs, set by the worker-sources-*.js scripts.
/** @returns {{[kind: string]: Function}} */
const workerSources = () => /** @type {any} */ (window).ZorelWorkerSources;

// A tiny module with one SIMD instruction (v128.const, drop): valid where
// the browser runs WebAssembly SIMD.
const kSimdProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
  10, 23, 1, 21, 0, 253, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 26, 11]);

// The converter's program: the SIMD build where the browser has SIMD, the
// plain one elsewhere (or with ?simd=0); both give the same bytes. The SIMD
// build's script is loaded only when it is used (a <script> element, which
// a page opened from file:// may add), so the page carries one build.
/** @type {Promise<Function> | null} */
let converterProgram = null;
function converterSource() {
  if (converterProgram) return converterProgram;
  const sources = workerSources();
  const wanted = new URLSearchParams(location.search).get('simd') !== '0';
  let simd = false;
  try {
    simd = wanted && WebAssembly.validate(kSimdProbe);
  } catch (error) {
    simd = false;
  }
  if (!simd) return (converterProgram = Promise.resolve(sources.converter));
  converterProgram = new Promise((resolve) => {
    const script = document.createElement('script');
    script.src = 'js/worker-sources-simd.js';
    script.onload = () => resolve(sources.converterSimd || sources.converter);
    // Said, not hidden: the plain build converts the same, only slower.
    script.onerror = () => {
      console.error('js/worker-sources-simd.js could not be loaded: the plain build converts');
      resolve(sources.converter);
    };
    document.head.append(script);
  });
  return converterProgram;
}

/** @template {WorkerKind} K the worker's kind, whose requests it takes */
class WorkerLink {
  // `kind` names the worker's requests in ZorelRequests and its program in
  // ZorelWorkerSources; `name` is the worker's name in the browser's tools.
  /**
   * @param {K} kind
   * @param {string} name
   */
  constructor(kind, name) {
    if (!ZorelRequests[kind]) throw new TypeError('no worker ' + kind);
    this.kind = kind;
    /** @type {Function | null} */
    this.source = null; // the program, once known
    this.sourceLoaded = kind === 'converter' ? converterSource()
      : Promise.resolve(workerSources()[kind]);
    this.name = name;
    /** @type {Worker | null} */
    this.worker = null;
    /** @type {Map<number, {resolve: (answer: any) => void, reject: (error: Error) => void}>} */
    this.pending = new Map();
    this.nextId = 1;
    this.generation = 0;  // counts the workers started, so callers can tell a restart
  }

  // Starts the worker once its program is known; resolves when it runs.
  async started() {
    if (!this.source) this.source = await this.sourceLoaded;
    if (!this.worker) this.start();
  }

  start() {
    const blob = new Blob(['(' + this.source.toString() + ')();'], { type: 'text/javascript' });
    const url = URL.createObjectURL(blob);
    this.worker = new Worker(url, { name: this.name });
    URL.revokeObjectURL(url);
    this.generation += 1;
    this.worker.onmessage = (event) => this.answer(event.data);
    // A worker that dies (out of memory, a crash of its engine) takes only
    // its own requests down; the next request starts a fresh one.
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.fail(event.message || 'the worker stopped');
    };
  }

  /** @param {AnswerMessage} message */
  answer(message) {
    const waiter = this.pending.get(message.id);
    if (!waiter) return;
    this.pending.delete(message.id);
    if ('reason' in message) waiter.reject(new Error(message.reason));
    else waiter.resolve(message.answer);
  }

  /** @param {string} why */
  fail(why) {
    const waiters = [...this.pending.values()];
    this.pending.clear();
    if (this.worker) this.worker.terminate();
    this.worker = null;
    for (const waiter of waiters) waiter.reject(new WorkerStopped(why));
  }

  // Requests sent and not yet answered.
  get load() {
    return this.pending.size;
  }

  // Sends a request of `type` with its `fields` (the objects in `transfer`
  // moved, not copied) and gives a Promise of the worker's answer.
  /**
   * @template {keyof Protocol[K] & string} T
   * @param {T} type a request ZorelRequests lists for this worker
   * @param {RequestOf<K, T>} fields
   * @param {Transferable[]} [transfer]
   * @returns {Promise<AnswerOf<K, T>>}
   */
  async ask(type, fields, transfer) {
    if (!takesRequest(this.kind, type)) {
      throw new TypeError('the ' + this.kind + ' worker takes no ' + type);
    }
    if (!this.worker) await this.started();
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, type, fields }, { transfer: transfer || [] });
    });
  }
}

class WorkerStopped extends Error {}

export { WorkerLink, WorkerStopped };
