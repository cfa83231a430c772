// What every reader makes of each product, as the page's core tells it,
// against zorel-cli --check: the readers' lines, the verdict, the physics
// mesher's figures, and the remedy offered where the shape was not kept.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { test } from 'node:test';
import { findCli, loadCore, projectRoot, skipUnlessRequired, testdata } from '../core-module.mjs';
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

// "Physics (OpenSim): 1023 of 1089 points differ from the map's vertices,
// largest difference 255" as figures.
function physicsFigures(lines) {
  const pattern =
    /^Physics \(OpenSim\): (\d+) of (\d+) points differ from the map's vertices(?:, largest difference (\d+))?/;
  const said = lines.map((line) => line.match(pattern)).filter(Boolean);
  assert.equal(said.length, 1, lines.join('\n'));
  const [, differing, points, largest] = said[0];
  return { points: Number(points), differing: Number(differing), largest: Number(largest || 0) };
}

// `all` tells what every product's readers make of it with these choices.
const cases = [
  { size: '64', method: 'mesh', all: { readersFail: true, losslessUpload: true } },
  { size: '64', method: 'mesh', keepLod: true, all: { readersFail: false, verdict: 'fine' } },
  { size: '64', method: 'alpha', all: { readersFail: false, verdict: 'fine' } },
  { size: 'original', method: 'alpha', all: { readersFail: false } },
];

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
      let lossy = 0;
      for (const file of files) {
        const expected = outcome.get(file);
        assert.ok(expected && expected.readers, `zorel-cli converted no ${file}: ${expected && expected.reason}`);
        const got = made.setup.convert(basename(file), readFileSync(file), null);
        assert.equal(got.reason, undefined, `${file}: ${got.reason}`);
        const readers = got.lod;
        const cliSaid = expected.readers;
        assert.equal(readers.error, undefined, file);
        assert.deepEqual(readers.readerLines, cliSaid.lines, file);
        assert.equal(readers.verdict, cliSaid.verdict, file);
        // The LOD lines lead the readers' lines.
        assert.deepEqual(readers.readerLines.slice(0, readers.lines.length), readers.lines, file);
        assert.deepEqual({ ...physicsFigures(cliSaid.lines), productOff: cliSaid.productOff },
          readers.physics, file);
        assert.deepEqual(readers.lods.flatMap((lod, n) => (lod.stampReads > 0 ? [n + 1] : [])),
          cliSaid.stampLods, file);
        assert.equal(readers.readersFail, cliSaid.stampLods.length > 0 || cliSaid.productOff > 0, file);
        // Exactly one upload line, and the lossless one where the box can help.
        assert.equal(cliSaid.lines.filter((line) => line.startsWith('Upload')).length, 1, file);
        assert.equal(readers.losslessUpload,
          cliSaid.lines.some((line) => line.startsWith('Upload: exact with ')), file);
        assert.equal(readers.uploadMoves, cliSaid.uploadRemedy !== undefined, file);
        if (readers.uploadMoves) assert.equal(readers.remedy, cliSaid.uploadRemedy, file);
        // The one action, where keeping the shape was not asked for.
        assert.equal(cliSaid.remedy,
          readers.readersFail && !choice.keepLod ? core.keepShapeRemedy() : null, file);
        for (const [key, value] of Object.entries(choice.all)) {
          assert.equal(readers[key], value, `${file} ${key}`);
        }
        if (!readers.losslessUpload) lossy += 1;
      }
      // The real maps at their own 512 x 512 are always uploaded lossy.
      if (choice.size === 'original' && existsSync(sving)) assert.ok(lossy > 0);
      t.diagnostic(`${files.length} files, ${lossy} always uploaded lossy` +
        (existsSync(sving) ? '' : ' (no sorayaelcar-Sving: the examples alone)'));
      made.setup.delete();
    });
}
