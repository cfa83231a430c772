// window.zorel: the page's own way to the converter, and a small API for
// anyone scripting the page (documented in web/README.md).
//
//   await zorel.ready;                 // resolves once the engine has loaded
//   zorel.version                      // "1.1.5.135"
//   zorel.remedies                     -> [{words, options}]: each action a
//                                         verdict's remedy names, with the
//                                         options it sets
//   zorel.losslessUploadAdvice         // said after a batch with products within 128x128
//   zorel.choices()                    -> the engine's options: [{name, choices:
//                                         [{word, caption}], isSwitch, label, toolTip}]
//   zorel.normalize(options)           -> the options as the engine takes them
//   zorel.choosable(options)           -> {name: whether it has a choice to make}
//   zorel.caution(options)             -> what a choice there does to some reader, or ''
//   zorel.convert(name, bytes, options) -> Promise of the product as zorel-cli
//                                         --json writes it ({input, product,
//                                         verdict, readers, notices, damage})
//                                         with its bytes and dateBytes, or
//                                         {reason}; {skipped} for a product of
//                                         ours given with skipProducts
//   zorel.check(name, bytes)           -> Promise of the picture checked as it
//                                         is, nothing converted, as zorel-cli
//                                         --check-only --json writes it, or {reason}
//   zorel.lodSurfaces(name, bytes, productBytes)
//                                      -> Promise of the viewer's and the physics
//                                         mesher's surfaces, or {error}
//   zorel.preview(options)             -> Promise of {width, height, rgba} or {error}
//   zorel.newBatch()                   -> a batch: products converted with it are
//                                         numbered as in one folder (_001 ...), in
//                                         the order convert() was called
//   zorel.workers                      -> how many converter workers run side by side
import { converter, converters, leastHeld, onConverter, readInput, stopped } from './converter-pool.js';
import { unreadableFile } from '../../worker/unreadable-file.js';
/** @typedef {import('../../worker/protocol.js').Bytes} Bytes */
/** @typedef {import('../../worker/protocol.js').CheckAnswer} CheckAnswer */
/** @typedef {import('../../worker/protocol.js').Choices} Choices */
/** @typedef {import('../../worker/protocol.js').CloseUpAnswer} CloseUpAnswer */
/** @typedef {import('../../worker/protocol.js').ConvertRequest} ConvertRequest */
/** @typedef {import('../../worker/protocol.js').ConvertedAnswer} ConvertedAnswer */
/** @typedef {import('../../worker/protocol.js').DateRefused} DateRefused */
/** @typedef {import('../../worker/protocol.js').KeptRef} KeptRef */
/** @typedef {import('../../worker/protocol.js').LeftAlone} LeftAlone */
/** @typedef {import('../../worker/protocol.js').OptionChoices} OptionChoices */
/** @typedef {import('../../worker/protocol.js').OptionValues} OptionValues */
/** @typedef {import('../../worker/protocol.js').InRangeEntry} InRangeEntry */
/** @typedef {import('../../worker/protocol.js').Picture} Picture */
/** @typedef {import('../../worker/protocol.js').Remedy} Remedy */
/** @typedef {import('../../worker/protocol.js').Surfaces} Surfaces */
/** @typedef {import('./converter-pool.js').ConverterLink} ConverterLink */

/** @typedef {{name: string, bytes: Bytes}} Stamp a stamp picture and its file's name */
/**
 * A batch of newBatch(): its products' names, numbered as in one folder.
 * @typedef {{id: number, names: string[], taken: Set<string>, naming: Promise<unknown>,
 *   end: () => void}} Batch
 */
/**
 * What convert() takes besides the options of choices() (each by a word of
 * it, a switch as true or false).
 * @typedef {{[option: string]: unknown, stamp?: Stamp | null, lodCheck?: boolean,
 *   pictures?: boolean, verdictsOnly?: boolean, batch?: Batch, date?: unknown,
 *   signal?: AbortSignal, skipProducts?: boolean}} ConvertOptions
 */
/** @typedef {import('../../worker/protocol.js').Refusal & {cancelled?: boolean}} NotConverted */
/** @typedef {Omit<ConvertedAnswer, 'names' | 'kept'> & {names?: string[], kept?: KeptRef}} Converted */
/** @typedef {Converted | NotConverted | LeftAlone} ConvertResult */


// A product's bytes -> the converter that keeps its pictures.
/** @type {WeakMap<Uint8Array, {link: ConverterLink, generation: number, kept: KeptRef}>} */
const kept = new WeakMap();
// From the engine once it is ready: its options, their defaults, every
// combination of choices with what the engine brings it to, the remedies.
/**
 * @type {{options: OptionChoices[], defaults: OptionValues, inRange: Map<string, InRangeEntry>,
 *   remedies: Remedy[]} | null}
 */
let vocabulary = null;

// Each stamp is sent to a worker once and then named by its id.
/** @type {WeakMap<Stamp, number>} */
const stampIds = new WeakMap();
let nextStampId = 1;
const stampsSent = new Set(); // "generation:id"
let nextBatch = 1;

// `value` as the engine takes it for `option`; a TypeError naming its
// words when it knows no such word.
/**
 * @param {OptionChoices} option
 * @param {unknown} value
 * @returns {string | boolean}
 */
function valueOf(option, value) {
  if (option.isSwitch) return Boolean(value);
  const word = String(value);
  if (option.choices.some((c) => c.word === word)) return word;
  const words = option.choices.map((c) => '"' + c.word + '"');
  const last = words.pop();
  throw new TypeError(option.name + ' must be ' + (words.length ? words.join(', ') + ' or ' : '') + last);
}

// The engine's options that `options` gives, as it takes them.
/**
 * @param {ConvertOptions} [options]
 * @returns {Choices}
 */
function checkChoices(options) {
  const o = options || {};
  /** @type {Choices} */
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
/**
 * @param {unknown} date
 * @returns {(number | null)[] | {}}
 */
function cloneableDate(date) {
  if (!Array.isArray(date)) return {};
  return Array.from(date, (part) => (typeof part === 'number' ? part : null));
}

/** @param {{[option: string]: unknown}} values */
function keyOf(values) {
  return vocabulary.options.map((option) => String(values[option.name])).join('|');
}

/**
 * @param {ConverterLink} link
 * @param {Stamp | null | undefined} stamp
 * @returns {Promise<number>} the stamp's id on that worker, 0 for the built-in one
 */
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

// The names the engine tries in turn for a product named `name` (its
// NumberedProductName), `count` of them from the `from`th; 0 is the name itself.
/**
 * @param {string} name
 * @param {number} from
 * @param {number} count
 * @returns {Promise<string[]>}
 */
async function productNames(name, from, count) {
  const { names } = await leastHeld().ask('names', { name, from, count });
  return names;
}

// The first of the engine's names for product `name` that `taken` (which
// may answer with a Promise) says is free; `names`, the first of them, when
// known already. The engine's UniqueProductName, with a `taken` of the page's.
const kNamesAsked = 16;
/**
 * @param {string} name
 * @param {(candidate: string) => boolean | Promise<boolean>} taken
 * @param {string[]} [names]
 * @returns {Promise<string>}
 */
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

/** @param {unknown} bytes */
function checkBytes(bytes) {
  if (!(bytes instanceof Blob || bytes instanceof ArrayBuffer || ArrayBuffer.isView(bytes))) {
    throw new TypeError('bytes must be a File, Blob, ArrayBuffer or Uint8Array');
  }
}

const kCancelled = 'cancelled before it was converted';

const zorel = {
  /** @type {string | null} */
  version: null,
  /** @type {Promise<object> | null} */
  ready: null,
  // Each action a product's verdict.remedy names (by its words), with the
  // options it sets; known once `ready` resolves.
  /** @type {readonly Remedy[] | null} */
  remedies: null,
  // The engine's line after a batch that made products within 128 x 128
  // (the upload reader's figure "lossless").
  /** @type {string | null} */
  losslessUploadAdvice: null,

  // The engine's options, each with its choices: the word a script gives
  // and the caption the setup shows. Known once `ready` resolves.
  /** @returns {OptionChoices[]} */
  choices() {
    if (!vocabulary) throw new Error('zorel.choices() is known once zorel.ready resolves');
    return structuredClone(vocabulary.options);
  },

  // `options` ({size, method ...}, each option of choices()) as the engine
  // takes them: every option, those left out at their defaults, brought into
  // range by the engine's rules. A TypeError for a word it does not know.
  // Known once `ready` resolves; answered at once, without asking the worker.
  /**
   * @param {ConvertOptions} [options]
   * @returns {OptionValues}
   */
  normalize(options) {
    return Object.assign({}, inRangeOf(options, 'normalize').options);
  },

  // Whether each option has a choice to make with `options` (as normalize
  // takes them): false while another option's choice takes it over, and a
  // setup then greys its control out.
  /**
   * @param {ConvertOptions} [options]
   * @returns {{[option: string]: boolean}}
   */
  choosable(options) {
    return Object.assign({}, inRangeOf(options, 'choosable').choosable);
  },

  // What a choice in `options` (as normalize takes them) does to some reader
  // while the option that mends it is off, in the engine's words; '' when
  // nothing. A setup says it at the choice.
  /**
   * @param {ConvertOptions} [options]
   * @returns {string}
   */
  caution(options) {
    return inRangeOf(options, 'caution').caution;
  },

  // `bytes`: a File, Blob, ArrayBuffer or Uint8Array. `options`: each
  // option of choices() by a word of it (size: "64", method: "mesh"; a
  // switch true or false; those left out at their defaults), stamp?: {name,
  // bytes}, lodCheck?: the answer's `readers` and `verdict` tell what every
  // reader makes of the product against the map, verdictsOnly?: with
  // lodCheck, the verdicts without the lossy upload's figures within 128 x
  // 128 (the page's batch), batch?: from newBatch(),
  // date?: [year, month, day, hour, minute, second] written into the
  // product instead of today at 00:00:00, skipProducts?: an input that is a
  // product of ours is not protected again, the answer {skipped: why}}.
  /**
   * @param {string} name
   * @param {Bytes} bytes
   * @param {ConvertOptions} [options]
   * @returns {Promise<ConvertResult>}
   */
  async convert(name, bytes, options) {
    checkBytes(bytes);
    try {
      await zorel.ready;
    } catch (error) {
      return { reason: stopped(error) };
    }
    const choices = checkChoices(options);
    /** @type {ConvertRequest} */
    const fields = { name: String(name), input: bytes, choices };
    const batch = options && options.batch;
    const signal = options && options.signal;
    if (signal !== undefined && !(signal instanceof AbortSignal)) {
      throw new TypeError('signal must be an AbortSignal');
    }
    if (options && options.date !== undefined) fields.date = cloneableDate(options.date);
    if (options && options.lodCheck) fields.lodCheck = true;
    if (options && options.pictures) fields.pictures = true;
    if (options && options.verdictsOnly) fields.verdictsOnly = true;
    if (options && options.skipProducts) fields.skipProducts = true;
    const stamp = options && options.stamp;
    /** @type {() => ConvertResult | DateRefused} */
    const cancelled = () => ({ reason: kCancelled, cancelled: true });
    // The page's own copy of a file's bytes goes to the worker; bytes the
    // caller gave stay the caller's.
    /** @type {Promise<Uint8Array | null> | null} */
    let reading = null;
    const read = () => {
      if (!reading) {
        reading = bytes instanceof Blob ? readInput(bytes) : Promise.resolve(null);
        reading.catch(() => {});
      }
      return reading;
    };
    /** @type {Promise<ConvertResult>} */
    const converted = onConverter(async (link) => {
      // Sent to a worker, the file is converted whole; a cancelled batch
      // drops only those still waiting.
      const sent = Object.assign({}, fields, { choices: Object.assign({}, choices) });
      let own;
      try {
        own = await read();
      } catch (error) {
        // A folder dropped as a file, or a file gone or changed since it was picked.
        return { reason: unreadableFile(error), cause: 'run' };
      }
      if (own) sent.input = own;
      sent.choices.stampId = await sendStamp(link, stamp);
      const answer = await link.ask('convert', sent, own ? [own.buffer] : []);
      // The converter keeps the map and the product it drew for the 3-D
      // preview, found again by the product's bytes.
      if ('kept' in answer && answer.kept !== undefined) {
        kept.set(answer.bytes, { link, generation: link.generation, kept: answer.kept });
        delete answer.kept;
      }
      return answer;
    }, signal, cancelled, read).then((answer) => {
      if ('dateError' in answer) throw new TypeError(answer.dateError);
      return answer;
    });
    if (!batch) return converted.then((answer) => {
      if ('names' in answer) delete answer.names;
      return answer;
    });
    // Named in the order convert() was called in the batch, whichever
    // converter finished first: the names zorel-cli --jobs gives.
    const named = batch.naming.then(() => converted).then(async (answer) => {
      if ('product' in answer) {
        answer.product = await freeName(answer.product,
          (candidate) => batch.taken.has(candidate.toLowerCase()), answer.names);
        batch.taken.add(answer.product.toLowerCase());
        batch.names.push(answer.product);
        delete answer.names;
      }
      return answer;
    });
    batch.naming = named.catch(() => {});
    return named;
  },

  // What every reader makes of the picture in `bytes` as it is, its map not
  // at hand (a product, ours or another tool's, or any map); nothing is
  // converted: the result as zorel-cli --check-only --json writes it, or
  // {reason}.
  /**
   * @param {string} name
   * @param {Bytes} bytes
   * @returns {Promise<CheckAnswer>}
   */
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
  /**
   * @param {ConvertOptions} [options]
   * @returns {Promise<Picture | {error: string}>}
   */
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
      return 'reason' in answer ? { error: answer.reason } : answer;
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
  /**
   * @param {string} name
   * @param {Bytes} bytes
   * @param {Bytes} productBytes
   * @returns {Promise<Surfaces | {error: string}>}
   */
  async lodSurfaces(name, bytes, productBytes) {
    checkBytes(bytes);
    checkBytes(productBytes);
    // Asked of the converter that made the product, which may still keep its
    // pictures; else of the first, which decodes them.
    const made = productBytes instanceof Uint8Array ? kept.get(productBytes) : undefined;
    const same = made && made.link.worker && made.link.generation === made.generation;
    const link = same ? made.link : converter;
    /** @type {import('../../worker/protocol.js').SurfacesRequest} */
    const fields = { name: String(name), input: bytes, product: productBytes };
    if (same) fields.kept = made.kept;
    try {
      const answer = await link.ask('surfaces', fields);
      return 'reason' in answer ? { error: answer.reason } : answer;
    } catch (error) {
      return { error: stopped(error) };
    }
  },

  /** @returns {Batch} */
  newBatch() {
    /** @type {Batch} */
    const batch = { id: nextBatch++, names: [], taken: new Set(), naming: Promise.resolve(),
      end: () => {
        batch.taken.clear();
        batch.names = [];
      } };
    return batch;
  },

  workers: converters.length,
  // Whether the converters run the SIMD build; known once `ready` resolves.
  /** @type {boolean | null} */
  simd: null,
  // The page's numbering of products, for the tests: a Promise of the name
  // a product gets in a batch that holds `takenLowerCase` (a Set).
  /**
   * @param {string} product
   * @param {Set<string>} takenLowerCase
   */
  uniqueName(product, takenLowerCase) {
    return freeName(product, (candidate) => takenLowerCase.has(candidate.toLowerCase()));
  },
  // The extensions ("png", "jpe" ...) the engine reads pictures by, and
  // those a stamp is picked by; known once `ready` resolves.
  /** @type {readonly string[] | null} */
  pictureExtensions: null,
  /** @type {readonly string[] | null} */
  stampExtensions: null,
  // Every size a sculpt map may have, as the engine words them ("64x64,
  // 128x128, ..."); known once `ready` resolves.
  /** @type {string | null} */
  supportedSizes: null,

  // The map and the product of a file at their own size, for a close look:
  // {map, product}, each {width, height, rgba, vertices: Int32Array of x, y
  // of the pixels a reader takes as vertices}, the product's with
  // `hasAlpha`; the file is converted again with `options` (as convert takes
  // them), which gives the same product. {error} when it gives none.
  /**
   * @param {string} name
   * @param {Bytes} bytes
   * @param {ConvertOptions} [options]
   * @returns {Promise<Exclude<CloseUpAnswer, {reason: string}> | {error: string}>}
   */
  async closeUp(name, bytes, options) {
    checkBytes(bytes);
    try {
      await zorel.ready;
    } catch (error) {
      return { error: stopped(error) };
    }
    const choices = checkChoices(options);
    try {
      const link = leastHeld();
      choices.stampId = await sendStamp(link, options && options.stamp);
      const answer = await link.ask('closeUp', { name: String(name), input: bytes, choices });
      return 'reason' in answer ? { error: answer.reason } : answer;
    } catch (error) {
      return { error: stopped(error) };
    }
  },

  // Which of `paths` (in a folder or a zip) are files the system keeps
  // beside the user's: hidden ones and macOS's resource files, by the
  // engine's rule.
  /**
   * @param {string[]} paths
   * @returns {Promise<boolean[]>}
   */
  async sideFiles(paths) {
    await zorel.ready;
    const { side } = await leastHeld().ask('sideFiles', { paths });
    return side;
  },
};

// What the engine brings `options` to, from the table it gave; `asked`
// names the call for the error before it is known.
/**
 * @param {ConvertOptions | undefined} options
 * @param {string} asked
 * @returns {InRangeEntry}
 */
function inRangeOf(options, asked) {
  if (!vocabulary) throw new Error('zorel.' + asked + '() is known once zorel.ready resolves');
  return vocabulary.inRange.get(keyOf(Object.assign({}, vocabulary.defaults, checkChoices(options))));
}

// Every converter loads its engine at once; the page is ready with the first.
zorel.ready = converter.ask('hello', {}).then((hello) => {
  for (const link of converters.slice(1)) link.ask('hello', {}).catch(() => {});
  vocabulary = { options: hello.choices, defaults: hello.defaults, inRange: new Map(),
    remedies: hello.remedies };
  for (const entry of hello.inRange) vocabulary.inRange.set(keyOf(entry.given), entry);
  zorel.version = hello.version;
  zorel.remedies = Object.freeze(hello.remedies.map((remedy) => Object.freeze(remedy)));
  zorel.losslessUploadAdvice = hello.losslessUploadAdvice;
  zorel.simd = hello.simd;
  zorel.pictureExtensions = Object.freeze(hello.pictureExtensions);
  zorel.stampExtensions = Object.freeze(hello.stampExtensions);
  zorel.supportedSizes = hello.supportedSizes;
  window.dispatchEvent(new Event('zorel-ready'));
  return zorel;
});

/** @type {any} */ (window).zorel = zorel;

export { zorel, freeName };
