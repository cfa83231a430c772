// The stamp picture kept between visits, whatever its size: in IndexedDB,
// which holds what localStorage (a few megabytes, as text) cannot. The
// folder products are saved into is kept there too: a folder's handle can
// only be kept there.
const kDatabase = 'ZOREL';
const kStore = 'stamp';
const kKey = 'stamp';
const kFolderKey = 'folder';

/** @typedef {{name: string, bytes: Uint8Array}} KeptStamp */

// Why the browser refused, in words for a person.
/**
 * @param {any} error
 * @returns {string}
 */
function why(error) {
  if (error && error.name === 'QuotaExceededError') return 'the browser has no room left for it';
  return (error && error.message) || String(error || 'the browser refused it');
}

/** @returns {Promise<IDBDatabase>} */
function open() {
  return new Promise((resolve, reject) => {
    if (!window.indexedDB) {
      reject(new Error('this browser keeps no IndexedDB for this page'));
      return;
    }
    let request;
    try {
      request = window.indexedDB.open(kDatabase, 1);
    } catch (error) {
      reject(error);  // an opaque origin, or storage switched off
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore(kStore);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('another tab of this page holds the store'));
  });
}

// Runs `work(store)` in one transaction; resolves with what `work` gives
// once the transaction has completed, rejects when it did not.
/**
 * @param {IDBTransactionMode} mode
 * @param {(store: IDBObjectStore) => IDBRequest} work
 * @returns {Promise<any>}
 */
async function transact(mode, work) {
  const database = await open();
  try {
    return await new Promise((resolve, reject) => {
      const transaction = database.transaction(kStore, mode);
      /** @type {unknown} */
      let value;
      const request = work(transaction.objectStore(kStore));
      request.onsuccess = () => { value = request.result; };
      transaction.oncomplete = () => resolve(value);
      transaction.onerror = () => reject(transaction.error || request.error);
      transaction.onabort = () => reject(transaction.error || new Error('the browser gave up'));
    });
  } finally {
    database.close();
  }
}

const StampStore = {
  why,

  // {name, bytes} as kept, or null when none is.
  /** @returns {Promise<KeptStamp | null>} */
  async read() {
    const kept = await transact('readonly', (store) => store.get(kKey));
    if (!kept || typeof kept.name !== 'string' || !(kept.bytes instanceof ArrayBuffer)) return null;
    return { name: kept.name, bytes: new Uint8Array(kept.bytes) };
  },

  // Keeps `stamp` ({name, bytes}), or forgets the one kept when null.
  /** @param {KeptStamp | null} stamp */
  async write(stamp) {
    await transact('readwrite', (store) => stamp
      ? store.put({ name: stamp.name, bytes: stamp.bytes.slice().buffer }, kKey)
      : store.delete(kKey));
  },

  // The folder's handle as kept, or null.
  async readFolder() {
    const kept = await transact('readonly', (store) => store.get(kFolderKey));
    return kept && kept.kind === 'directory' ? kept : null;
  },

  /** @param {FileSystemDirectoryHandle | null} folder */
  async writeFolder(folder) {
    await transact('readwrite', (store) => folder ? store.put(folder, kFolderKey) : store.delete(kFolderKey));
  },
};

export { StampStore };
