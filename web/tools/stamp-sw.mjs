// Writes into a built page's sw.js the files it keeps for offline use (every
// file shipped beside it) and its cache's name, made from their names and
// content: a build that changes any of them gets a new cache, and the
// service worker deletes the old one when it takes over.
//   node stamp-sw.mjs OUT_DIR
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const kVersionMark = '@VERSION@';
const kFilesMark = '/* @FILES@ */';

// The files of the built page under `dir`, as the page names them
// ("js/zorel-page.js"), sorted; the service worker itself is not one.
export function shippedFiles(dir, under = '') {
  const names = [];
  for (const entry of readdirSync(join(dir, under), { withFileTypes: true })) {
    const name = under ? under + '/' + entry.name : entry.name;
    if (entry.isDirectory()) names.push(...shippedFiles(dir, name));
    else if (name !== 'sw.js') names.push(name);
  }
  return names.sort();
}

// 16 hex digits of the sha256 of the files' names and bytes.
export function pageVersion(dir) {
  const hash = createHash('sha256');
  for (const name of shippedFiles(dir)) {
    const bytes = readFileSync(join(dir, name));
    hash.update(name + '\0' + bytes.length + '\0');
    hash.update(bytes);
  }
  return hash.digest('hex').slice(0, 16);
}

// Stamps `dir`/sw.js in place; throws when it has no marks to stamp.
export function stampServiceWorker(dir) {
  const file = join(dir, 'sw.js');
  const text = readFileSync(file, 'utf8');
  if (!text.includes(kVersionMark) || !text.includes(kFilesMark)) {
    throw new Error(file + ' has no ' + kVersionMark + ' and ' + kFilesMark + ' to stamp');
  }
  const files = ['./', ...shippedFiles(dir)].map((name) => JSON.stringify(name));
  const version = pageVersion(dir);
  writeFileSync(file, text.replace(kVersionMark, () => version)
    .replace(kFilesMark, () => files.join(', ')));
  return version;
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node stamp-sw.mjs OUT_DIR');
    process.exit(2);
  }
  console.log('service worker cache ' + stampServiceWorker(dir));
}
