// The maps in what is dropped or pasted: files as they are, the pictures of a
// dropped folder (and its folders), and those inside a .zip, opened by the
// zip worker off the page's thread. What is left out is counted, so that the
// page can say it.
import { zorel } from './api.js';
import { WorkerLink } from './worker-link.js';

const kZipName = /\.zip$/i;
// Started when the first zip is dropped.
const unzipper = new WorkerLink('zip', 'ZOREL unzip');

/** @typedef {File | FileSystemDirectoryEntry} Given a file, or a dropped folder's entry */

// The files under a dropped folder, every level.
/**
 * @param {FileSystemDirectoryEntry} directory
 * @returns {Promise<File[]>}
 */
async function folderFiles(directory) {
  /** @type {File[]} */
  const files = [];
  const reader = directory.createReader();
  // readEntries gives a folder's entries a part at a time, until none.
  for (;;) {
    /** @type {FileSystemEntry[]} */
    const entries = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    if (!entries.length) break;
    for (const entry of entries) {
      if (isFolder(entry)) files.push(...await folderFiles(entry));
      else {
        const fileEntry = /** @type {FileSystemFileEntry} */ (entry);
        files.push(await new Promise((resolve, reject) => fileEntry.file(resolve, reject)));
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

// The pictures in a zip, in the zip's order, named without their folders.
/**
 * @param {Blob} zip
 * @param {(name: string) => boolean} isPicture
 */
async function zipFiles(zip, isPicture) {
  const data = new Uint8Array(await zip.arrayBuffer());
  const { files: inside } = await unzipper.ask('unzip', { bytes: data }, [data.buffer]);
  const files = [];
  let leftOut = 0;
  for (const { path, bytes } of inside) {
    if (path.endsWith('/')) continue;
    if (!isPicture(path)) {
      leftOut += 1;
      continue;
    }
    files.push(new File([bytes], path.slice(path.lastIndexOf('/') + 1)));
  }
  return { files, leftOut };
}

// {files, leftOut, failed: ["name: why"]} from the files and folders given:
// folders' and zips' contents, maps only; a file given alone is kept
// whatever its name, the converter says what it makes of it.
/** @param {Given[]} given */
async function expand(given) {
  /** @type {File[]} */
  const files = [];
  /** @type {string[]} */
  const failed = [];
  let leftOut = 0;
  const isPicture = await pictureTest();
  for (const item of given) {
    try {
      if (isFolder(item)) {
        for (const file of await folderFiles(item)) {
          if (isPicture(file.name)) files.push(file);
          else if (kZipName.test(file.name)) given.push(file);
          else leftOut += 1;
        }
      } else if (kZipName.test(item.name)) {
        const zip = await zipFiles(item, isPicture);
        files.push(...zip.files);
        leftOut += zip.leftOut;
      } else {
        files.push(item);
      }
    } catch (error) {
      failed.push(item.name + ': ' + ((error && error.message) || error));
    }
  }
  return { files, leftOut, failed };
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

export { expand, dropped, pasted };
