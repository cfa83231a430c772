// The core as WebAssembly against zorel-cli, byte for byte: every file of the
// shared test corpus (pictures good, odd and broken, and real sculpt maps),
// converted by both with the same choices and date, in one batch each.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { test } from 'node:test';
import { converted, corpus, findCli, loadCore, skipUnlessRequired, testdata } from '../core-module.mjs';
import { productDate, runCli } from '../cli-run.mjs';

const cli = findCli();
const skip = skipUnlessRequired(
  !existsSync(testdata) ? 'no ../shared/testdata' : !cli ? 'no zorel-cli built' : false);

// Numbers names as one folder would; compared without case as the page does.
function namer(core) {
  const taken = new Set();
  return (product) => {
    const dot = product.lastIndexOf('.');
    const name = core.uniqueName(product.slice(0, dot), product.slice(dot),
      (candidate) => taken.has(candidate.toLowerCase()));
    taken.add(name.toLowerCase());
    return name;
  };
}

// What a result's document says of a product besides which files it names
// and their bytes (and, the module's, where its date lies in them: see
// engine-rules.test.mjs, and the product's size: `width`, `height`; and,
// zorel-cli's, how its file reached its name: `saved`): verdict, readers,
// notices, damage.
function saidOf(result) {
  const { verdict, readers, notices, damage, dateBytes, width, height, saved, ...rest } = result;
  assert.deepEqual(Object.keys(rest).sort(), ['bytes', 'input', 'product']);
  return { verdict, readers, notices, damage };
}

const cases = [
  { size: 'original', method: 'alpha' },
  { size: '64', method: 'mesh' },
  { size: '128', method: 'alpha', stamp: 'stamps/stamp_64.bmp' },
  { size: '64', method: 'alpha', stamp: 'stamps/stamp_300x200.png' },
  { size: '128', method: 'mesh', stamp: 'stamps/stamp_300x200.png' },
  // Keeping the shape, and what every reader makes of each product against
  // zorel-cli --check's words (readers.test.mjs compares their figures).
  { size: '64', method: 'mesh', keepLod: true, checkLod: true },
  { size: '128', method: 'alpha', keepLod: true, stamp: 'stamps/stamp_64.bmp' },
  { size: '64', method: 'mesh', checkLod: true },
];

for (const choice of cases) {
  const label = `${choice.size} ${choice.method}${choice.stamp ? ' ' + basename(choice.stamp) : ''}` +
    `${choice.keepLod ? ' keep-shape' : ''}${choice.checkLod ? ' check' : ''}`;
  test(`wasm gives zorel-cli's products and reasons: ${label}`, { skip }, async (t) => {
    const core = await loadCore();
    const files = corpus();
    const stampPath = choice.stamp && join(testdata, choice.stamp);
    const { outcome } = runCli(cli, files, { ...choice, stamp: stampPath });
    const options = { size: choice.size, method: choice.method, keepLod: Boolean(choice.keepLod),
      lodCheck: Boolean(choice.checkLod) };
    const made = core.makeSetup(options, stampPath ? basename(stampPath) : '',
      stampPath ? readFileSync(stampPath) : null);
    assert.equal(made.error, undefined);
    const name = namer(core);
    let products = 0;
    let reasons = 0;
    let stampReads = 0;
    let damaged = 0;
    for (const file of files) {
      const expected = outcome.get(file);
      assert.ok(expected, `zorel-cli said nothing of ${file}`);
      const date = expected.bytes ? productDate(expected.bytes) : null;
      const input = readFileSync(file);
      const got = converted(made.setup, basename(file), input, date);
      if (expected.reason !== undefined) {
        assert.equal(got.product, undefined, `${file}: zorel-cli refused it: ${expected.reason}`);
        assert.equal(got.reason, expected.reason, file);
        reasons += 1;
        continue;
      }
      assert.equal(got.reason, undefined, `${file}: ${got.reason}`);
      // A file whose product zorel-cli's folder holds already is up to date
      // there; the batch's own numbering goes on past it.
      const named = name(got.product);
      if (expected.saved !== 'up-to-date') assert.equal(named, basename(expected.product), file);
      assert.ok(Buffer.from(got.bytes).equals(expected.bytes), `${file}: the products differ`);
      // The same document as zorel-cli --json's, from the same serializer; the
      // check from the conversion that made the product, or none.
      assert.deepEqual(saidOf(got), saidOf(expected), file);
      // The size a line shows, as the product's header gives it.
      assert.deepEqual([got.width, got.height],
        [expected.bytes.readUInt16LE(12), expected.bytes.readUInt16LE(14)], file);
      assert.equal(got.input, basename(file));
      products += 1;
      if (got.damage) damaged += 1;
      if (!choice.checkLod) {
        assert.deepEqual([got.readers, got.verdict.kind], [[], 'not-checked'], file);
        continue;
      }
      if (got.readers.some((reader) => reader.figures.stampReads > 0)) stampReads += 1;
    }
    assert.ok(products > 0);
    // "Mesh transparent" reads stamp pixels at a distance unless the shape is kept.
    if (choice.checkLod) assert.equal(stampReads > 0, !choice.keepLod);
    t.diagnostic(`${files.length} files: ${products} products (${damaged} damaged), ${reasons} reasons` +
      (choice.checkLod ? `, ${stampReads} read stamp pixels` : ''));
    made.setup.delete();
  });
}
