// The results' small pictures of large maps: every pixel averaged up to 1024
// on the longer side, evenly spread samples beyond, so that a large picture
// costs its thumbnail little.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { converted, loadCore } from '../core-module.mjs';
import { plainTga } from '../tga-bytes.mjs';

const fixedDate = [2024, 5, 6, 7, 8, 9];

// A colour of no pattern, the same for the same (x, y).
const noise = (x, y) => {
  let h = Math.imul(x * 7919 + y * 104729 + 17, 2654435761) >>> 0;
  h ^= h >>> 15;
  return [h & 0xff, (h >>> 8) & 0xff, (h >>> 16) & 0xff];
};

test('a thumbnail pixel is the mean of all its block up to 1024 pixels a side', async () => {
  const core = await loadCore();
  const made = core.makeSetup({ size: 'original', pictures: true }, '', null);
  const side = 1024;
  const got = converted(made.setup, 'noise.tga', plainTga(side, side, noise), fixedDate);
  made.setup.delete();
  assert.equal(got.reason, undefined);
  const { map } = got.pictures;
  assert.deepEqual([map.width, map.height], [128, 128]);
  for (const [x, y] of [[0, 0], [127, 0], [5, 127], [64, 77]]) {
    const sum = [0, 0, 0];
    for (let dy = 0; dy < 8; dy++) {
      for (let dx = 0; dx < 8; dx++) noise(x * 8 + dx, y * 8 + dy).forEach((v, c) => { sum[c] += v; });
    }
    const at = (y * 128 + x) * 4;
    assert.deepEqual([...map.rgba.subarray(at, at + 4)], [...sum.map((v) => Math.floor((v + 32) / 64)), 255],
      `(${x}, ${y})`);
  }
});

test('a larger picture\'s thumbnail pixel is its block\'s colour where the block is of one colour', async () => {
  const core = await loadCore();
  const made = core.makeSetup({ size: 'original', pictures: true }, '', null);
  const [width, height] = [4096, 1024];
  // Blocks of 32 x 32, each of one colour: a thumbnail pixel's block.
  const block = (x, y) => noise(x >> 5, y >> 5);
  const got = converted(made.setup, 'blocks.tga', plainTga(width, height, block), fixedDate);
  made.setup.delete();
  assert.equal(got.reason, undefined);
  const { map, product } = got.pictures;
  for (const picture of [map, product]) {
    assert.deepEqual([picture.width, picture.height], [128, 32]);
    for (let y = 0; y < 32; y++) {
      for (let x = 0; x < 128; x++) {
        const at = (y * 128 + x) * 4;
        assert.deepEqual([...picture.rgba.subarray(at, at + 3)], noise(x, y), `(${x}, ${y})`);
      }
    }
  }
  assert.equal(product.hasAlpha, true);
});
