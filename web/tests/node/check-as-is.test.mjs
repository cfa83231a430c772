// Pictures checked as they are, nothing converted: the page's core against
// zorel-cli --check-only --json, document for document, on the examples, on
// the real maps as they are, and on products made with and without keeping
// the shape.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { findCli, loadCore, projectRoot, skipUnlessRequired, testdata } from '../core-module.mjs';

const cli = findCli();
const skip = skipUnlessRequired(!cli ? 'no zorel-cli built' : false);
const sving = join(testdata, 'sculpts', 'sorayaelcar-Sving');

function checkOnly(files) {
  const home = mkdtempSync(join(tmpdir(), 'zorel-check-'));
  const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config') };
  const run = spawnSync(cli, ['--check-only', '--json', '--', ...files],
    { encoding: 'utf8', env, maxBuffer: 64 << 20 });
  return { status: run.status, document: JSON.parse(run.stdout) };
}

test('the page checks a picture as it is as zorel-cli --check-only does', { skip }, async () => {
  const core = await loadCore();
  const inside = (dir) => readdirSync(dir).sort().map((f) => join(dir, f));
  const files = inside(join(projectRoot, 'examples'));
  if (existsSync(sving)) files.push(...inside(sving).slice(0, 4));

  // Products of the first example, made by the page's core: `fails` tells
  // whether some reader finds the product off its own surface.
  const work = mkdtempSync(join(tmpdir(), 'zorel-made-'));
  const sphere = files.find((f) => f.endsWith('sphere_64x64.tga'));
  const made = [
    { options: { size: '64', method: 'mesh', keepLod: false }, fails: true },
    { options: { size: '64', method: 'mesh', keepLod: true }, fails: false },
    { options: { size: '128', method: 'mesh', keepLod: false }, fails: true },
    { options: { size: '128', method: 'alpha', keepLod: false }, fails: false },
  ];
  const expectFails = new Map();
  for (const [n, product] of made.entries()) {
    const setup = core.makeSetup(product.options, '', null);
    assert.equal(setup.error, undefined);
    const converted = setup.setup.convert('sphere_64x64.tga', readFileSync(sphere), null);
    assert.equal(converted.reason, undefined);
    const path = join(work, `made${n}_Protected.tga`);
    writeFileSync(path, converted.bytes);
    files.push(path);
    expectFails.set(path, product.fails);
  }

  const { status, document } = checkOnly(files);
  assert.equal(document.notConverted.length, 0, JSON.stringify(document.notConverted));
  assert.equal(document.products.length, files.length);
  let failing = 0;
  for (const [n, file] of files.entries()) {
    const got = core.checkAsIs(file, readFileSync(file));
    assert.equal(got.reason, undefined, `${file}: ${got.reason}`);
    const cliSaid = document.products[n];
    const checked = JSON.parse(got.json);
    assert.deepEqual(checked, cliSaid, file);
    assert.equal(cliSaid.product, undefined, file);
    assert.notEqual(checked.verdict.kind, 'not-checked', file);
    const readersFail = checked.verdict.kind === 'shape-lost';
    if (expectFails.has(file)) assert.equal(readersFail, expectFails.get(file), file);
    if (readersFail) failing += 1;
  }
  assert.equal(status, failing > 0 ? 1 : 0);
  assert.ok(failing >= 2);

  // What cannot be read is said, as the CLI says it.
  const broken = core.checkAsIs('notes.tga', new TextEncoder().encode('no picture'));
  assert.equal(typeof broken.reason, 'string');
  assert.ok(broken.reason.length > 0);
});
