// What the engine says of a product besides its bytes reaches the page: an
// input that is itself one of our products is converted, and said.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { converted, loadCore } from '../core-module.mjs';

// A 64 x 64 uncompressed 24-bit TGA of noise, rows from the bottom.
function noiseMap() {
  const side = 64;
  const bytes = new Uint8Array(18 + side * side * 3);
  bytes[2] = 2;
  bytes[12] = side;
  bytes[14] = side;
  bytes[16] = 24;
  let seed = 7;
  for (let i = 18; i < bytes.length; i++) {
    seed = (seed * 1103515245 + 12345) >>> 0;
    bytes[i] = seed >>> 24;
  }
  return bytes;
}

test('a product of ours given again is converted with a notice', async () => {
  const core = await loadCore();
  const made = core.makeSetup({ size: '64', method: 'alpha' }, '', null);
  const first = converted(made.setup, 'dome.tga', noiseMap(), null);
  assert.equal(first.reason, undefined);
  assert.deepEqual(first.notices, []);
  const again = converted(made.setup, 'dome_Protected.tga', first.bytes, null);
  assert.equal(again.reason, undefined);
  assert.deepEqual(again.notices,
    ['is itself a product of zorel (its TGA names our author); it was protected again']);
  made.setup.delete();
});
