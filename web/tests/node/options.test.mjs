// The engine's options as the module gives them to the page: their words and
// captions, the range the engine brings them into, and the table of every
// combination that lets the page do so without asking its worker.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadCore } from '../core-module.mjs';

test('choices() is the engine\'s option table, words and captions', async () => {
  const core = await loadCore();
  const words = (option) => option.choices.map((c) => [c.word, c.caption]);
  const table = Object.fromEntries(core.choices().map((option) => [option.name, words(option)]));
  assert.deepEqual(table, {
    size: [['original', 'TGA:Original size'], ['64', 'TGA:64x64'], ['128', 'TGA:128x128']],
    method: [['alpha', 'Alpha blend'], ['mesh', 'Mesh transparent']],
    keepLod: [['0', 'As designed'], ['1', 'Keep the shape for every reader']],
  });
  // How the setup shows each: a list after its label, a switch as a check box.
  const shown = Object.fromEntries(core.choices().map((option) =>
    [option.name, [option.isSwitch, option.label, option.toolTip !== '']]));
  assert.deepEqual(shown, {
    size: [false, 'Basic format of saved File:', false],
    method: [false, 'Protect method:', false],
    keepLod: [true, '', true],
  });
});

test('normalize() and makeSetup() bring options into range as the engine does', async () => {
  const core = await loadCore();
  const cases = [
    [{}, { size: '64', method: 'alpha', keepLod: false }],
    [{ size: 'original', method: 'mesh', keepLod: true }, { size: 'original', method: 'alpha', keepLod: true }],
    [{ size: '128', method: 'mesh' }, { size: '128', method: 'mesh', keepLod: false }],
    // Numbers and words alike; what is no option is left alone.
    [{ size: 64, keepLod: '1', stamp: {}, batch: 3 }, { size: '64', method: 'alpha', keepLod: true }],
  ];
  for (const [given, expected] of cases) {
    assert.deepEqual(core.normalize(given), { options: expected }, JSON.stringify(given));
    const made = core.makeSetup(given, '', null);
    assert.deepEqual(made.options, expected, JSON.stringify(given));
    made.setup.delete();
  }
  const refused = [
    [{ size: '32' }, "unknown size '32' (original, 64, 128)"],
    [{ method: 'x' }, "unknown method 'x' (alpha, mesh)"],
  ];
  for (const [given, error] of refused) {
    assert.deepEqual(core.normalize(given), { error });
    assert.deepEqual(core.makeSetup(given, '', null), { error });
  }
});

test('inRangeTable() holds every combination of choices once, as normalize() brings it', async () => {
  const core = await loadCore();
  const table = core.inRangeTable();
  const combinations = core.choices().reduce((n, option) => n * option.choices.length, 1);
  assert.equal(table.length, combinations);
  assert.equal(new Set(table.map((e) => JSON.stringify(e.given))).size, combinations);
  for (const { given, options } of table) assert.deepEqual(core.normalize(given), { options });
});

test('inRangeTable() says which options have a choice to make: none but the size at the original size',
  async () => {
    const core = await loadCore();
    for (const { options, choosable } of core.inRangeTable()) {
      const original = options.size === 'original';
      assert.deepEqual(choosable, { size: true, method: !original, keepLod: !original },
        JSON.stringify(options));
    }
  });

test('inRangeTable() says the caution of "Mesh transparent" only while keeping the shape is off',
  async () => {
    const core = await loadCore();
    const said = new Set();
    for (const { options, caution } of core.inRangeTable()) {
      const cautioned = options.size !== 'original' && options.method === 'mesh' && !options.keepLod;
      assert.equal(Boolean(caution), cautioned, JSON.stringify(options));
      if (caution) said.add(caution);
    }
    // One caution, naming the choice, the keep option, the far view and OpenSim.
    assert.equal(said.size, 1);
    assert.match([...said][0],
      /^"Mesh transparent" without "Keep the shape for every reader": .*far away.*OpenSim/);
  });
