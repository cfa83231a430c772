// "Save into a folder...": where the browser lets a page write into a folder
// the user picks (the File System Access API), products are written there,
// numbered as zorel-cli numbers them in its output folder, and never in place
// of a file that is there. Elsewhere the products stay downloads.
import { freeName } from './api.js';

// The File System Access API's calls that the DOM's types do not declare:
// the picker, and the permissions of a handle.
/** @type {any} */
const pickers = window;
/**
 * @typedef {FileSystemDirectoryHandle & {queryPermission?: Function,
 *   requestPermission?: Function}} Folder
 */

class FolderSaver {
  constructor() {
    /** @type {Folder | null} */
    this.folder = null;
    this.written = new Set(); // names written this visit, in lower case
    this.queue = Promise.resolve();
  }

  static available() {
    return typeof pickers.showDirectoryPicker === 'function';
  }

  get name() {
    return this.folder ? this.folder.name : '';
  }

  // Asks the user for the folder; false when the picker was closed.
  async pick() {
    /** @type {Folder} */
    let folder;
    try {
      folder = await pickers.showDirectoryPicker({ id: 'zorel-products', mode: 'readwrite' });
    } catch (error) {
      if (error.name === 'AbortError') return false;
      throw error;
    }
    if (folder.requestPermission &&
        await folder.requestPermission({ mode: 'readwrite' }) !== 'granted') {
      throw new Error('the browser did not allow writing into "' + folder.name + '"');
    }
    this.folder = folder;
    this.written.clear();
    return true;
  }

  forget() {
    this.folder = null;
    this.written.clear();
  }

  // The folder of the last visit, when the browser still lets the page
  // write there without asking: true. Its name otherwise, for the page to
  // say; null when none was kept.
  /**
   * @param {Folder | null} kept
   * @returns {Promise<true | string | null>}
   */
  async restore(kept) {
    if (!kept) return null;
    const allowed = kept.queryPermission
      ? await kept.queryPermission({ mode: 'readwrite' }) : 'granted';
    if (allowed !== 'granted') return kept.name;
    this.folder = kept;
    this.written.clear();
    return true;
  }

  // Anything of that name takes it, a folder too: a file cannot be made
  // there. Names written this visit are compared without case, as the
  // batch compares them.
  /** @param {string} name */
  async taken(name) {
    if (this.written.has(name.toLowerCase())) return true;
    try {
      await this.folder.getFileHandle(name);
      return true;
    } catch (error) {
      if (error.name === 'NotFoundError') return false;
      if (error.name === 'TypeMismatchError') return true;
      throw error;
    }
  }

  // Writes `data` (a Blob or bytes) under `name` or the first free
  // numbered name, one product at a time so that two never choose the same
  // name; gives the name written. A product that cannot be written whole is removed.
  /**
   * @param {string} name
   * @param {Blob | Uint8Array<ArrayBuffer>} data
   * @returns {Promise<string>}
   */
  save(name, data) {
    const folder = this.folder;
    const saved = this.queue.then(async () => {
      // The first free name by the engine's rule, counting on from a
      // counter the name carries, as zorel-cli numbers in its output folder.
      const fresh = await freeName(name, (n) => this.taken(n));
      const handle = await folder.getFileHandle(fresh, { create: true });
      this.written.add(fresh.toLowerCase());
      let writable = null;
      try {
        // The browser writes aside and puts the file in place on close().
        writable = await handle.createWritable();
        await writable.write(data);
        await writable.close();
      } catch (error) {
        if (writable) await writable.abort().catch(() => {});
        await folder.removeEntry(fresh).catch(() => {});
        throw error;
      }
      return fresh;
    });
    /** @type {Promise<unknown>} */
    this.queue = saved.catch(() => {});
    return saved;
  }
}

export { FolderSaver };
