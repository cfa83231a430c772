// The message loop of a worker: requests are handled one at a time, in the
// order they came, each answered under its id. `handlers` has one function
// for each request type ZorelRequests lists for worker `kind`, no more.
'use strict';
function serveRequests(kind, handlers) {
  const types = Object.keys(ZorelRequests[kind]);
  const handled = Object.keys(handlers);
  const missing = types.filter((type) => !handled.includes(type));
  const extra = handled.filter((type) => !types.includes(type));
  if (missing.length || extra.length) {
    throw new Error('the ' + kind + ' worker does not match its requests: missing ' + missing +
      ', unknown ' + extra);
  }
  let queue = Promise.resolve();
  self.onmessage = (event) => {
    const { id, type, fields } = event.data;
    queue = queue.then(async () => {
      try {
        if (!Object.prototype.hasOwnProperty.call(handlers, type)) {
          throw new Error('unknown request ' + type);
        }
        const { answer, transfer } = await handlers[type](fields);
        self.postMessage({ id, answer }, transfer || []);
      } catch (error) {
        self.postMessage({ id, reason: String((error && error.message) || error) });
      }
    });
  };
}
