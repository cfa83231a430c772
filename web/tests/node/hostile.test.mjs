// Hostile and huge input to the core module: a reason each time, memory kept
// within bounds, and the module still converting afterwards.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { converted, findCli, loadCore, projectRoot } from '../core-module.mjs';
import { runCli } from '../cli-run.mjs';
import { tgaBytes as tga } from '../tga-bytes.mjs';

const sphere = readFileSync(join(projectRoot, 'examples', 'sphere_64x64.tga'));

test('hostile headers and oversized files give reasons without taking memory', async () => {
  const core = await loadCore();
  const { setup } = core.makeSetup({ size: 'original', method: 'alpha' }, '', null);
  const before = core.HEAPU8.length;
  const cases = [
    ['huge.tga', tga(65535, 65535, 64),
      'picture too large: 65535x65535 pixels (at most 65535 a side and 67108864 in all)'],
    ['empty.png', new Uint8Array(0), 'the file is empty'],
    ['header.bmp', new Uint8Array([0x42, 0x4d, 1, 2, 3]), undefined],
  ];
  for (const [name, bytes, reason] of cases) {
    const result = converted(setup, name, bytes, null);
    assert.equal(result.product, undefined, name);
    assert.ok(result.reason, name);
    // Nothing but other bytes converts these: no retry is offered.
    assert.equal(result.cause, 'file', name);
    if (reason) assert.equal(result.reason, reason, name);
  }
  assert.ok(core.HEAPU8.length <= before + (64 << 20), 'a hostile header made the heap grow');
  // Over the loader's 1 GiB limit: refused before a byte is copied in, with
  // zorel-cli's words for such a file.
  const big = new Uint8Array(2 ** 30 + 1);
  assert.deepEqual(converted(setup, 'big.tga', big, null), { input: 'big.tga', reason: core.tooLargeReason(),
    cause: 'file' });
  const cli = findCli();
  if (cli) {
    const sparse = join(mkdtempSync(join(tmpdir(), 'zorel-big-')), 'big.tga');
    writeFileSync(sparse, '');
    truncateSync(sparse, 2 ** 30 + 1);
    const { outcome } = runCli(cli, [sparse], { size: 'original', method: 'alpha' });
    assert.equal(outcome.get(sparse).reason, core.tooLargeReason());
  }
  assert.ok(converted(setup, 'sphere_64x64.tga', sphere, null).product);
  setup.delete();
});

test('running out of the module\'s memory is a reason, and the module goes on', async () => {
  const core = await loadCore();
  const { setup } = core.makeSetup({ size: 'original', method: 'alpha' }, '', null);
  // Take all of the 2 GiB, then give back 16 MB: room for the 2048² file's
  // bytes, not for its decoded picture as well.
  const hogs = [];
  for (let size = 1 << 30; size >= 1 << 20; size >>= 1) {
    let block;
    while ((block = core._malloc(size)) !== 0) hogs.push({ block, size });
  }
  const room = hogs.findIndex((h) => h.size === 16 << 20);
  assert.ok(room >= 0);
  core._free(hogs[room].block);
  hogs.splice(room, 1);
  const picture = tga(2048, 2048, 2048 * 2048 * 3);
  const starved = converted(setup, 'big_picture.tga', picture, null);
  assert.equal(starved.reason, 'out of memory');
  for (const { block } of hogs) core._free(block);
  const fed = converted(setup, 'big_picture.tga', picture, null);
  assert.equal(fed.product, 'big_picture_Protected.tga');
  // Header, extension area and footer as in a small product.
  const small = converted(setup, 'sphere_64x64.tga', sphere, null).bytes.length;
  assert.equal(fed.bytes.length - 2048 * 2048 * 4, small - 64 * 64 * 4);
  setup.delete();
});
