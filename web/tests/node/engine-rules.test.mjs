// What the page asks of the engine instead of writing the rule again: the
// names a product is numbered by, the date check, the extensions pictures
// are read by (against zorel-cli's reading of the same names), and what a
// failure depends on, by which the page offers to try again.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { converted, findCli, loadCore, projectRoot, skipUnlessRequired, testdata } from '../core-module.mjs';
import { productDate, runCli } from '../cli-run.mjs';
import { refusedDates, takenDates } from '../date-cases.mjs';
import { plainTga } from '../tga-bytes.mjs';

test('walking productNames gives the name uniqueName gives', async () => {
  const core = await loadCore();
  const cases = [
    ['a_Protected.tga', []],
    ['a_Protected.tga', ['a_protected.tga', 'A_PROTECTED_001.TGA']],
    ['scan_007.tga', ['scan_007.tga', 'scan_008.tga']],
    ['scan_000.tga', ['scan_000.tga']],
    ['x_999.tga', ['x_999.tga', 'x_1000.tga']],
    ['noext', ['noext']],
    // More taken than one ask gives: the walk asks again.
    ['m_Protected.tga', ['m_Protected.tga', ...Array.from({ length: 20 },
      (_, i) => `m_Protected_${String(i + 1).padStart(3, '0')}.tga`)]],
  ];
  for (const [product, takenNames] of cases) {
    const taken = new Set(takenNames.map((n) => n.toLowerCase()));
    const isTaken = (name) => taken.has(name.toLowerCase());
    let walked = null;
    for (let from = 0; walked === null; from += 4) {
      walked = core.productNames(product, from, 4).find((name) => !isTaken(name)) ?? null;
    }
    const dot = product.lastIndexOf('.');
    const stem = dot < 0 ? product : product.slice(0, dot);
    const ext = dot < 0 ? '' : product.slice(dot);
    assert.equal(walked, core.uniqueName(stem, ext, isTaken), `${product} after ${takenNames}`);
  }
});

test('dateError says what setup.convert refuses a date for, and nothing for a good one', async () => {
  const core = await loadCore();
  for (const [date, reason] of refusedDates) assert.equal(core.dateError(date), reason, String(date));
  for (const date of takenDates) assert.equal(core.dateError(date), '', String(date));
});

test('a product\'s date lies where the engine says, and only a product of ours has one', async () => {
  const core = await loadCore();
  const map = readFileSync(join(projectRoot, 'examples', 'sphere_64x64.tga'));
  const made = core.makeSetup({ size: '64', method: 'mesh' }, '', null);
  const dates = [[2024, 1, 2, 3, 4, 5], [2031, 12, 30, 22, 58, 59]];
  const [one, two] = dates.map((date) => converted(made.setup, 'sphere_64x64.tga', map, date));
  made.setup.delete();
  const { offset, size } = one.dateBytes;
  assert.deepEqual(two.dateBytes, one.dateBytes);
  assert.deepEqual(core.productDateBytes(one.bytes), one.dateBytes);
  // Every byte two dates change lies there, and the date read there is the one given.
  const differing = [...one.bytes.keys()].filter((i) => one.bytes[i] !== two.bytes[i]);
  assert.ok(differing.length > 0);
  assert.ok(differing.every((i) => i >= offset && i < offset + size), String(differing));
  const at = Buffer.from(one.bytes.buffer, one.bytes.byteOffset + offset, size);
  const field = (i) => at.readUInt16LE(2 * i); // month, day, year, hour, minute, second
  assert.deepEqual([field(2), field(0), field(1), field(3), field(4), field(5)], dates[0]);
  assert.deepEqual(productDate(Buffer.from(one.bytes)), dates[0]);
  assert.equal(core.isProduct(one.bytes), true);
  assert.equal(core.isProduct(map), false);
  assert.equal(core.productDateBytes(map), null);
  assert.equal(core.productDateBytes(one.bytes.slice(0, -1)), null);
  assert.equal(core.alreadyProduct(), 'already a ZOREL product; not protected again');
});

const cli = findCli();
const samples = [join(projectRoot, 'examples', 'sphere_64x64.tga'),
  join(testdata, 'stamps', 'stamp_64.bmp'), join(projectRoot, 'examples', 'torus_128x128.png'),
  join(testdata, 'jpeg', 'pillow', 'hopper.jpg')];
const skip = skipUnlessRequired(!cli ? 'no zorel-cli built'
  : !samples.every((file) => existsSync(file)) ? 'no ../shared/testdata' : false);

test('every extension the engine gives is read by the module and by zorel-cli alike', { skip }, async () => {
  const core = await loadCore();
  const extensions = core.pictureExtensions();
  assert.ok(extensions.includes('dib'));
  for (const ext of core.stampExtensions()) assert.ok(extensions.includes(ext), ext);
  const work = mkdtempSync(join(tmpdir(), 'zorel-ext-'));
  const made = core.makeSetup({ size: '64' }, '', null);
  const expected = new Map(); // file -> the module's product bytes
  for (const ext of extensions) {
    // The sample the extension's reader takes: the module tells which.
    for (const sample of samples) {
      const file = join(work, `map_${ext}.${ext}`);
      const got = converted(made.setup, `map_${ext}.${ext}`, readFileSync(sample), null);
      if (got.reason !== undefined) continue;
      copyFileSync(sample, file);
      expected.set(file, Buffer.from(got.bytes));
      break;
    }
    assert.ok(expected.has(join(work, `map_${ext}.${ext}`)), `no sample reads as .${ext}`);
  }
  made.setup.delete();
  const { outcome } = runCli(cli, [...expected.keys()], { size: '64', method: 'alpha' });
  for (const [file, bytes] of expected) {
    const result = outcome.get(file);
    assert.ok(result && result.bytes, `zorel-cli did not convert ${file}`);
    // The module wrote today; the CLI's day is compared as it wrote it.
    assert.deepEqual(productDate(result.bytes).slice(3), [0, 0, 0]);
    assert.ok(result.bytes.equals(bytes), file);
  }
});

test('a failure says what it depends on: the file, the choices, or neither', async () => {
  const core = await loadCore();
  const small = plainTga(32, 32, (x, y) => [x * 8, y * 8, 128]);
  const cases = [
    // A size no reader takes is refused when rebuilt, and kept at its size.
    ['small.tga', small, { size: '64' }, 'settings'],
    ['small.tga', small, { size: 'original' }, undefined],
    ['notes.png', new TextEncoder().encode('not a picture'), { size: 'original' }, 'file'],
    ['empty.tga', new Uint8Array(0), { size: '128' }, 'file'],
  ];
  for (const [name, bytes, options, cause] of cases) {
    const { setup } = core.makeSetup(options, '', null);
    const answer = converted(setup, name, bytes, null);
    setup.delete();
    assert.equal(answer.cause, cause, `${name} at ${options.size}: ${answer.reason}`);
    assert.equal(answer.reason === undefined, cause === undefined, name);
  }
});
