// The service worker's cache is named by the content of the files the build
// ships, and keeps exactly those: a changed page is a new cache.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync,
  writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { projectRoot } from '../core-module.mjs';
import { pageVersion, shippedFiles, stampServiceWorker } from '../../tools/stamp-sw.mjs';

const site = join(projectRoot, 'out', 'web');
const template = join(projectRoot, 'web', 'page', 'sw.js');

// The cache name and the files a stamped sw.js keeps.
function stamped(file) {
  const text = readFileSync(file, 'utf8');
  const cache = text.match(/^const kCache = '([^']*)';$/m);
  const files = text.match(/^const kFiles = (\[.*\]);$/m);
  assert.ok(cache && files, file + ' holds no stamped kCache and kFiles');
  return { cache: cache[1], files: JSON.parse(files[1]) };
}

test('the built sw.js names its cache by the files shipped beside it and keeps every one',
  { skip: !existsSync(join(site, 'sw.js')) && 'out/web is not built (scripts/build-web.sh)' }, () => {
    const { cache, files } = stamped(join(site, 'sw.js'));
    assert.equal(cache, 'zorel-page-' + pageVersion(site));
    assert.deepEqual(files, ['./', ...shippedFiles(site)]);
    for (const name of ['index.html', 'zorel.css', 'js/zorel-page.js', 'js/worker-sources-core.js',
      'js/worker-sources-simd.js', 'manifest.webmanifest', 'icons/zorel-256.png']) {
      assert.ok(files.includes(name), name + ' is not kept');
    }
  });

test('any change of a shipped file\'s bytes or name gives another cache; the same files the same',
  () => {
    const made = mkdtempSync(join(tmpdir(), 'zorel-sw-'));
    try {
      // A page of two files, built again after each change.
      const build = (name, files) => {
        const dir = join(made, name);
        mkdirSync(join(dir, 'js'), { recursive: true });
        for (const [file, text] of Object.entries(files)) writeFileSync(join(dir, file), text);
        copyFileSync(template, join(dir, 'sw.js'));
        return { dir, version: stampServiceWorker(dir) };
      };
      const page = { 'index.html': '<p>page</p>', 'js/zorel-page.js': 'one();' };
      const first = build('first', page);
      assert.match(first.version, /^[0-9a-f]{16}$/);
      assert.deepEqual(stamped(join(first.dir, 'sw.js')),
        { cache: 'zorel-page-' + first.version, files: ['./', 'index.html', 'js/zorel-page.js'] });
      assert.equal(build('again', page).version, first.version);
      const changes = [
        ['a byte', { 'index.html': '<p>pagE</p>', 'js/zorel-page.js': 'one();' }],
        ['a file added', { ...page, 'js/more.js': '' }],
        ['bytes moved between files', { 'index.html': '<p>page</p>o', 'js/zorel-page.js': 'ne();' }],
      ];
      for (const [what, files] of changes) {
        assert.notEqual(build(what, files).version, first.version, what);
      }
      const renamed = build('renamed', page);
      renameSync(join(renamed.dir, 'js', 'zorel-page.js'), join(renamed.dir, 'js', 'page.js'));
      copyFileSync(template, join(renamed.dir, 'sw.js'));
      assert.notEqual(stampServiceWorker(renamed.dir), first.version, 'a file renamed');

      // A sw.js stamped already, or not the page's, is refused.
      assert.throws(() => stampServiceWorker(first.dir), /has no @VERSION@/);
    } finally {
      rmSync(made, { recursive: true, force: true });
    }
  });
