// A converter worker: one instance of the engine (createZorelModule, built
// from web/binding), asked for products and previews one at a time. The page
// runs a few of them side by side.
import { serveRequests } from './worker-loop.js';
import { unreadableFile } from './unreadable-file.js';
/** @typedef {import('./protocol.js').Bytes} Bytes */
/** @typedef {import('./protocol.js').CheckAnswer} CheckAnswer */
/** @typedef {import('./protocol.js').Refusal} Refusal */
/** @typedef {import('./protocol.js').CheckRequest} CheckRequest */
/** @typedef {import('./protocol.js').Choices} Choices */
/** @typedef {import('./protocol.js').ConvertAnswer} ConvertAnswer */
/** @typedef {import('./protocol.js').ConvertRequest} ConvertRequest */
/** @typedef {import('./protocol.js').ConvertedAnswer} ConvertedAnswer */
/** @typedef {import('./protocol.js').NotConvertedDocument} NotConvertedDocument */
/** @typedef {import('./protocol.js').ResultDocument} ResultDocument */
/** @typedef {import('./protocol.js').CheckedAnswer} CheckedAnswer */
/**
 * @template A
 * @typedef {import('./protocol.js').Handled<A>} Handled
 */
/** @typedef {import('./protocol.js').PreviewAnswer} PreviewAnswer */
/** @typedef {import('./protocol.js').PreviewRequest} PreviewRequest */
/** @typedef {import('./protocol.js').SurfacesAnswer} SurfacesAnswer */
/** @typedef {import('./protocol.js').SurfacesRequest} SurfacesRequest */
/** @typedef {import('./protocol.js').CloseUpRequest} CloseUpRequest */
/** @typedef {import('./protocol.js').CloseUpAnswer} CloseUpAnswer */

// A heap that had to grow past this for one big picture is given back after
// that job: wasm memory never shrinks, and the next job starts afresh.
const kRecycleHeapBytes = 512 * 1024 * 1024;

const kKeptStamps = 8;
// The names sent with a product, for the page to number it by without
// asking again unless that many of its name are taken.
const kNamesWithProduct = 4;

/** @type {any} */
let core = null;        // the module instance, once loaded
/** @type {Promise<any> | null} */
let loading = null;     // its Promise while it loads
/** @type {{key: string, checks: Object, checksKey: string, setup: any} | null} */
let cachedSetup = null; // { key, setup } for the last choices used
/** @type {Map<number, {name: string, bytes: Uint8Array}>} */
const stamps = new Map(); // stamp id -> { name, bytes }

let coreCount = 0; // instances loaded: pictures kept by one are not another's

function loadCore() {
  if (!loading) {
    loading = createZorelModule().then((instance) => {
      core = instance;
      coreCount += 1;
      return instance;
    });
  }
  return loading;
}

// Forgets the instance after a failure inside it or a grown heap.
function dropCore() {
  if (cachedSetup) cachedSetup.setup.delete();
  cachedSetup = null;
  core = null;
  loading = null;
}

// The Setup for these choices (the options' values and stampId): the one
// kept from the last request when they are the same. The readers' check and
// the pictures are made with the product, so they are part of the setup
// (`checks`); a preview takes any.
/**
 * @param {any} instance
 * @param {Choices} choices
 * @param {Object} [checks]
 * @returns {{setup?: any, reason?: string, cause?: 'settings'}}
 */
function setupFor(instance, choices, checks) {
  const stampId = choices.stampId || 0;
  const key = JSON.stringify(choices);
  if (checks === undefined) checks = cachedSetup ? cachedSetup.checks : {};
  const checksKey = JSON.stringify(checks);
  if (cachedSetup && cachedSetup.key === key && cachedSetup.checksKey === checksKey) {
    return { setup: cachedSetup.setup };
  }
  const stamp = stampId ? stamps.get(stampId) : null;
  if (stampId && !stamp) throw new Error('unknown stamp ' + stampId);
  const options = Object.assign({}, choices, checks);
  const made = instance.makeSetup(options, stamp ? stamp.name : '', stamp ? stamp.bytes : null);
  if (made.error !== undefined) return { reason: made.error, cause: 'settings' };
  if (cachedSetup) cachedSetup.setup.delete();
  cachedSetup = { key, checks, checksKey, setup: made.setup };
  return { setup: made.setup };
}

/**
 * @param {Bytes} input
 * @returns {Promise<Uint8Array>}
 */
async function inputBytes(input) {
  if (input instanceof Uint8Array) return input;
  if (input instanceof ArrayBuffer) return new Uint8Array(input);
  if (ArrayBuffer.isView(input)) return new Uint8Array(input.buffer, input.byteOffset, input.byteLength);
  return new Uint8Array(await input.arrayBuffer());  // a File or a Blob
}

/** @param {Bytes} input */
function inputSize(input) {
  return input instanceof Blob ? input.size : input.byteLength;
}

// Why a job that broke inside the engine failed, in words for a person.
/** @param {any} error */
function engineFailure(error) {
  const text = String((error && error.message) || error);
  if (error instanceof RangeError || /memory|OOM|allocation/i.test(text)) return 'out of memory';
  return 'the converter stopped: ' + text;
}

// A request's file as the engine takes it, or why it cannot.
/**
 * @param {any} instance
 * @param {Bytes} input
 * @returns {Promise<{bytes: Uint8Array} | Refusal>}
 */
async function readInput(instance, input) {
  if (inputSize(input) > instance.maxInputBytes()) {
    return { reason: instance.tooLargeReason(), cause: 'file' };
  }
  try {
    return { bytes: await inputBytes(input) };
  } catch (error) {
    // A folder dropped as a file, or a file gone or changed since it was picked.
    return { reason: unreadableFile(error), cause: 'run' };
  }
}

/**
 * @param {ConvertRequest} request
 * @returns {Promise<Handled<ConvertAnswer>>}
 */
async function convert(request) {
  const instance = await loadCore();
  const read = await readInput(instance, request.input);
  if ('reason' in read) return { answer: read };
  const { bytes } = read;
  // The engine's check of the date, for zorel.convert's TypeError.
  if (request.date !== undefined) {
    const dateError = instance.dateError(request.date);
    if (dateError) return { answer: { dateError } };
  }
  // Left alone when asked: protecting a product of ours again only nests it.
  if (request.skipProducts && instance.isProduct(bytes)) {
    return { answer: { skipped: instance.alreadyProduct() } };
  }
  let result;
  try {
    const made = setupFor(instance, request.choices,
      { lodCheck: Boolean(request.lodCheck), pictures: Boolean(request.pictures),
        verdictsOnly: Boolean(request.verdictsOnly) });
    if (made.reason !== undefined) return { answer: { reason: made.reason, cause: made.cause } };
    result = made.setup.convert(request.name, bytes, request.date || null);
  } catch (error) {
    dropCore();
    return { answer: { reason: engineFailure(error), cause: 'run' } };
  }
  if (instance.HEAPU8.length > kRecycleHeapBytes) dropCore();
  // The result as zorel-cli --json writes it, from the engine's serializer.
  /** @type {ResultDocument | NotConvertedDocument} */
  const written = JSON.parse(result.json);
  if ('reason' in written) return { answer: { reason: written.reason, cause: written.cause } };
  // The product's name as the engine gives it: the page numbers it, in the
  // order the files were given, whichever worker converted them.
  /** @type {ConvertedAnswer} */
  const answer = Object.assign(written, { bytes: result.bytes, dateBytes: result.dateBytes,
    width: result.width, height: result.height,
    names: instance.productNames(written.product, 0, kNamesWithProduct) });
  const transfer = [result.bytes.buffer];
  // The module keeps the map and the product for the 3-D preview.
  if (result.kept !== undefined && core === instance) answer.kept = { core: coreCount, id: result.kept };
  if (result.pictures !== undefined) {
    answer.pictures = result.pictures;
    for (const picture of [result.pictures.map, result.pictures.product]) {
      if (picture) transfer.push(picture.rgba.buffer);
    }
  }
  return { answer, transfer };
}

// A picture checked as it is: nothing is converted.
/**
 * @param {CheckRequest} request
 * @returns {Promise<Handled<CheckAnswer>>}
 */
async function check(request) {
  const instance = await loadCore();
  const read = await readInput(instance, request.input);
  if ('reason' in read) return { answer: read };
  const { bytes } = read;
  let result;
  try {
    result = instance.checkAsIs(request.name, bytes);
  } catch (error) {
    dropCore();
    return { answer: { reason: engineFailure(error) } };
  }
  if (instance.HEAPU8.length > kRecycleHeapBytes) dropCore();
  if (result.reason !== undefined) return { answer: { reason: result.reason } };
  /** @type {CheckedAnswer} */
  const checked = JSON.parse(result.json);
  return { answer: checked };
}

// The engine's answer, or {reason} when it broke on it.
/** @param {() => any} call */
function lodCall(call) {
  try {
    const answer = call();
    if (answer === null || answer.error === undefined) return answer;
    return { reason: answer.error };
  } catch (error) {
    dropCore();
    return { reason: engineFailure(error) };
  }
}

// The surfaces of a product and its map at every LOD and stitch type, and
// the physics mesher's.
/**
 * @param {SurfacesRequest} request
 * @returns {Promise<Handled<SurfacesAnswer>>}
 */
async function surfaces(request) {
  const instance = await loadCore();
  let answer = null;
  try {
    // From the pictures its conversion kept, while this instance keeps them.
    if (request.kept && request.kept.core === coreCount) {
      answer = lodCall(() => instance.keptLodSurfaces(request.kept.id));
    }
    if (answer === null) {
      const source = await inputBytes(request.input);
      const product = await inputBytes(request.product);
      answer = lodCall(() => instance.lodSurfaces(request.name, source, product));
    }
  } catch (error) {
    return { answer: { reason: unreadableFile(error) } };
  }
  const transfer = [];
  for (const map of [answer.product, answer.source]) {
    for (const lod of map || []) for (const points of lod.types) transfer.push(points.buffer);
  }
  if (answer.physics) {
    for (const mesh of [answer.physics.product, answer.physics.source]) transfer.push(mesh.points.buffer);
  }
  return { answer, transfer };
}

// The map and its product at their own size, for the large view: the file
// converted again with its choices, which gives the same product.
/**
 * @param {CloseUpRequest} request
 * @returns {Promise<Handled<CloseUpAnswer>>}
 */
async function closeUp(request) {
  const instance = await loadCore();
  const read = await readInput(instance, request.input);
  if ('reason' in read) return { answer: read };
  let answer;
  try {
    const made = setupFor(instance, request.choices, { lodCheck: false, pictures: false });
    if (made.reason !== undefined) return { answer: { reason: made.reason } };
    answer = made.setup.closeUp(request.name, read.bytes);
  } catch (error) {
    dropCore();
    return { answer: { reason: engineFailure(error) } };
  }
  if (instance.HEAPU8.length > kRecycleHeapBytes) dropCore();
  if (answer.reason !== undefined) return { answer: { reason: answer.reason } };
  const transfer = [];
  for (const picture of [answer.map, answer.product]) transfer.push(picture.rgba.buffer, picture.vertices.buffer);
  return { answer, transfer };
}

/**
 * @param {PreviewRequest} request
 * @returns {Promise<Handled<PreviewAnswer>>}
 */
async function preview(request) {
  const instance = await loadCore();
  try {
    const made = setupFor(instance, request.choices);
    if (made.reason !== undefined) return { answer: { reason: made.reason } };
    const picture = made.setup.preview();
    if (picture.error !== undefined) return { answer: { reason: picture.error } };
    return { answer: picture, transfer: [picture.rgba.buffer] };
  } catch (error) {
    dropCore();
    return { answer: { reason: engineFailure(error) } };
  }
}

serveRequests('converter', {
  async hello() {
    const instance = await loadCore();
    // With the options' vocabulary, and what the engine brings each
    // combination of choices to, for the page to use as they change.
    return { answer: { version: instance.version(), choices: instance.choices(),
      defaults: instance.normalize({}).options, inRange: instance.inRangeTable(),
      remedies: instance.remedies(), losslessUploadAdvice: instance.losslessUploadAdvice(),
      simd: ZOREL_SIMD,
      pictureExtensions: instance.pictureExtensions(), stampExtensions: instance.stampExtensions(),
      supportedSizes: instance.supportedSizes() } };
  },
  async names(request) {
    const instance = await loadCore();
    return { answer: { names: instance.productNames(request.name, request.from, request.count) } };
  },
  async stamp(request) {
    stamps.set(request.stampId, { name: request.name, bytes: await inputBytes(request.bytes) });
    // The page uses one stamp at a time; a few are kept for callers that
    // switch, and those let go are named so that they are sent again.
    const dropped = [];
    while (stamps.size > kKeptStamps) {
      const id = stamps.keys().next().value;
      stamps.delete(id);
      dropped.push(id);
    }
    return { answer: { dropped } };
  },
  async sideFiles(request) {
    const instance = await loadCore();
    return { answer: { side: request.paths.map((path) => instance.isSystemSideFile(path)) } };
  },
  convert,
  check,
  preview,
  surfaces,
  closeUp,
});
