// The message loop of a worker: requests are handled one at a time, in the
// order they came, each answered under its id.
'use strict';
function serveRequests(handle) {
  let queue = Promise.resolve();
  self.onmessage = (event) => {
    const { id, request } = event.data;
    queue = queue.then(async () => {
      try {
        const { answer, transfer } = await handle(request);
        self.postMessage({ id, answer }, transfer || []);
      } catch (error) {
        self.postMessage({ id, failure: String((error && error.message) || error) });
      }
    });
  };
}
