// "Save into a folder...": where the browser lets a page write into a folder
// the user picks (the File System Access API), products are written there,
// numbered as zorel-cli numbers them in its output folder, and never in place
// of a file that is there, but one: a product this page wrote this visit,
// unchanged since, which the product that mends it replaces. A name that
// holds the very product already (its date aside) is up to date, and nothing
// is written. Elsewhere the products stay downloads.
import { freeName } from './api.js';
import { sameAsideDate } from './product.js';
/** @typedef {import('./product.js').Data} Data */
/** @typedef {import('./product.js').ByteRange} ByteRange */
/**
 * A file this page wrote, as it was when written: its bytes by their
 * SHA-256, which keeps no product in memory after its line is gone.
 * @typedef {{name: string, size: number, lastModified: number, digest: string}} Written
 */
/**
 * What became of a product: `name` the file in the folder; `outcome`
 * "written" (a new file), "replaced" (the product it mends, written by this
 * page) or "up-to-date" (nothing written); `kept` the file a mended product
 * was meant to replace when it had changed since it was written.
 * @typedef {{name: string, outcome: 'written' | 'replaced' | 'up-to-date', kept?: string}} Saved
 */

// The File System Access API's calls that the DOM's types do not declare:
// the picker, and the permissions of a handle.
/** @type {any} */
const pickers = window;
/**
 * @typedef {FileSystemDirectoryHandle & {queryPermission?: Function,
 *   requestPermission?: Function}} Folder
 */

/** @param {Blob} file */
async function digestOf(file) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await file.arrayBuffer()));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

class FolderSaver {
  constructor() {
    /** @type {Folder | null} */
    this.folder = null;
    // The files written into this folder this visit, by their names in lower case.
    /** @type {Map<string, Written>} */
    this.written = new Map();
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
    this.use(folder);
    return true;
  }

  forget() {
    this.use(null);
  }

  /** @param {Folder | null} folder */
  use(folder) {
    this.folder = folder;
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
    this.use(kept);
    return true;
  }

  // Whether `name` is free for `data`: false where nothing is there; where
  // a file holds `data` already (its date aside) too, and then `same` is
  // told the name. Anything else takes it, a folder too: a file cannot be
  // made there. A name this batch wrote is compared as any other, so that a
  // second map of the same product finds it up to date, as zorel-cli does.
  /**
   * @param {string} name
   * @param {Data} data
   * @param {ByteRange | null} dateBytes
   * @param {(name: string) => void} same
   */
  async taken(name, data, dateBytes, same) {
    const lower = name.toLowerCase();
    let file;
    try {
      file = await (await this.folder.getFileHandle(name)).getFile();
    } catch (error) {
      // One this visit wrote in another case is taken, as in the batch.
      if (error.name === 'NotFoundError') {
        const written = this.written.get(lower);
        return written !== undefined && written.name !== name;
      }
      if (error.name === 'TypeMismatchError') return true;
      throw error;
    }
    if (!await sameAsideDate(file, data, dateBytes)) return true;
    same(name);
    return false;
  }

  // The file this page wrote as `name`, when it is still as written: the
  // same size, time and bytes.
  /** @param {string} name */
  async unchanged(name) {
    const written = this.written.get(name.toLowerCase());
    if (!written) return null;
    try {
      const file = await (await this.folder.getFileHandle(written.name)).getFile();
      if (file.size !== written.size || file.lastModified !== written.lastModified) return null;
      return await digestOf(file) === written.digest ? { name: written.name, file } : null;
    } catch (error) {
      if (error.name === 'NotFoundError' || error.name === 'TypeMismatchError') return null;
      throw error;
    }
  }

  // `data` into the file of `handle` (made for it when `made`), which the
  // browser writes aside and puts in place on close(); a file made for it
  // that cannot be written whole is removed, one replaced stays as it was.
  /**
   * @param {FileSystemFileHandle} handle
   * @param {Data} data
   * @param {boolean} made
   */
  async write(handle, data, made) {
    const folder = this.folder;
    let writable = null;
    try {
      writable = await handle.createWritable();
      await writable.write(data);
      await writable.close();
    } catch (error) {
      if (writable) await writable.abort().catch(() => {});
      if (made) await folder.removeEntry(handle.name).catch(() => {});
      throw error;
    }
    const file = await handle.getFile();
    this.written.set(handle.name.toLowerCase(), { name: handle.name, size: file.size,
      lastModified: file.lastModified, digest: await digestOf(file) });
  }

  // Writes `data` (a Blob or bytes) under `name` or the first free
  // numbered name, one product at a time so that two never choose the same
  // name; a name that holds `data` already (the date in `dateBytes` aside)
  // is up to date. `replacing`: the name the product this one mends was
  // saved as, replaced when this page wrote it and it is unchanged since.
  /**
   * @param {string} name
   * @param {Data} data
   * @param {{dateBytes?: ByteRange | null, replacing?: string}} [how]
   * @returns {Promise<Saved>}
   */
  save(name, data, how = {}) {
    const dateBytes = how.dateBytes || null;
    const saved = this.queue.then(async () => {
      /** @type {string | undefined} */
      let kept;
      if (how.replacing) {
        const written = await this.unchanged(how.replacing);
        if (written) {
          const replaced = written.name;
          if (await sameAsideDate(written.file, data, dateBytes)) {
            return /** @type {Saved} */ ({ name: replaced, outcome: 'up-to-date' });
          }
          await this.write(await this.folder.getFileHandle(replaced), data, false);
          return /** @type {Saved} */ ({ name: replaced, outcome: 'replaced' });
        }
        kept = how.replacing;
      }
      // The first free name by the engine's rule, counting on from a
      // counter the name carries, as zorel-cli numbers in its output folder.
      /** @type {string | null} */
      let same = null;
      const fresh = await freeName(name, (n) => this.taken(n, data, dateBytes, (found) => {
        same = found;
      }));
      /** @type {Saved} */
      const result = { name: fresh, outcome: 'written' };
      if (kept !== undefined && kept.toLowerCase() !== fresh.toLowerCase()) result.kept = kept;
      if (same === fresh) {
        result.outcome = 'up-to-date';
        return result;
      }
      await this.write(await this.folder.getFileHandle(fresh, { create: true }), data, true);
      return result;
    });
    /** @type {Promise<unknown>} */
    this.queue = saved.catch(() => {});
    return saved;
  }
}

export { FolderSaver };
