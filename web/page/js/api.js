// window.zorel: the page's own way to the converter, and a small API for
// anyone scripting the page (documented in web/README.md).
//
//   await zorel.ready;                 // resolves once the engine has loaded
//   zorel.version                      // "1.1.5.135"
//   zorel.keepShapeRemedy              // "Convert again keeping the shape"
//   zorel.choices()                    -> the engine's options: [{name, choices:
//                                         [{word, caption}]}]
//   zorel.normalize(options)           -> the options as the engine takes them
//   zorel.convert(name, bytes, options) -> Promise of {product, bytes} or {reason}
//                                         (and {lod}, what every reader makes of
//                                         the product, with lodCheck)
//   zorel.check(name, bytes)           -> Promise of {lod, json} or {reason}: what
//                                         every reader makes of the picture as it
//                                         is, nothing converted
//   zorel.lodSurfaces(name, bytes, productBytes)
//                                      -> Promise of the viewer's and the physics
//                                         mesher's surfaces, or {error}
//   zorel.preview(options)             -> Promise of {width, height, rgba} or {error}
//   zorel.newBatch()                   -> a batch: products converted with it are
//                                         numbered as in one folder (_001 ...), in
//                                         the order convert() was called
//   zorel.workers                      -> how many converter workers run side by side
import { WorkerLink, WorkerStopped } from './worker-link.js';

// One converter per core the browser gives, at most kMostWorkers unless the
// page is opened with ?workers=N (tests and benchmarks).
const kMostWorkers = 4;
const kAheadPerWorker = 2; // requests a worker holds, so that it never waits for the page
function workerCount() {
  const asked = Number(new URLSearchParams(location.search).get('workers'));
  if (Number.isInteger(asked) && asked >= 1 && asked <= 64) return asked;
  return Math.max(1, Math.min(navigator.hardwareConcurrency || 1, kMostWorkers));
}
const converters = Array.from({ length: workerCount() },
  (_, n) => new WorkerLink('converter', 'ZOREL converter ' + (n + 1)));
const converter = converters[0]; // previews and surfaces
const waiting = []; // conversions for a free converter: { run, signal }
const kept = new WeakMap(); // a product's bytes -> { link, generation, kept } of its converter
// From the engine once it is ready: {options: [{name, choices: [{word,
// caption}]}], defaults, inRange: Map of every combination of choices to
// what the engine brings it to}.
let vocabulary = null;

// Each stamp is sent to a worker once and then named by its id.
const stampIds = new WeakMap();
let nextStampId = 1;
const stampsSent = new Set(); // "generation:id"
let nextBatch = 1;

// An option whose words are "0" and "1" is a switch, given as true or false.
function isSwitch(option) {
  const words = option.choices.map((c) => c.word);
  return words.length === 2 && words[0] === '0' && words[1] === '1';
}

// `value` as the engine takes it for `option`; a TypeError naming its
// words when it knows no such word.
function valueOf(option, value) {
  if (isSwitch(option)) return Boolean(value);
  const word = String(value);
  if (option.choices.some((c) => c.word === word)) return word;
  const words = option.choices.map((c) => '"' + c.word + '"');
  const last = words.pop();
  throw new TypeError(option.name + ' must be ' + (words.length ? words.join(', ') + ' or ' : '') + last);
}

// The engine's options that `options` gives, as it takes them.
function checkChoices(options) {
  const o = options || {};
  const choices = {};
  for (const option of vocabulary.options) {
    if (o[option.name] !== undefined) choices[option.name] = valueOf(option, o[option.name]);
  }
  if (o.stamp && (typeof o.stamp.name !== 'string' || !o.stamp.bytes)) {
    throw new TypeError('stamp must be {name, bytes}');
  }
  return choices;
}

// The date as it can cross to the worker, which the engine then judges:
// anything but an array is refused there for its form, and anything but a
// number in it for not being a whole number.
function cloneableDate(date) {
  if (!Array.isArray(date)) return {};
  return Array.from(date, (part) => (typeof part === 'number' ? part : null));
}

function keyOf(values) {
  return vocabulary.options.map((option) => String(values[option.name])).join('|');
}

async function sendStamp(link, stamp) {
  if (!stamp) return 0;
  let id = stampIds.get(stamp);
  if (!id) stampIds.set(stamp, (id = nextStampId++));
  await link.started();
  const generation = link.name + ':' + link.generation;
  const key = generation + ':' + id;
  if (!stampsSent.has(key)) {
    const { dropped } = await link.ask('stamp', { stampId: id, name: stamp.name,
      bytes: stamp.bytes });
    stampsSent.add(key);
    for (const gone of dropped) stampsSent.delete(generation + ':' + gone);
  }
  return id;
}

// A File or Blob read by the page as a stream. Posting a file to a worker,
// or asking for its arrayBuffer(), makes the page wait while the browser
// looks the file up, once a file; reading its stream does not. Gives the
// bytes, or null past `most` bytes: a large file goes to the worker as it
// is, which refuses one too large by its size without reading it, and
// reads the others itself.
const kReadAtMost = 16 << 20;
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
function onConverter(job, signal, dropped, prepare) {
  return new Promise((resolve) => {
    const entry = { signal, prepare };
    entry.run = (link) => {
      leaves(entry);
      link.held = (link.held || 0) + 1;
      job(link).then(resolve, (error) => resolve({ reason: stopped(error) })).finally(() => {
        link.held -= 1;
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
      if ((link.held || 0) < kAheadPerWorker && (!free || (link.held || 0) < free.held)) free = link;
    }
    if (!free) return;
    free.held = free.held || 0;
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
  return converters.reduce((best, link) => ((link.held || 0) < (best.held || 0) ? link : best));
}

// The names the engine tries in turn for a product named `name` (its
// NumberedProductName), `count` of them from the `from`th; 0 is the name itself.
async function productNames(name, from, count) {
  const { names } = await leastHeld().ask('names', { name, from, count });
  return names;
}

// The first of the engine's names for product `name` that `taken` (which
// may answer with a Promise) says is free; `names`, the first of them, when
// known already. The engine's UniqueProductName, with a `taken` of the page's.
const kNamesAsked = 16;
async function freeName(name, taken, names) {
  let from = 0;
  let candidates = names || await productNames(name, 0, kNamesAsked);
  for (;;) {
    for (const candidate of candidates) {
      if (!await taken(candidate)) return candidate;
    }
    from += candidates.length;
    candidates = await productNames(name, from, kNamesAsked);
  }
}

function checkBytes(bytes) {
  if (!(bytes instanceof Blob || bytes instanceof ArrayBuffer || ArrayBuffer.isView(bytes))) {
    throw new TypeError('bytes must be a File, Blob, ArrayBuffer or Uint8Array');
  }
}

// A request the worker could not answer: the worker died, or the core did
// not load in this browser.
function stopped(error) {
  if (error instanceof WorkerStopped) return 'the converter stopped: ' + error.message;
  return 'the converter failed: ' + error.message;
}

const kCancelled = 'cancelled before it was converted';

const zorel = {
  version: null,
  ready: null,
  // The engine's words for the one action that mends what keeping the
  // shape mends (a product's lod.readersFail without keepLod).
  keepShapeRemedy: null,

  // The engine's options, each with its choices: the word a script gives
  // and the caption the setup shows. Known once `ready` resolves.
  choices() {
    if (!vocabulary) throw new Error('zorel.choices() is known once zorel.ready resolves');
    return structuredClone(vocabulary.options);
  },

  // `options` ({size, method, keepLod ...}) as the engine takes them: every
  // option, those left out at their defaults, brought into range by the
  // engine's rules. A TypeError for a word it does not know. Known once
  // `ready` resolves; answered at once, without asking the worker.
  normalize(options) {
    if (!vocabulary) throw new Error('zorel.normalize() is known once zorel.ready resolves');
    const given = Object.assign({}, vocabulary.defaults, checkChoices(options));
    return Object.assign({}, vocabulary.inRange.get(keyOf(given)));
  },

  // `bytes`: a File, Blob, ArrayBuffer or Uint8Array. `options`: each
  // option of choices() by a word of it (size: "64", method: "mesh"; those
  // left out at their defaults), keepLod?: keep the shape for every reader
  // (the viewer at every level of detail, OpenSim's physics mesher),
  // stamp?: {name, bytes}, lodCheck?: answer also {lod}, what every reader
  // makes of the product against the map (with the engine's verdict),
  // batch?: from newBatch(), date?: [year, month, day, hour, minute,
  // second] written into the product instead of today at 00:00:00}.
  async convert(name, bytes, options) {
    checkBytes(bytes);
    try {
      await zorel.ready;
    } catch (error) {
      return { reason: stopped(error) };
    }
    const choices = checkChoices(options);
    const fields = { name: String(name), input: bytes, choices };
    const batch = options && options.batch;
    const signal = options && options.signal;
    if (signal !== undefined && !(signal instanceof AbortSignal)) {
      throw new TypeError('signal must be an AbortSignal');
    }
    if (options && options.date !== undefined) fields.date = cloneableDate(options.date);
    if (options && options.lodCheck) fields.lodCheck = true;
    if (options && options.pictures) fields.pictures = true;
    const stamp = options && options.stamp;
    const cancelled = () => ({ reason: kCancelled, cancelled: true });
    // The page's own copy of a file's bytes goes to the worker; bytes the
    // caller gave stay the caller's.
    let reading = null;
    const read = () => {
      if (!reading) {
        reading = bytes instanceof Blob ? readInput(bytes) : Promise.resolve(null);
        reading.catch(() => {});
      }
      return reading;
    };
    const converted = onConverter(async (link) => {
      // Sent to a worker, the file is converted whole; a cancelled batch
      // drops only those still waiting.
      const sent = Object.assign({}, fields, { choices: Object.assign({}, choices) });
      let own;
      try {
        own = await read();
      } catch (error) {
        // A folder dropped as a file, or a file gone or changed since it was picked.
        return { reason: 'cannot read the file: ' + ((error && error.message) || error) };
      }
      if (own) sent.input = own;
      sent.choices.stampId = await sendStamp(link, stamp);
      const answer = await link.ask('convert', sent, own ? [own.buffer] : []);
      // The converter keeps the map and the product it drew for the 3-D
      // preview, found again by the product's bytes.
      if (answer.kept !== undefined) {
        kept.set(answer.bytes, { link, generation: link.generation, kept: answer.kept });
        delete answer.kept;
      }
      return answer;
    }, signal, cancelled, read).then((answer) => {
      if (answer.dateError !== undefined) throw new TypeError(answer.dateError);
      return answer;
    });
    if (!batch) return converted.then((answer) => {
      delete answer.names;
      return answer;
    });
    // Named in the order convert() was called in the batch, whichever
    // converter finished first: the names zorel-cli --jobs gives.
    const named = batch.naming.then(() => converted).then(async (answer) => {
      if (answer.product !== undefined) {
        answer.product = await freeName(answer.product,
          (candidate) => batch.taken.has(candidate.toLowerCase()), answer.names);
        batch.taken.add(answer.product.toLowerCase());
        batch.names.push(answer.product);
      }
      delete answer.names;
      return answer;
    });
    batch.naming = named.catch(() => {});
    return named;
  },

  // What every reader makes of the picture in `bytes` as it is, its map not
  // at hand (a product, ours or another tool's, or any map); nothing is
  // converted: {lod: {readerLines, verdict, readersFail}, json: the engine's
  // JSON of it (zorel-cli --check-only --json's), damage?} or {reason}.
  async check(name, bytes) {
    checkBytes(bytes);
    try {
      await zorel.ready;
      return await leastHeld().ask('check', { name: String(name), input: bytes });
    } catch (error) {
      return { reason: stopped(error) };
    }
  },

  // The setup dialog's preview of the mask for these choices: 128 x 128 RGBA
  // with the vertex marks for "Mesh transparent"; {error} when the stamp
  // picture cannot be read.
  async preview(options) {
    try {
      await zorel.ready;
    } catch (error) {
      return { error: stopped(error) };
    }
    const choices = checkChoices(options);
    try {
      choices.stampId = await sendStamp(converter, options && options.stamp);
      const answer = await converter.ask('preview', { choices });
      return answer.reason === undefined ? answer : { error: answer.reason };
    } catch (error) {
      return { error: stopped(error) };
    }
  },

  // The surfaces the viewer builds from a product and from the map it was
  // made from (both as bytes): {product, source}, each [LOD 1 ... 4] of
  // {rows, columns, types: [Float32Array of x, y, z per point] in the order
  // of `types` ("sphere", "torus", "plane", "cylinder")}, and physics:
  // {product, source}, each {rows, columns, points: Float32Array}, OpenSim's
  // physics mesher's; or {error}.
  async lodSurfaces(name, bytes, productBytes) {
    checkBytes(bytes);
    checkBytes(productBytes);
    // Asked of the converter that made the product, which may still keep its
    // pictures; else of the first, which decodes them.
    const made = kept.get(productBytes);
    const same = made && made.link.worker && made.link.generation === made.generation;
    const link = same ? made.link : converter;
    const fields = { name: String(name), input: bytes, product: productBytes };
    if (same) fields.kept = made.kept;
    try {
      const answer = await link.ask('surfaces', fields);
      return answer.reason === undefined ? answer : { error: answer.reason };
    } catch (error) {
      return { error: stopped(error) };
    }
  },

  newBatch() {
    const batch = { id: nextBatch++, names: [], taken: new Set(), naming: Promise.resolve() };
    batch.end = () => {
      batch.taken.clear();
      batch.names = [];
    };
    return batch;
  },

  workers: converters.length,
  // Whether the converters run the SIMD build; known once `ready` resolves.
  simd: null,
  // The page's numbering of products, for the tests: a Promise of the name
  // a product gets in a batch that holds `takenLowerCase` (a Set).
  uniqueName(product, takenLowerCase) {
    return freeName(product, (candidate) => takenLowerCase.has(candidate.toLowerCase()));
  },
  // The extensions ("png", "jpe" ...) the engine reads pictures by, and
  // those a stamp is picked by; known once `ready` resolves.
  pictureExtensions: null,
  stampExtensions: null,
};

// Every converter loads its engine at once; the page is ready with the first.
zorel.ready = converter.ask('hello', {}).then((hello) => {
  for (const link of converters.slice(1)) link.ask('hello', {}).catch(() => {});
  vocabulary = { options: hello.choices, defaults: hello.defaults, inRange: new Map() };
  for (const entry of hello.inRange) vocabulary.inRange.set(keyOf(entry.given), entry.options);
  zorel.version = hello.version;
  zorel.keepShapeRemedy = hello.keepShapeRemedy;
  zorel.simd = hello.simd;
  zorel.pictureExtensions = Object.freeze(hello.pictureExtensions);
  zorel.stampExtensions = Object.freeze(hello.stampExtensions);
  window.dispatchEvent(new Event('zorel-ready'));
  return zorel;
});

window.zorel = zorel;

export { zorel, freeName };
