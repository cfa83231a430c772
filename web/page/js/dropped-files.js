// The maps in what is dropped or pasted: files as they are, the pictures of a
// dropped folder (and its folders), and those inside a .zip, opened by the
// zip worker off the page's thread. What is left out is counted, so that the
// page can say it: files that are no pictures, and the hidden and macOS
// resource files ("._map.tga", "__MACOSX/") a system keeps beside them.
import { zorel } from './api.js';
import { WorkerLink } from './worker-link.js';

const kZipName = /\.zip$/i;
// Started when the first zip is dropped.
const unzipper = new WorkerLink('zip', 'ZOREL unzip');

/** @typedef {File | FileSystemDirectoryEntry} Given a file, or a dropped folder's entry */
/**
 * A file of a dropped folder or zip: its path inside it, and where it is
 * shown to come from ("maps/old", "maps.zip/old").
 * @typedef {{file: File, path: string, from: string}} Found
 */

// The folder (of a dropped folder, or inside a zip) each file came from, for
// lines of the same name to tell apart.
/** @type {WeakMap<File, string>} */
const folders = new WeakMap();

/**
 * @param {File} file
 * @returns {string} "maps/old" or "maps.zip/old"; '' for a file given alone
 */
function folderOf(file) {
  return folders.get(file) || '';
}

// The files under a dropped folder, every level, with their paths: `inside`
// the path from the folder dropped to `directory` ('' for that folder).
/**
 * @param {FileSystemDirectoryEntry} directory
 * @param {string} [inside]
 * @returns {Promise<Found[]>}
 */
async function folderFiles(directory, inside = '') {
  const top = inside ? '' : directory.name + '/';
  /** @type {Found[]} */
  const files = [];
  const reader = directory.createReader();
  // readEntries gives a folder's entries a part at a time, until none.
  for (;;) {
    /** @type {FileSystemEntry[]} */
    const entries = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    if (!entries.length) break;
    for (const entry of entries) {
      // Paths within the folder dropped: a hidden folder given itself is the user's.
      const path = inside + entry.name;
      if (isFolder(entry)) {
        for (const found of await folderFiles(entry, path + '/')) {
          files.push(Object.assign(found, { from: top + found.from }));
        }
      } else {
        const fileEntry = /** @type {FileSystemFileEntry} */ (entry);
        /** @type {File} */
        const file = await new Promise((resolve, reject) => fileEntry.file(resolve, reject));
        files.push({ file, path, from: top + path });
      }
    }
  }
  return files;
}

/**
 * @param {unknown} entry
 * @returns {entry is FileSystemDirectoryEntry}
 */
function isFolder(entry) {
  return Boolean(entry && /** @type {FileSystemEntry} */ (entry).isDirectory);
}

// Whether a name is a picture's by its extension, as the engine reads
// pictures: a test of names once the engine has said its extensions.
// Without the engine every file is kept, each then given the converter's reason.
/** @returns {Promise<(name: string) => boolean>} */
async function pictureTest() {
  try {
    await zorel.ready;
  } catch {
    return () => true;
  }
  const extensions = new Set(zorel.pictureExtensions);
  return (name) => {
    const dot = name.lastIndexOf('.');
    return dot >= 0 && extensions.has(name.slice(dot + 1).toLowerCase());
  };
}

// The files in a zip, in the zip's order, named without their folders.
/**
 * @param {File} zip
 * @returns {Promise<Found[]>}
 */
async function zipFiles(zip) {
  const data = new Uint8Array(await zip.arrayBuffer());
  const { files: inside } = await unzipper.ask('unzip', { bytes: data }, [data.buffer]);
  return inside.filter(({ path }) => !path.endsWith('/')).map(({ path, bytes }) => ({
    file: new File([bytes], path.slice(path.lastIndexOf('/') + 1)), path, from: zip.name + '/' + path,
  }));
}

// Which paths are hidden or macOS resource files, by the engine's rule;
// without the engine, none (each file then gets the converter's reason).
/** @param {string[]} paths */
async function sideFiles(paths) {
  if (!paths.length) return [];
  try {
    return await zorel.sideFiles(paths);
  } catch {
    return paths.map(() => false);
  }
}

// {files, leftOut, skipped, failed: ["name: why"]} from the files and
// folders given: folders' and zips' contents, maps only, `skipped` the
// hidden and macOS resource files among them; a file given alone is kept
// whatever its name, the converter says what it makes of it.
/** @param {Given[]} given */
async function expand(given) {
  /** @type {File[]} */
  const files = [];
  /** @type {string[]} */
  const failed = [];
  let leftOut = 0;
  let skipped = 0;
  const isPicture = await pictureTest();
  // A folder's or a zip's files, in their order: the system's own skipped,
  // zips opened in turn, the rest kept when they are pictures.
  /** @param {Found[]} found */
  const take = async (found) => {
    const side = await sideFiles(found.map(({ path }) => path));
    found.forEach(({ file, from }, at) => {
      if (side[at]) skipped += 1;
      else if (kZipName.test(file.name)) given.push(file);
      else if (!isPicture(file.name)) leftOut += 1;
      else {
        const slash = from.lastIndexOf('/');
        if (slash > 0) folders.set(file, from.slice(0, slash));
        files.push(file);
      }
    });
  };
  for (const item of given) {
    try {
      if (isFolder(item)) await take(await folderFiles(item));
      else if (kZipName.test(item.name)) await take(await zipFiles(item));
      else files.push(item);
    } catch (error) {
      failed.push(item.name + ': ' + ((error && error.message) || error));
    }
  }
  return { files, leftOut, skipped, failed };
}

// What a drop gives, taken while the event lasts: a folder as its entry,
// a file as itself.
/**
 * @param {DataTransfer} dataTransfer
 * @returns {Given[]}
 */
function dropped(dataTransfer) {
  /** @type {Given[]} */
  const given = [];
  const items = Array.from(dataTransfer.items || []).filter((i) => i.kind === 'file');
  if (!items.length) return Array.from(dataTransfer.files);
  for (const item of items) {
    const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
    if (isFolder(entry)) given.push(entry);
    else given.push(item.getAsFile());
  }
  return given.filter(Boolean);
}

// A pasted picture, named as the page names it when the clipboard gives
// no name of its own.
/**
 * @param {DataTransfer} clipboardData
 * @returns {File[]}
 */
function pasted(clipboardData) {
  let count = 0;
  return Array.from(clipboardData.files || []).map((file) => {
    count += 1;
    if (file.name) return file;
    const name = 'pasted' + (count > 1 ? '_' + count : '') + '.' +
      ((file.type.split('/')[1] || 'png').replace('jpeg', 'jpg'));
    return new File([file], name, { type: file.type });
  });
}

export { expand, dropped, folderOf, pasted };
