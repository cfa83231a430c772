// The message loop of a worker: requests are handled one at a time, in the
// order they came, each answered under its id.
import { ZorelRequests, takesRequest } from './protocol.js';

/**
 * Serves worker `kind`'s requests with `handlers`, one for each request type
 * ZorelRequests lists for it, no more.
 * @template {import('./protocol.js').WorkerKind} K
 * @param {K} kind
 * @param {import('./protocol.js').Handlers<K>} handlers
 */
export function serveRequests(kind, handlers) {
  const types = Object.keys(ZorelRequests[kind]);
  const handled = Object.keys(handlers);
  const missing = types.filter((type) => !handled.includes(type));
  const extra = handled.filter((type) => !types.includes(type));
  if (missing.length || extra.length) {
    throw new Error('the ' + kind + ' worker does not match its requests: missing ' + missing +
      ', unknown ' + extra);
  }
  /** @type {Object<string, (fields: any) => any>} */
  const byType = handlers;
  let queue = Promise.resolve();
  self.onmessage = (event) => {
    /** @type {import('./protocol.js').RequestMessage} */
    const { id, type, fields } = event.data;
    queue = queue.then(async () => {
      try {
        if (!takesRequest(kind, type)) throw new Error('unknown request ' + type);
        /** @type {import('./protocol.js').Handled<unknown>} */
        const { answer, transfer } = await byType[type](fields);
        self.postMessage({ id, answer }, { transfer: transfer || [] });
      } catch (error) {
        self.postMessage({ id, reason: String((error && error.message) || error) });
      }
    });
  };
}
