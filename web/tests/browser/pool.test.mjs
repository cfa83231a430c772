// The page's converters side by side in headless Chromium, opened from
// file://: the products and names of a pool of workers against zorel-cli's
// on the corpus, the SIMD and plain builds chosen and alike, a batch
// cancelled, a file retried in its place and the rest converted, a page that throws while showing a file
// going on with the next files and batches, and a converter that dies.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, unlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { converted, corpus, findCli, loadCore, projectRoot, skipUnlessRequired, testdata } from '../core-module.mjs';
import { runCli } from '../cli-run.mjs';
import { chromiumPath, launchChromium } from '../chromium.mjs';

const pageFile = join(projectRoot, 'out', 'web', 'index.html');
const skip = !existsSync(pageFile) ? 'out/web is not built (scripts/build-web.sh)'
  : !existsSync(chromiumPath) ? 'no Chromium' : false;
const examples = join(projectRoot, 'examples');

let chromium;
let work;

before(async () => {
  if (skip) return;
  work = mkdtempSync(join(tmpdir(), 'zorel-pool-'));
  chromium = await launchChromium();
});

after(async () => {
  if (chromium) await chromium.close();
});

// The page with `query` (?workers=3, ?simd=0), ready.
async function openPage(query = '') {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto('file://' + pageFile + query);
  await page.bringToFront();
  await page.waitForFunction(() => document.body.classList.contains('ready'), { timeout: 60000 });
  return { page, errors };
}

async function waitForEnd(page, count, timeout = 240000) {
  await page.waitForFunction((n) => document.querySelectorAll('#results li').length === n &&
    document.getElementById('status').dataset.outcome, { timeout }, count);
}

// Each line: its text, and its product's name and bytes when it has a link.
function lines(page) {
  return page.$$eval('#results li', (items) => Promise.all(items.map(async (li) => {
    const link = li.querySelector('a[download]');
    if (!link) return { text: li.textContent };
    // A product's address is made as a pointer comes over its link.
    link.dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    return { text: li.textContent, name: link.getAttribute('download'), bytes: Array.from(bytes) };
  })));
}

const noCorpus = skipUnlessRequired(!existsSync(testdata) ? 'no ../shared/testdata'
  : !findCli() ? 'no zorel-cli built' : false);

test('three converters give zorel-cli\'s products, names and reasons on the corpus, in order',
  { skip: skip || noCorpus }, async (t) => {
    // Maps of one name from several folders are numbered as the command line numbers them.
    const files = [...corpus(), join(examples, 'sphere_64x64.tga')];
    for (const folder of ['x', 'y']) {
      mkdirSync(join(work, folder), { recursive: true });
      copyFileSync(join(examples, 'sphere_64x64.tga'), join(work, folder, 'sphere_64x64.tga'));
      files.push(join(work, folder, 'sphere_64x64.tga'));
    }
    const { page, errors } = await openPage('?workers=3');
    assert.equal(await page.evaluate(() => window.zorel.workers), 3);
    await page.select('#size', '128');
    await page.select('#method', 'mesh');
    await (await page.$('#maps')).uploadFile(...files);
    await waitForEnd(page, files.length);
    const shown = await lines(page);
    const { outcome } = runCli(findCli(), files, { size: '128', method: 'mesh' });
    // The sizes a sculpt map may have are listed once, above the lines, not on each.
    const sizes = ' (' + await page.evaluate(() => window.zorel.supportedSizes) + ')';
    let products = 0;
    let wrongSize = 0;
    files.forEach((file, i) => {
      const expected = outcome.get(file);
      if (expected.reason !== undefined) {
        assert.equal(shown[i].name, undefined, file);
        const listed = expected.reason.endsWith(sizes);
        if (listed) wrongSize += 1;
        const reason = listed ? expected.reason.slice(0, -sizes.length) + ' (the sizes are listed above)'
          : expected.reason;
        assert.ok(shown[i].text.includes(reason), `${file}: ${shown[i].text}`);
        return;
      }
      // A map given twice is up to date in zorel-cli's folder; a download is numbered.
      if (expected.saved !== 'up-to-date') assert.equal(shown[i].name, expected.product.split('/').pop(), file);
      assert.ok(Buffer.from(shown[i].bytes).equals(expected.bytes), `${file}: the products differ`);
      products += 1;
    });
    assert.deepEqual(shown.slice(-3).map((l) => l.name), ['sphere_64x64_Protected.tga',
      'sphere_64x64_Protected_001.tga', 'sphere_64x64_Protected_002.tga']);
    assert.equal(await page.$eval('#sizes-note', (note) => (note.hidden ? '' : note.textContent)),
      wrongSize ? 'Sculpt-map sizes ZOREL reads: ' + sizes.slice(2, -1) + '.' : '');
    assert.deepEqual(errors, []);
    t.diagnostic(`${files.length} files, ${products} products, ${wrongSize} of a size no reader takes`);
    await page.browserContext().close();
  });

test('the page numbers products by the engine\'s rule', { skip }, async () => {
  const core = await loadCore();
  const cases = [
    [[], 'a_Protected.tga'],
    [['a_Protected.tga'], 'a_Protected.tga'],
    [['A_PROTECTED.TGA', 'a_protected_001.tga'], 'a_Protected.tga'],
    [['scan_007.tga'], 'scan_007.tga'],
    [[], 'scan_007.tga'],
    [['scan_000.tga'], 'scan_000.tga'],
    [['_007.tga'], '_007.tga'],
    [['x_999.tga', 'x_1000.tga'], 'x_999.tga'],
    [['noext'], 'noext'],
  ];
  const { page } = await openPage();
  for (const [taken, product] of cases) {
    const dot = product.lastIndexOf('.');
    const stem = dot < 0 ? product : product.slice(0, dot);
    const ext = dot < 0 ? '' : product.slice(dot);
    const lower = new Set(taken.map((n) => n.toLowerCase()));
    const expected = core.uniqueName(stem, ext, (c) => lower.has(c.toLowerCase()));
    const got = await page.evaluate((t, p) => window.zorel.uniqueName(p, new Set(t.map((n) => n.toLowerCase()))),
      taken, product);
    assert.equal(got, expected, `${product} after ${taken}`);
  }
  await page.browserContext().close();
});

test('the SIMD build where the browser has it, the plain one asked for, the same products',
  { skip }, async () => {
    const products = [];
    for (const [query, simd] of [['', true], ['?simd=0', false]]) {
      const { page, errors } = await openPage(query);
      assert.equal(await page.evaluate(() => window.zorel.simd), simd);
      const maps = ['sphere_64x64.tga', 'torus_128x128.png', 'wavy_plane_128x32.tga'];
      const got = [];
      for (const map of maps) {
        const bytes = Array.from(readFileSync(join(examples, map)));
        got.push(await page.evaluate(async (name, b) => {
          const answer = await window.zorel.convert(name, new Uint8Array(b),
            { size: 'original', date: [2024, 1, 2, 3, 4, 5], pictures: true });
          const { map, product } = answer.pictures;
          return { bytes: Array.from(answer.bytes), pictures: [map.width, map.height, product.width,
            product.height, product.hasAlpha, map.rgba instanceof Uint8ClampedArray] };
        }, map, bytes));
      }
      products.push(got);
      assert.deepEqual(errors, []);
      await page.browserContext().close();
    }
    assert.deepEqual(products[0], products[1]);
    assert.deepEqual(products[0][2].pictures, [128, 32, 128, 32, true, true]);
  });

// Files sphere_0.tga ... in the work folder.
function copies(count, folder) {
  mkdirSync(join(work, folder), { recursive: true });
  return Array.from({ length: count }, (_, i) => {
    const path = join(work, folder, `sphere_${i}.tga`);
    copyFileSync(join(examples, 'sphere_64x64.tga'), path);
    return path;
  });
}

test('a cancelled batch says so; a retry keeps its line\'s place; "Convert the rest" converts exactly the files not started',
  { skip }, async () => {
    const { page, errors } = await openPage('?workers=1');
    const files = copies(300, 'cancel');
    await (await page.$('#maps')).uploadFile(...files);
    await page.waitForFunction(() => !document.getElementById('cancel').hidden, { polling: 5 });
    await page.focus('#cancel');
    await page.keyboard.press('Enter');
    await waitForEnd(page, files.length);
    const shown = await lines(page);
    const converted = shown.filter((l) => l.name);
    const dropped = shown.filter((l) => !l.name);
    assert.ok(dropped.length >= 2, `${converted.length} converted`);
    // What was converted comes first, whole; every other file says it was not.
    assert.deepEqual(shown.slice(0, converted.length).map((l) => l.name), converted.map((l) => l.name));
    for (const line of converted) assert.equal(line.bytes.length, shown[0].bytes.length, line.name);
    for (const line of dropped) assert.match(line.text, /cancelled before it was converted/);
    const status = () => page.$eval('#status', (s) => s.textContent);
    assert.match(await status(),
      new RegExp(`^Cancelled: ${converted.length} converted, ${dropped.length} not started\\.`));
    // The focus went from Cancel to an action still there.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'clear');
    assert.equal(await page.$eval('#convert-rest', (b) => b.hidden), false);

    // The first file not started, retried by its line's button, converts in
    // its line's place with the batch's next name; the focus stays there.
    const first = converted.length;
    await page.focus(`#results li button[aria-label="Retry sphere_${first}.tga"]`);
    await page.keyboard.press('Enter');
    await page.waitForFunction((n) => document.querySelectorAll('#results li a[download]').length === n &&
      document.getElementById('cancel').hidden, {}, first + 1);
    const names = () => page.$$eval('#results li', (items) => items.map((li) => {
      const link = li.querySelector('a[download]');
      return link && link.getAttribute('download');
    }));
    const afterRetry = await names();
    assert.equal(afterRetry.length, files.length);
    assert.equal(afterRetry[first], `sphere_${first}_Protected.tga`);
    assert.equal(await page.evaluate(() => [...document.querySelectorAll('#results li')]
      .indexOf(document.activeElement.closest('li'))), first);
    assert.match(await status(),
      new RegExp(`^Cancelled: ${first + 1} converted, ${dropped.length - 1} not started\\.`));

    // The rest, by its button: each file not started converted once, in its
    // place; none converted before is converted again (it would be numbered).
    await page.focus('#convert-rest');
    await page.keyboard.press('Enter');
    await page.waitForFunction((n) => document.querySelectorAll('#results li a[download]').length === n &&
      document.getElementById('status').dataset.outcome, { timeout: 240000 }, files.length);
    assert.deepEqual(await names(), files.map((_, i) => `sphere_${i}_Protected.tga`));
    assert.match(await status(), /^300 converted, 0 not converted\./);
    assert.equal(await page.$eval('#convert-rest', (b) => b.hidden), true);
    const numbers = await page.$$eval('#results li .line-number', (all) => all.map((n) => n.textContent));
    assert.deepEqual(numbers, files.map((_, i) => `${i + 1}.`));
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('what throws while a file is shown is said on its line; the next files and batches go on',
  { skip }, async () => {
    const { page } = await openPage('?workers=2');
    await page.evaluate(() => {
      const shown = window.zorelTestHooks.Results.prototype.converted;
      let thrown = false;
      window.zorelTestHooks.Results.prototype.converted = function (...args) {
        if (!thrown) {
          thrown = true;
          throw new Error('a test threw here');
        }
        return shown.apply(this, args);
      };
      const run = window.zorelTestHooks.Batch.prototype.run;
      let ran = false;
      window.zorelTestHooks.Batch.prototype.run = function (...args) {
        if (ran) return run.apply(this, args);
        ran = true;
        return Promise.reject(new Error('a whole batch threw'));
      };
    });
    const input = await page.$('#maps');
    // The first batch threw as a whole: its file says so, and the next batch converts.
    await input.uploadFile(...copies(1, 'throw-a'));
    await waitForEnd(page, 1);
    await input.uploadFile(...copies(3, 'throw-b'));
    await waitForEnd(page, 4);
    const shown = await lines(page);
    assert.match(shown[0].text, /sphere_0\.tga.*the page stopped converting this batch: a whole batch threw/);
    assert.match(shown[1].text, /sphere_0\.tga.*the page could not show it: a test threw here/);
    assert.deepEqual(shown.slice(2).map((l) => l.name), ['sphere_1_Protected.tga', 'sphere_2_Protected.tga']);
    await page.browserContext().close();
  });

test('a converter that dies fails only the files it held; a fresh one converts the rest and a retry',
  { skip }, async () => {
    const { page, errors } = await openPage('?workers=2');
    // The first converter throws outside any request as it is handed its
    // third file, as a worker whose engine broke down would.
    let armed = false;
    for (const worker of page.workers()) {
      armed = await worker.evaluate(() => {
        if (self.name !== 'ZOREL converter 1') return false;
        const handle = self.onmessage;
        let converts = 0;
        self.onmessage = (event) => {
          if (event.data.type === 'convert' && ++converts === 3) throw new Error('a test stopped this converter');
          handle(event);
        };
        return true;
      });
      if (armed) break;
    }
    assert.ok(armed, 'no converter worker found');
    const files = copies(40, 'dies');
    await (await page.$('#maps')).uploadFile(...files);
    await waitForEnd(page, files.length);
    const shown = await lines(page);
    const stopped = shown.filter((l) => !l.name);
    assert.ok(stopped.length >= 1 && stopped.length <= 2, `${stopped.length} not converted`);
    for (const line of stopped) assert.match(line.text, /the converter stopped: .*a test stopped this converter/);
    const made = shown.filter((l) => l.name);
    for (const line of made) assert.equal(line.bytes.length, made[0].bytes.length, line.name);
    assert.equal(await page.$eval('#status', (s) => s.dataset.outcome), 'partial');

    // Each file the converter took down converts when retried, in its place.
    const retried = stopped.map((l) => /sphere_\d+\.tga/.exec(l.text)[0]);
    for (const name of retried) {
      await page.focus(`#results li button[aria-label="Retry ${name}"]`);
      await page.keyboard.press('Enter');
    }
    await page.waitForFunction((n) => document.querySelectorAll('#results li a[download]').length === n &&
      document.getElementById('status').dataset.outcome, { timeout: 240000 }, files.length);
    const names = await page.$$eval('#results li a[download]', (links) => links.map((a) => a.getAttribute('download')));
    assert.deepEqual(names, files.map((_, i) => `sphere_${i}_Protected.tga`));
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('a product\'s 3-D preview comes from its conversion\'s pictures, as decoded from its bytes',
  { skip }, async () => {
    const { page, errors } = await openPage('?workers=2');
    const bytes = Array.from(readFileSync(join(examples, 'torus_128x128.png')));
    const same = await page.evaluate(async (b) => {
      const answer = await window.zorel.convert('torus.png', new Uint8Array(b),
        { size: '64', method: 'mesh', pictures: true });
      const flat = (s) => JSON.stringify(s, (k, v) => (v instanceof Float32Array ? Array.from(v) : v));
      // The product's own bytes find the pictures kept; a copy of them decodes.
      const kept = await window.zorel.lodSurfaces('torus.png', new Uint8Array(b), answer.bytes);
      const decoded = await window.zorel.lodSurfaces('torus.png', new Uint8Array(b), answer.bytes.slice());
      return kept.error === undefined && flat(kept) === flat(decoded);
    }, bytes);
    assert.equal(same, true);
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

// A 32-bit TGA of width x height, bottom-up, its pixels a gradient.
function bigTga(path, width, height) {
  const bytes = Buffer.alloc(18 + width * height * 4);
  bytes[2] = 2; // uncompressed true colour
  bytes.writeUInt16LE(width, 12);
  bytes.writeUInt16LE(height, 14);
  bytes[16] = 32;
  bytes[17] = 8;
  for (let at = 18, n = 0; at < bytes.length; at += 4, n++) {
    bytes[at] = n & 255;
    bytes[at + 1] = (n >> 8) & 255;
    bytes[at + 2] = (n >> 16) & 255;
    bytes[at + 3] = 255;
  }
  writeFileSync(path, bytes);
  return bytes;
}

test('small files are read by the page and large ones by the converter, with the same products',
  { skip }, async () => {
    mkdirSync(join(work, 'sizes'), { recursive: true });
    // Over the 16 MiB the page reads itself.
    const big = join(work, 'sizes', 'big.tga');
    const bigBytes = bigTga(big, 2100, 2100);
    const small = join(work, 'sizes', 'sphere_64x64.tga');
    copyFileSync(join(examples, 'sphere_64x64.tga'), small);
    const { page, errors } = await openPage('?workers=2');
    await page.select('#size', 'original');
    await (await page.$('#maps')).uploadFile(big, small);
    await waitForEnd(page, 2);
    const shown = await lines(page);
    const core = await loadCore();
    const made = core.makeSetup({ size: 'original' }, '', null);
    const expected = [['big.tga', bigBytes], ['sphere_64x64.tga', readFileSync(small)]]
      .map(([name, bytes]) => Array.from(converted(made.setup, name, bytes, null).bytes));
    made.setup.delete();
    assert.deepEqual(shown.map((l) => l.name), ['big_Protected.tga', 'sphere_64x64_Protected.tga']);
    assert.ok(shown[0].bytes.length > 16 << 20);
    assert.deepEqual(shown.map((l) => l.bytes), expected);
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('every line\'s pictures are drawn, those out of view once the batch has ended', { skip },
  async () => {
    const { page, errors } = await openPage('?workers=2');
    await page.setViewport({ width: 800, height: 600 });
    const files = copies(30, 'in-view');
    await (await page.$('#maps')).uploadFile(...files);
    await waitForEnd(page, files.length);
    // Each picture not blank, the list never scrolled.
    const blank = () => [...document.querySelectorAll('#results canvas.picture')].filter((c) =>
      !c.getContext('2d').getImageData(0, 0, c.width, c.height).data.some((v, i) => i % 4 === 3 && v > 0))
      .length;
    await page.waitForFunction(`(${blank})() === 0`, { timeout: 10000 }).catch(() => {});
    assert.equal(await page.$$eval('#results canvas.picture', (c) => c.length), 2 * files.length);
    assert.equal(await page.evaluate(blank), 0);
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('a file gone since it was picked is not converted, and says why', { skip }, async () => {
  const { page, errors } = await openPage('?workers=2');
  mkdirSync(join(work, 'gone'), { recursive: true });
  const path = join(work, 'gone', 'sphere_64x64.tga');
  copyFileSync(join(examples, 'sphere_64x64.tga'), path);
  // Picked in an input of its own, so that nothing converts it yet.
  await page.evaluate(() => {
    const input = document.createElement('input');
    input.type = 'file';
    input.id = 'picked';
    document.body.append(input);
  });
  await (await page.$('#picked')).uploadFile(path);
  unlinkSync(path);
  const answer = await page.evaluate(async () => {
    const file = document.getElementById('picked').files[0];
    const { product, reason } = await window.zorel.convert(file.name, file, { size: '64' });
    return { product, reason };
  });
  assert.equal(answer.product, undefined);
  // Said as what happened, not in the browser's words ("network error").
  assert.equal(answer.reason, 'cannot read the file: it was moved, renamed, deleted or changed since it was picked');
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});
