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
//   zorel.lodSurfaces(name, bytes, productBytes)
//                                      -> Promise of the viewer's and the physics
//                                         mesher's surfaces, or {error}
//   zorel.preview(options)             -> Promise of {width, height, rgba} or {error}
//   zorel.newBatch()                   -> a batch: products converted with it are
//                                         numbered as in one folder (_001 ...)
'use strict';
(function () {
  const { WorkerLink, WorkerStopped } = window.ZorelWorkerLink;
  const converter = new WorkerLink(ZorelWorkerSources.converter, 'ZOREL converter');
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

  // The date written into a product, checked as the module checks it (same
  // words): [year, month, day, hour, minute, second] of whole numbers, a day
  // that exists. A TypeError that names the option and its form.
  const kDateParts = ['year', 'month', 'day', 'hour', 'minute', 'second'];
  const kMonthDays = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
  function checkDate(date) {
    const form = 'date must be [year, month, day, hour, minute, second] of whole numbers';
    if (!Array.isArray(date)) throw new TypeError(form);
    if (date.length !== kDateParts.length) throw new TypeError(form + ': ' + date.length + ' given');
    // Index by index: a hole in the array is no number either.
    for (let i = 0; i < date.length; i++) {
      if (typeof date[i] !== 'number' || !Number.isInteger(date[i])) {
        throw new TypeError(form + ': the ' + kDateParts[i] + ' is not a whole number');
      }
    }
    const ranges = [[1, 9999], [1, 12], [1, 31], [0, 23], [0, 59], [0, 59]];
    for (let i = 0; i < date.length; i++) {
      const value = date[i];
      if (i === 2) {
        // The year and the month are in range by the day's turn.
        const [year, month] = date;
        const leap = year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0);
        ranges[2][1] = kMonthDays[month - 1] + (month === 2 && leap ? 1 : 0);
      }
      const [low, high] = ranges[i];
      if (value < low || value > high) {
        throw new TypeError(form + ': the ' + kDateParts[i] + ' ' + value + ' is not ' + low + ' to ' + high);
      }
    }
    return date.slice();
  }

  function keyOf(values) {
    return vocabulary.options.map((option) => String(values[option.name])).join('|');
  }

  async function sendStamp(stamp) {
    if (!stamp) return 0;
    let id = stampIds.get(stamp);
    if (!id) stampIds.set(stamp, (id = nextStampId++));
    if (!converter.worker) converter.start();
    const generation = converter.generation;
    const key = generation + ':' + id;
    if (!stampsSent.has(key)) {
      const { dropped } = await converter.ask({ type: 'stamp', stampId: id, name: stamp.name,
        bytes: stamp.bytes });
      stampsSent.add(key);
      for (const gone of dropped) stampsSent.delete(generation + ':' + gone);
    }
    return id;
  }

  function checkBytes(bytes) {
    if (!(bytes instanceof Blob || bytes instanceof ArrayBuffer || ArrayBuffer.isView(bytes))) {
      throw new TypeError('bytes must be a File, Blob, ArrayBuffer or Uint8Array');
    }
  }

  // A worker started after a failure learns the names the batch has given.
  async function tellBatch(batch) {
    if (!converter.worker) converter.start();
    if (batch.generation === converter.generation) return;
    batch.generation = converter.generation;
    if (batch.names.length) {
      await converter.ask({ type: 'batchNames', batch: batch.id, names: batch.names });
    }
  }

  // A request the worker could not answer: the worker died, or the core did
  // not load in this browser.
  function stopped(error) {
    if (error instanceof WorkerStopped) return 'the converter stopped: ' + error.message;
    return 'the converter failed: ' + error.message;
  }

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
      const request = { type: 'convert', name: String(name), input: bytes, choices };
      const batch = options && options.batch;
      if (options && options.date !== undefined) request.date = checkDate(options.date);
      if (options && options.lodCheck) request.lodCheck = true;
      try {
        choices.stampId = await sendStamp(options && options.stamp);
        if (batch) {
          await tellBatch(batch);
          request.batch = batch.id;
        }
        const answer = await converter.ask(request);
        if (batch && answer.product) batch.names.push(answer.product);
        return answer;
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
        choices.stampId = await sendStamp(options && options.stamp);
        return await converter.ask({ type: 'preview', choices });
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
      try {
        return await converter.ask({ type: 'surfaces', name: String(name), input: bytes,
          product: productBytes });
      } catch (error) {
        return { error: stopped(error) };
      }
    },

    newBatch() {
      const batch = { id: nextBatch++, names: [], generation: 0 };
      batch.end = () => converter.ask({ type: 'endBatch', batch: batch.id }).catch(() => {});
      return batch;
    },
  };

  zorel.ready = converter.ask({ type: 'hello' }).then((hello) => {
    vocabulary = { options: hello.choices, defaults: hello.defaults, inRange: new Map() };
    for (const entry of hello.inRange) vocabulary.inRange.set(keyOf(entry.given), entry.options);
    zorel.version = hello.version;
    zorel.keepShapeRemedy = hello.keepShapeRemedy;
    window.dispatchEvent(new Event('zorel-ready'));
    return zorel;
  });

  window.zorel = zorel;
})();
