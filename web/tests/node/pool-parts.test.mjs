// What the page's converters give besides the product: the SIMD build's
// products against the plain build's, byte for byte, and the results' small
// pictures, made in the same pass as the product.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { basename, join } from 'node:path';
import { test } from 'node:test';
import { converted, corpus, loadCore, projectRoot, skipUnlessRequired, testdata } from '../core-module.mjs';

const simdPath = join(projectRoot, 'build-web', 'module-simd', 'zorel-core.js');
const noData = skipUnlessRequired(!existsSync(testdata) ? 'no ../shared/testdata' : false);

const fixedDate = [2024, 5, 6, 7, 8, 9];

test('the SIMD build gives the plain build\'s products and reasons on the corpus',
  { skip: noData || (!existsSync(simdPath) && 'no SIMD build (scripts/build-web.sh)') }, async (t) => {
    const plain = await loadCore();
    const simd = await createRequire(import.meta.url)(simdPath)();
    const stampPath = join(testdata, 'stamps', 'stamp_300x200.png');
    const cases = [
      { size: 'original', method: 'alpha' },
      { size: '64', method: 'mesh', lodCheck: true },
      { size: '128', method: 'alpha', keepLod: true, lodCheck: true, stamp: stampPath },
    ];
    let compared = 0;
    for (const options of cases) {
      const setups = [plain, simd].map((core) => core.makeSetup(options,
        options.stamp ? basename(options.stamp) : '', options.stamp ? readFileSync(options.stamp) : null));
      for (const file of corpus()) {
        const input = readFileSync(file);
        const [a, b] = setups.map((made) => converted(made.setup, basename(file), input, fixedDate));
        if (a.bytes) assert.ok(Buffer.from(a.bytes).equals(Buffer.from(b.bytes)), `${file}: the products differ`);
        // The same document: reason or product, verdict and every reader's figures.
        assert.deepEqual({ ...b, bytes: null }, { ...a, bytes: null }, file);
        compared += 1;
      }
      for (const made of setups) made.setup.delete();
    }
    t.diagnostic(`${compared} conversions compared`);
  });

// The pixel (x, y), counted from the top, of an uncompressed 32-bit TGA, as RGBA.
function tgaPixel(tga, x, y) {
  const width = tga[12] | (tga[13] << 8);
  const height = tga[14] | (tga[15] << 8);
  const row = tga[17] & 0x20 ? y : height - 1 - y;
  const at = 18 + tga[0] + (row * width + x) * 4;
  return [tga[at + 2], tga[at + 1], tga[at], tga[at + 3]];
}

test('a product carries small pictures of the map and of the product, from its conversion',
  { skip: noData }, async () => {
    const core = await loadCore();
    const cases = [
      // file, size: the pictures' sizes
      { file: 'sphere_64x64.tga', size: '64', map: [64, 64], product: [64, 64] },
      { file: 'wavy_plane_128x32.tga', size: '128', map: [128, 32], product: [128, 32] },
      { file: 'wavy_plane_128x32.tga', size: 'original', map: [128, 32], product: [128, 32] },
    ];
    for (const { file, size, map, product } of cases) {
      const made = core.makeSetup({ size, method: 'alpha', pictures: true }, '', null);
      const got = converted(made.setup, basename(file), readFileSync(join(projectRoot, 'examples', file)), fixedDate);
      assert.equal(got.reason, undefined, file);
      const { pictures } = got;
      assert.deepEqual([pictures.map.width, pictures.map.height], map, file);
      assert.deepEqual([pictures.product.width, pictures.product.height], product, file);
      for (const picture of [pictures.map, pictures.product]) {
        assert.ok(picture.rgba instanceof Uint8ClampedArray, file);
        assert.equal(picture.rgba.length, picture.width * picture.height * 4, file);
      }
      // The product's own pixels, each the mean of the block it stands for
      // (2 x 2 for a 256 x 64 product).
      assert.equal(pictures.product.hasAlpha, true, file);
      const tga = got.bytes;
      const scale = (tga[12] | (tga[13] << 8)) / product[0];
      for (const [x, y] of [[0, 0], [product[0] - 1, 0], [3, product[1] - 1], [product[0] >> 1, product[1] >> 1]]) {
        const sum = [0, 0, 0, 0];
        for (let dy = 0; dy < scale; dy++) {
          for (let dx = 0; dx < scale; dx++) {
            tgaPixel(tga, x * scale + dx, y * scale + dy).forEach((v, c) => { sum[c] += v; });
          }
        }
        const mean = sum.map((v) => Math.floor((v + (scale * scale) / 2) / (scale * scale)));
        const at = (y * pictures.product.width + x) * 4;
        assert.deepEqual([...pictures.product.rgba.subarray(at, at + 4)], mean, `${file} (${x}, ${y})`);
      }
      // A product no larger than its thumbnail is its thumbnail, transparency
      // and all, though the thumbnail is drawn from the conversion's pictures.
      if (scale === 1) {
        const written = [];
        for (let y = 0; y < product[1]; y++) {
          for (let x = 0; x < product[0]; x++) written.push(...tgaPixel(tga, x, y));
        }
        assert.ok(Buffer.from(pictures.product.rgba).equals(Buffer.from(written)), file);
      }
      made.setup.delete();
    }
    // Without asking, no pictures; a larger picture's are 128 on the longer side.
    const plain = core.makeSetup({ size: '64' }, '', null);
    const input = readFileSync(join(projectRoot, 'examples', 'sphere_64x64.tga'));
    assert.equal(converted(plain.setup, 'sphere_64x64.tga', input, fixedDate).pictures, undefined);
    plain.setup.delete();
    const made = core.makeSetup({ size: 'original', pictures: true }, '', null);
    const got = converted(made.setup, 'wide.png', readFileSync(join(testdata, 'stamps', 'stamp_300x200.png')),
      fixedDate);
    assert.equal(got.reason, undefined);
    for (const picture of [got.pictures.map, got.pictures.product]) {
      assert.deepEqual([picture.width, picture.height], [128, 85]);
    }
    made.setup.delete();
  });

test('a product\'s surfaces from the pictures its conversion kept are those decoded from its bytes',
  { skip: noData }, async () => {
    const core = await loadCore();
    const files = ['sphere_64x64.tga', 'torus_128x128.png', 'wavy_plane_128x32.tga']
      .map((f) => join(projectRoot, 'examples', f))
      .concat(corpus().filter((f) => f.includes('sculpts') && /\.(png|tga|jpg)$/i.test(f)).slice(0, 6));
    for (const size of ['64', 'original']) {
      const made = core.makeSetup({ size, method: 'mesh', pictures: true }, '', null);
      for (const file of files) {
        const input = readFileSync(file);
        const got = converted(made.setup, basename(file), input, fixedDate);
        if (got.reason !== undefined) continue;
        assert.ok(Number.isInteger(got.kept), file);
        assert.deepEqual(core.keptLodSurfaces(got.kept), core.lodSurfaces(basename(file), input, got.bytes),
          `${file} at ${size}`);
      }
      made.setup.delete();
    }
    // Pictures let go, or never kept, are not found.
    assert.equal(core.keptLodSurfaces(0), null);
    assert.equal(core.keptLodSurfaces(1e9), null);
  });
