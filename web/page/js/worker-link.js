// Runs code from worker-sources-*.js in a Web Worker made from a Blob URL (a
// page opened from file:// may not load a worker script by its address) and
// matches each answer to its request.
'use strict';
(function () {
  class WorkerLink {
    // `source` is a function whose body is the worker's whole program.
    constructor(source, name) {
      this.source = source;
      this.name = name;
      this.worker = null;
      this.pending = new Map();
      this.nextId = 1;
      this.generation = 0;  // counts the workers started, so callers can tell a restart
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

    answer(message) {
      const waiter = this.pending.get(message.id);
      if (!waiter) return;
      this.pending.delete(message.id);
      if (message.failure !== undefined) waiter.reject(new Error(message.failure));
      else waiter.resolve(message.answer);
    }

    fail(why) {
      const waiters = [...this.pending.values()];
      this.pending.clear();
      if (this.worker) this.worker.terminate();
      this.worker = null;
      for (const waiter of waiters) waiter.reject(new WorkerStopped(why));
    }

    // Sends `request` (with the objects in `transfer` moved, not copied) and
    // gives a Promise of the worker's answer.
    ask(request, transfer) {
      if (!this.worker) this.start();
      const id = this.nextId++;
      return new Promise((resolve, reject) => {
        this.pending.set(id, { resolve, reject });
        this.worker.postMessage({ id, request }, transfer || []);
      });
    }
  }

  class WorkerStopped extends Error {}

  window.ZorelWorkerLink = { WorkerLink, WorkerStopped };
})();
