// window.zorel: the page's own way to the converter, and a small API for
// anyone scripting the page (documented in web/README.md).
//
//   await zorel.ready;                 // resolves once the core has loaded
//   zorel.version                      // "1.1.5.135"
//   zorel.convert(name, bytes, options) -> Promise of {product, bytes} or {reason}
//   zorel.preview(options)             -> Promise of {width, height, rgba} or {error}
//   zorel.newBatch()                   -> a batch: products converted with it are
//                                         numbered as in one folder (_001 ...)
'use strict';
(function () {
  const { WorkerLink, WorkerStopped } = window.ZorelWorkerLink;
  const converter = new WorkerLink(ZorelWorkerSources.converter, 'ZOREL converter');
  const sizes = ['original', '64', '128'];
  const methods = ['alpha', 'mesh'];

  // Each stamp is sent to a worker once and then named by its id.
  const stampIds = new WeakMap();
  let nextStampId = 1;
  const stampsSent = new Set(); // "generation:id"
  let nextBatch = 1;

  function checkChoices(options) {
    const o = options || {};
    const size = sizes.indexOf(String(o.size === undefined ? '64' : o.size));
    const method = methods.indexOf(String(o.method === undefined ? 'alpha' : o.method));
    if (size < 0) throw new TypeError('size must be "original", "64" or "128"');
    if (method < 0) throw new TypeError('method must be "alpha" or "mesh"');
    if (o.stamp && (typeof o.stamp.name !== 'string' || !o.stamp.bytes)) {
      throw new TypeError('stamp must be {name, bytes}');
    }
    return { size, method };
  }

  async function sendStamp(stamp) {
    if (!stamp) return 0;
    let id = stampIds.get(stamp);
    if (!id) stampIds.set(stamp, (id = nextStampId++));
    if (!converter.worker) converter.start();
    const key = converter.generation + ':' + id;
    if (!stampsSent.has(key)) {
      await converter.ask({ type: 'stamp', stampId: id, name: stamp.name, bytes: stamp.bytes });
      stampsSent.add(key);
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

    // `bytes`: a File, Blob, ArrayBuffer or Uint8Array. `options`: {size:
    // "original" | "64" | "128", method: "alpha" | "mesh", stamp?: {name,
    // bytes}, batch?: from newBatch(), date?: [year, month, day, hour, minute,
    // second] written into the product instead of today at 00:00:00}.
    async convert(name, bytes, options) {
      checkBytes(bytes);
      const choices = checkChoices(options);
      const request = { type: 'convert', name: String(name), input: bytes, choices };
      const batch = options && options.batch;
      if (options && options.date) request.date = Array.from(options.date, Number);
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
      const choices = checkChoices(options);
      try {
        choices.stampId = await sendStamp(options && options.stamp);
        return await converter.ask({ type: 'preview', choices });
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
    zorel.version = hello.version;
    window.dispatchEvent(new Event('zorel-ready'));
    return zorel;
  });

  window.zorel = zorel;
})();
