// What every reader makes of each product, as the page's core tells it,
// against zorel-cli --check --json: the readers' findings and the verdict,
// the verdict against the figures, and the remedy offered where the shape
// was not kept, which mends it.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { test } from 'node:test';
import { converted, findCli, loadCore, projectRoot, skipUnlessRequired, testdata } from '../core-module.mjs';
import { runCli } from '../cli-run.mjs';

const cli = findCli();
const skip = skipUnlessRequired(!cli ? 'no zorel-cli built' : false);
const sving = join(testdata, 'sculpts', 'sorayaelcar-Sving');

// The bundled examples, and real sculpt maps (most of them 512 x 512) when
// the shared data is there.
function corpus() {
  const inside = (dir) => readdirSync(dir).sort().map((f) => join(dir, f));
  const files = inside(join(projectRoot, 'examples'));
  return existsSync(sving) ? files.concat(inside(sving)) : files;
}

// `all` tells what every product's readers make of it with these choices:
// the verdict's kind, and whether the upload can keep it exact.
const cases = [
  { size: '64', method: 'mesh', all: { lost: true, lossless: true } },
  { size: '64', method: 'mesh', keepLod: true, all: { lost: false, kind: 'fine' } },
  { size: '64', method: 'alpha', all: { lost: false, kind: 'fine' } },
  { size: 'original', method: 'alpha', all: { lost: false } },
];

// The reader of `id`'s finding.
const finding = (readers, id) => readers.find((reader) => reader.id === id);

for (const choice of cases) {
  const label = `${choice.size} ${choice.method}${choice.keepLod ? ' keep-shape' : ''}`;
  test(`every reader's verdict, lines and figures are zorel-cli --check's: ${label}`, { skip },
    async (t) => {
      const core = await loadCore();
      const files = corpus();
      const { outcome } = runCli(cli, files, { ...choice, checkLod: true });
      const options = { size: choice.size, method: choice.method, keepLod: Boolean(choice.keepLod),
        lodCheck: true };
      const made = core.makeSetup(options, '', null);
      assert.equal(made.error, undefined);
      const [remedy] = core.remedies();
      let lossy = 0;
      for (const file of files) {
        const expected = outcome.get(file);
        assert.ok(expected && expected.readers, `zorel-cli converted no ${file}: ${expected && expected.reason}`);
        const got = converted(made.setup, basename(file), readFileSync(file), null);
        assert.equal(got.reason, undefined, `${file}: ${got.reason}`);
        const { verdict, readers } = got;
        assert.deepEqual(verdict, expected.verdict, file);
        assert.deepEqual(readers, expected.readers, file);
        assert.deepEqual(readers.map((reader) => reader.id),
          ['lod1', 'lod2', 'lod3', 'lod4', 'physics-opensim', 'physics-opensim-legacy', 'upload',
            'viewers-before-7.1.10', 'primmesher'], file);
        // The shape is lost where some LOD reads a stamp pixel or the physics
        // mesher reads a point off its vertex by the product's doing.
        const lost = readers.some((reader) => reader.figures.stampReads > 0) ||
          finding(readers, 'physics-opensim').figures.productOff > 0;
        assert.equal(verdict.kind === 'shape-lost', lost, file);
        const upload = finding(readers, 'upload');
        // Within 128 x 128 the box keeps it exact, and the line says so.
        assert.equal(Boolean(upload.figures.lossless),
          upload.line.startsWith('Upload: exact with '), file);
        // The one action, where keeping the shape was not asked for.
        assert.equal(verdict.remedy, lost && !choice.keepLod ? remedy.words : '', file);
        for (const [key, value] of Object.entries(choice.all)) {
          const is = { lost, kind: verdict.kind, lossless: Boolean(upload.figures.lossless) };
          assert.equal(is[key], value, `${file} ${key}`);
        }
        if (!upload.figures.lossless) lossy += 1;
      }
      // The real maps at their own 512 x 512 are always uploaded lossy.
      if (choice.size === 'original' && existsSync(sving)) assert.ok(lossy > 0);
      t.diagnostic(`${files.length} files, ${lossy} always uploaded lossy` +
        (existsSync(sving) ? '' : ' (no sorayaelcar-Sving: the examples alone)'));
      made.setup.delete();
    });
}

test('the remedy a verdict names sets the options that mend it', { skip }, async () => {
  const core = await loadCore();
  const remedies = core.remedies();
  assert.deepEqual(remedies.map((remedy) => remedy.words), ['Convert again keeping the shape']);
  const mended = { size: '64', method: 'mesh', ...remedies[0].options, lodCheck: true };
  const made = core.makeSetup(mended, '', null);
  const files = corpus();
  for (const file of files) {
    const got = converted(made.setup, basename(file), readFileSync(file), null);
    assert.equal(got.verdict.remedy, '', file);
    assert.notEqual(got.verdict.kind, 'shape-lost', file);
  }
  made.setup.delete();
});
