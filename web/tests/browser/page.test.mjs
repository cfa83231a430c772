// The built page in headless Chromium, opened from file://: files given to
// its input, the results and downloads compared with zorel-cli's products,
// a bad file's reason, the preview, the remembered choices, and no request
// leaving the computer.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { unzipSync } from 'fflate';
import { converted, findCli, loadCore, projectRoot } from '../core-module.mjs';
import { runCli } from '../cli-run.mjs';
import { chromiumPath, launchChromium } from '../chromium.mjs';
import { startCountingProxy } from './counting-proxy.mjs';
import { refusedDates } from '../date-cases.mjs';

const pageFile = join(projectRoot, 'out', 'web', 'index.html');
const pageUrl = 'file://' + pageFile;
const skip = !existsSync(pageFile) ? 'out/web is not built (scripts/build-web.sh)'
  : !existsSync(chromiumPath) ? 'no Chromium' : false;

let chromium;
let proxy;
let background;
let work;
let maps;

before(async () => {
  if (skip) return;
  work = mkdtempSync(join(tmpdir(), 'zorel-page-'));
  // Two maps of one name from different folders, a file that is no picture,
  // and one cut short.
  mkdirSync(join(work, 'a'));
  mkdirSync(join(work, 'b'));
  const examples = join(projectRoot, 'examples');
  maps = [
    join(work, 'a', 'sphere_64x64.tga'),
    join(work, 'a', 'torus_128x128.png'),
    join(work, 'b', 'sphere_64x64.tga'),
    join(work, 'a', 'bad.png'),
    join(work, 'a', 'wavy_plane_128x32.tga'),
    join(work, 'a', 'cut.tga'),
  ];
  copyFileSync(join(examples, 'sphere_64x64.tga'), maps[0]);
  copyFileSync(join(examples, 'torus_128x128.png'), maps[1]);
  copyFileSync(join(examples, 'sphere_64x64.tga'), maps[2]);
  writeFileSync(maps[3], 'this is not a picture\n');
  copyFileSync(join(examples, 'wavy_plane_128x32.tga'), maps[4]);
  writeFileSync(maps[5], readFileSync(join(examples, 'sphere_64x64.tga')).subarray(0, 6000));
  // The page's requests go through `proxy`, those of Chromium's own services
  // (time, updates) through `background`, which is not checked.
  proxy = await startCountingProxy();
  background = await startCountingProxy();
  chromium = await launchChromium([`--proxy-server=127.0.0.1:${background.port}`]);
});

after(async () => {
  if (chromium) await chromium.close();
  if (proxy) await proxy.close();
  if (background) await background.close();
});

// The page in a fresh browser context, or in `context` (sharing its storage
// with the pages opened there before); `init` runs before the page's scripts.
async function openPage(downloadPath, { context, init } = {}) {
  if (!context) {
    context = await chromium.browser.createBrowserContext({
      proxyServer: `127.0.0.1:${proxy.port}`,
      downloadBehavior: downloadPath ? { policy: 'allow', downloadPath } : undefined,
    });
  }
  const page = await context.newPage();
  if (init) await page.evaluateOnNewDocument(init);
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // Reloads and "Clear" here leave products behind on purpose; the
  // warning and the question have tests of their own.
  page.on('dialog', (dialog) => {
    if (dialog.type() === 'beforeunload' || dialog.type() === 'confirm') dialog.accept();
  });
  await page.goto(pageUrl);
  // Keys and the file picker go to the page in front.
  await page.bringToFront();
  await pageReady(page);
  return { page, requests, errors };
}

// The engine loaded and the remembered choices and stamp shown.
function pageReady(page) {
  return page.waitForFunction(() => document.body.classList.contains('ready'), { timeout: 30000 });
}

// The file picker opened by a key on the focused control. Headless Chromium
// now and then lets the first press go by without a picker: the key is
// pressed again, on the same control, a few times at most.
async function chooserByKey(page, key) {
  const focused = await page.evaluate(() => document.activeElement.id);
  for (let attempt = 1; ; attempt++) {
    try {
      const [chooser] = await Promise.all([
        page.waitForFileChooser({ timeout: 10000 }), page.keyboard.press(key)]);
      return chooser;
    } catch (error) {
      if (attempt === 3) throw error;
      await page.focus('#' + focused);
    }
  }
}

// Waits until the batch of `count` files has ended (its outcome shown).
async function waitForResults(page, count) {
  await page.waitForFunction((n) => document.querySelectorAll('#results li').length === n &&
    document.getElementById('status').dataset.outcome, { timeout: 60000 }, count);
}

// How the batch ended, as the bar and the status line show it.
function outcome(page) {
  return page.evaluate(() => {
    const progress = document.getElementById('progress');
    const status = document.getElementById('status');
    return { bar: progress.dataset.outcome, barColour: getComputedStyle(progress).accentColor,
      status: status.dataset.outcome, text: status.textContent };
  });
}

async function downloadedFile(folder, name, timeout = 20000) {
  const path = join(folder, name);
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (existsSync(path) && !readdirSync(folder).some((f) => f.endsWith('.crdownload'))) {
      return readFileSync(path);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`${name} was not downloaded`);
}

test('maps given to the page give zorel-cli\'s products, a reason for a bad file, and downloads',
  { skip }, async (t) => {
    const downloads = join(work, 'downloads');
    mkdirSync(downloads);
    const { page, requests, errors } = await openPage(downloads);

    await page.select('#size', '128');
    await page.select('#method', 'mesh');
    const input = await page.$('#maps');
    await input.uploadFile(...maps);
    await waitForResults(page, maps.length);

    const lines = await page.$$eval('#results li', (items) => Promise.all(items.map(async (li) => {
      const link = li.querySelector('a');
      if (!link) return { text: li.textContent };
      // A product's address is made as a pointer comes over its link.
      link.dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
      const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
      return { text: li.textContent, name: link.getAttribute('download'), bytes: Array.from(bytes) };
    })));
    assert.deepEqual(lines.map((l) => l.name), ['sphere_64x64_Protected.tga',
      'torus_128x128_Protected.tga', 'sphere_64x64_Protected_001.tga', undefined,
      'wavy_plane_128x32_Protected.tga', 'cut_Protected.tga']);
    assert.match(lines[3].text, /^bad\.png: not converted: .+/);
    const partial = await outcome(page);
    assert.match(partial.text,
      /^5 converted \(1 from a damaged file\), 1 not converted\. Upload products of 128x128 pixels or less with "Use lossless compression" ticked: .*\.$/);
    assert.deepEqual([partial.bar, partial.status], ['partial', 'partial']);

    const cli = findCli();
    if (!cli) t.diagnostic('no zorel-cli built: products not compared with its own');
    if (cli) {
      const { outcome } = runCli(cli, maps, { size: '128', method: 'mesh' });
      maps.forEach((map, i) => {
        const expected = outcome.get(map);
        if (expected.reason) return assert.equal(lines[i].name, undefined);
        // A map given twice is up to date in zorel-cli's folder; a download is numbered.
        if (expected.saved !== 'up-to-date') assert.equal(lines[i].name, expected.product.split('/').pop());
        assert.ok(Buffer.from(lines[i].bytes).equals(expected.bytes), `${lines[i].name} differs`);
        // What zorel-cli says of the file cut short, the line says too.
        assert.equal(lines[i].text.includes(`${map.split('/').pop()}: ${expected.damage}`),
          expected.damage !== '', lines[i].text);
      });
    }

    // One product through its link, by the keyboard, and all of them as one zip.
    await page.focus('#results li:nth-child(2) a');
    await page.keyboard.press('Enter');
    const one = await downloadedFile(downloads, 'torus_128x128_Protected.tga');
    assert.ok(one.equals(Buffer.from(lines[1].bytes)));
    await page.click('#download-all');
    const zipped = await downloadedFile(downloads, 'ZOREL_5_products.zip');
    const zip = unzipSync(zipped);
    // The line that said it was packing says what was done, and ends there.
    await page.waitForFunction(() => !document.getElementById('download-all').disabled);
    const advice = await page.evaluate(() => window.zorel.losslessUploadAdvice);
    assert.equal((await outcome(page)).text, '5 converted (1 from a damaged file), 1 not converted. ' +
      advice + '. ' +
      `5 products packed into ZOREL_5_products.zip (${Math.round(zipped.length / 1024)} KB) and given ` +
      'to the browser\'s downloads.');
    assert.deepEqual(Object.keys(zip).sort(), lines.filter((l) => l.name).map((l) => l.name).sort());
    for (const line of lines.filter((l) => l.name)) {
      assert.ok(Buffer.from(zip[line.name]).equals(Buffer.from(line.bytes)), line.name);
    }

    assert.deepEqual(errors, []);
    const foreign = requests.filter((url) => !/^(file|blob|data):/.test(url));
    assert.deepEqual(foreign, []);
    assert.deepEqual(proxy.seen(), [], 'requests went out through the network');
    await page.browserContext().close();
  });

test('the preview shows the mask with its vertex marks, a bad stamp is refused, choices stay',
  { skip }, async () => {
    const { page, errors } = await openPage();
    // The lists show the engine's choices: its words as values, its captions.
    const core = await loadCore();
    const shown = await page.evaluate(() => ({
      choices: window.zorel.choices(),
      size: Array.from(document.querySelectorAll('#size option'), (o) => [o.value, o.textContent]),
      method: Array.from(document.querySelectorAll('#method option'), (o) => [o.value, o.textContent]),
    }));
    assert.deepEqual(shown.choices, core.choices());
    for (const option of core.choices().filter((o) => o.name in shown)) {
      assert.deepEqual(shown[option.name], option.choices.map((c) => [c.word, c.caption]));
    }
    await page.select('#size', '128');
    await page.select('#method', 'mesh');
    const pixel = (x, y) => page.evaluate(([px, py]) => Array.from(document.getElementById('preview')
      .getContext('2d').getImageData(px, py, 1, 1).data), [x, y]);
    // Marks every 4 pixels from the bottom-left in a 128 x 128 mask.
    await page.waitForFunction(() => {
      const d = document.getElementById('preview').getContext('2d').getImageData(0, 127, 1, 1).data;
      return d[0] === 127 && d[1] === 127 && d[2] === 127;
    }, { timeout: 10000 });
    assert.deepEqual(await pixel(4, 123), [127, 127, 127, 255]);
    assert.deepEqual(await pixel(127, 0), [127, 127, 127, 255]);

    // "TGA:Original size" takes "Alpha blend" and disables the method list.
    await page.select('#size', 'original');
    assert.equal(await page.$eval('#method', (m) => m.value), 'alpha');
    assert.equal(await page.$eval('#method', (m) => m.disabled), true);
    // As the engine says, and the page's zorel.normalize with it.
    const mesh = { size: 'original', method: 'mesh', keepLod: true };
    assert.deepEqual(await page.evaluate((o) => window.zorel.normalize(o), mesh),
      core.normalize(mesh).options);

    const broken = join(work, 'broken.png');
    writeFileSync(broken, Buffer.from('89504e470d0a1a0a0000', 'hex'));
    const stampInput = await page.$('#stamp-input');
    await stampInput.uploadFile(broken);
    await page.waitForSelector('#stamp-error:not([hidden])');
    assert.match(await page.$eval('#stamp-error', (e) => e.textContent),
      /^Cannot read the stamp picture "broken\.png": /);
    assert.equal(await page.$eval('#stamp-name', (e) => e.textContent), 'Built-in');

    await page.select('#size', '64');
    await page.select('#method', 'mesh');
    await page.reload();
    await pageReady(page);
    assert.equal(await page.$eval('#size', (s) => s.value), '64');
    assert.equal(await page.$eval('#method', (m) => m.value), 'mesh');
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('the page is usable with the keyboard: Tab order, and the picker opened by a key',
  { skip }, async () => {
    const { page } = await openPage();
    const order = [];
    for (let i = 0; i < 8; i++) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    // The Convert area first, then the setup.
    assert.deepEqual(order, ['maps', 'check-maps', 'only-failed', 'stamp-input', 'size', 'method',
      'option-keepLod', 'folder-pick']);
    await page.focus('#maps');
    const chooser = await chooserByKey(page, 'Space');
    assert.equal(chooser.isMultiple(), true);
    await chooser.accept([maps[0]]);
    await waitForResults(page, 1);
    assert.match(await page.$eval('#results li .line-name', (name) => name.textContent),
      /^sphere_64x64\.tga → sphere_64x64_Protected\.tga 64 × 64, \d+ KB$/);
    await page.browserContext().close();
  });

test('window.zorel: convert with every kind of bytes, a date, a stamp, and refused options',
  { skip }, async () => {
    const { page } = await openPage();
    const sphere = readFileSync(maps[0]);
    const stamp = readFileSync(join(projectRoot, 'resources', 'ZOREL064M.bmp'));
    const date = [2026, 1, 2, 3, 4, 5];
    const core = await loadCore();
    const made = core.makeSetup({ size: '128', method: 'alpha' }, 'stamp.bmp', stamp);
    const expected = Buffer.from(converted(made.setup, 'sphere_64x64.tga', sphere, date).bytes);
    made.setup.delete();
    const got = await page.evaluate(async (base64, stampBase64, date, badDates) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const stamp = { name: 'stamp.bmp', bytes: Uint8Array.from(atob(stampBase64), (c) => c.charCodeAt(0)) };
      const options = { size: '128', method: 'alpha', stamp, date };
      const inputs = [bytes, bytes.buffer, new Blob([bytes]), new File([bytes], 'x.tga')];
      const results = [];
      const convertOne = async (input) => {
        const r = await window.zorel.convert('sphere_64x64.tga', input, options);
        let text = '';
        for (const byte of r.bytes || []) text += String.fromCharCode(byte);
        results.push({ product: r.product || r.reason, base64: btoa(text) });
      };
      for (const input of inputs) await convertOne(input);
      // More stamps than the worker keeps, then the first one again.
      for (let i = 0; i < 10; i++) await window.zorel.preview({ stamp: Object.assign({}, stamp) });
      await convertOne(bytes);
      const refused = [];
      for (const [bytesArg, opts] of [['text', options], [bytes, { size: '32' }], [bytes, { method: 'x' }]]) {
        try {
          await window.zorel.convert('a.tga', bytesArg, opts);
          refused.push('accepted');
        } catch (error) {
          refused.push(error.name);
        }
      }
      // Bad dates, each refused with the option's name and form.
      const dates = [];
      for (const encoded of badDates) {
        const bad = Array.isArray(encoded) ? new Array(encoded.length) : encoded;
        if (Array.isArray(encoded)) {
          encoded.forEach((v, i) => {
            if (v && v.nan) bad[i] = NaN;
            else if (!(v && v.hole)) bad[i] = v;
          });
        }
        try {
          await window.zorel.convert('a.tga', bytes, { date: bad });
          dates.push('accepted');
        } catch (error) {
          dates.push(error.name + ': ' + error.message);
        }
      }
      return { results, refused, dates };
    }, sphere.toString('base64'), stamp.toString('base64'), date, refusedDates.map(([bad]) =>
      // NaN and holes do not cross into the page as they are.
      (Array.isArray(bad) ? Array.from({ length: bad.length }, (_, i) => !(i in bad) ? { hole: 1 }
        : Number.isNaN(bad[i]) ? { nan: 1 } : bad[i]) : bad)));
    for (const r of got.results) {
      assert.equal(r.product, 'sphere_64x64_Protected.tga');
      assert.ok(Buffer.from(r.base64, 'base64').equals(expected));
    }
    assert.deepEqual(got.refused, ['TypeError', 'TypeError', 'TypeError']);
    assert.deepEqual(got.dates, refusedDates.map(([, message]) => 'TypeError: ' + message));
    await page.browserContext().close();
  });

// A sculpt map of a plane as a 24-bit TGA, `side` x `side`: red and green
// rise from the bottom-left corner.
function planeMap(side) {
  const bytes = Buffer.alloc(18 + side * side * 3);
  bytes[2] = 2;
  bytes.writeUInt16LE(side, 12);
  bytes.writeUInt16LE(side, 14);
  bytes[16] = 24;
  let at = 18;
  for (let y = 0; y < side; y++) {
    for (let x = 0; x < side; x++) {
      bytes[at++] = 128;
      bytes[at++] = Math.round((y * 255) / (side - 1));
      bytes[at++] = Math.round((x * 255) / (side - 1));
    }
  }
  return bytes;
}

// A 24-bit TGA of seeded random colours: a lossy upload moves its pixels.
function noiseMap(side) {
  const bytes = planeMap(side);
  let state = 5;
  for (let at = 18; at < bytes.length; at++) {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    bytes[at] = state >>> 24;
  }
  return bytes;
}

// Pixels of a canvas that show the surface: its blue-grey fill, not the dark
// background nor the grey caption.
function surfacePixels(page, id) {
  return page.$eval('#' + id, (canvas) => {
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    let hash = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i + 2] > 60 && d[i + 2] > d[i] + 12) count += 1;
      hash = (hash * 31 + d[i] + d[i + 1] * 7 + d[i + 2] * 13) | 0;
    }
    return { count, hash };
  });
}

// Whether the element is drawn, not merely in the page.
function shown(page, selector) {
  return page.$eval(selector, (e) => e.getClientRects().length > 0);
}

// Each product's verdict and readers' lines, the severity its line is
// marked with and the colour that gives it.
function verdicts(page) {
  return page.$$eval('#results .lod-check', (boxes) => boxes.map((box) => ({
    verdict: box.querySelector('summary').textContent,
    severity: box.querySelector('summary').className,
    colour: getComputedStyle(box.querySelector('summary')).color,
    lines: box.querySelector('pre').textContent.split('\n'),
  })));
}

// The page's own colour of that name ('ok', 'warn', 'bad').
function colourOf(page, name) {
  return page.evaluate((n) => {
    const probe = document.createElement('div');
    probe.style.color = `var(--${n})`;
    document.body.append(probe);
    const value = getComputedStyle(probe).color;
    probe.remove();
    return value;
  }, name);
}

test('a bad verdict offers to convert the batch again keeping the shape; then every reader is fine',
  { skip }, async () => {
    const downloads = mkdtempSync(join(work, 'mended-'));
    const { page, errors } = await openPage(downloads);
    await page.select('#size', '64');
    await page.select('#method', 'mesh');
    assert.equal(await page.$eval('#option-keepLod', (c) => c.checked), false);
    assert.equal(await page.$eval('#option-keepLod', (c) => c.parentElement.textContent.trim()),
      'Keep the shape for every reader');
    // The choice says at once what it does, under the option that mends it.
    const caution = await page.$eval('#method-caution', (p) => ({ text: p.textContent, shown: !p.hidden,
      afterKeep: p.previousElementSibling.contains(document.getElementById('option-keepLod')) }));
    assert.deepEqual([caution.shown, caution.afterKeep], [true, true]);
    assert.match(caution.text,
      /^"Mesh transparent" without "Keep the shape for every reader": .*far away.*OpenSim.*\.$/);
    // Two maps and a file that is no picture, given once.
    const given = [maps[0], maps[1], maps[3]];
    await (await page.$('#maps')).uploadFile(...given);
    await waitForResults(page, given.length);
    const names = await page.$$eval('#results li a', (links) => links.map((a) => a.download));
    const bad = await verdicts(page);
    assert.equal(bad.length, 2);
    for (const check of bad) {
      // The engine's verdict and lines, as zorel-cli --check says them.
      assert.equal(check.verdict, 'Verdict: from far away it breaks up; in OpenSim it collides as a blob');
      assert.equal(check.severity, 'broken');
      assert.equal(check.colour, await colourOf(page, 'bad'));
      assert.equal(check.lines.length, 8);
      // A batch's check leaves out the lossy upload within 128 x 128: it decides no verdict.
      assert.match(check.lines[6], /^Upload: exact with "Use lossless compression" ticked; without it, lossy \(/);
      assert.match(check.lines[0],
        /^LOD 1: [1-9]\d* of \d+ points differ \(sphere \d+, .*\), largest difference \d+ levels \(\d+ %\); [1-9]\d* read stamp pixels$/);
      assert.match(check.lines[4],
        /^Physics \(OpenSim\): [1-9]\d* of 1089 points differ from the map's vertices, largest difference \d+ levels \(\d+ %\)$/);
      assert.match(check.lines[5],
        /^Physics \(OpenSim, legacy mesher\): [1-9]\d* of 1089 points differ from the map's vertices, largest difference \d+ levels \(\d+ %\)$/);
      // At 64 PrimMesher reads the physics mesher's pixels, unblended.
      assert.match(check.lines[7],
        /^PrimMesher \(LibreMetaverse\): vertices move up to \d+ levels \(\d+ %\), [1-9]\d* of 1089 by more than 4$/);
    }
    assert.equal(await shown(page, '#remedy-button'), true);
    const offer = await page.$eval('#remedy', (r) => ({
      text: r.querySelector('p').textContent, button: r.querySelector('button').textContent }));
    assert.deepEqual(offer, { text: '2 products do not keep their shape for every reader.',
      button: await page.evaluate(() => window.zorel.remedies[0].words) });
    assert.equal(offer.button, 'Convert again keeping the shape');
    // The first product downloaded before it is mended.
    await page.click('#results li a');
    const broken = await downloadedFile(downloads, names[0]);

    // One click: the option turned on, said, and the same files converted again.
    await page.click('#remedy-button');
    await page.waitForFunction(() =>
      document.getElementById('remedy-button').getClientRects().length === 0);
    assert.equal(await page.$eval('#option-keepLod', (c) => c.checked), true);
    assert.equal(await page.$eval('#method-caution', (p) => p.hidden), true);
    assert.equal(await page.$eval('#remedy p', (p) => p.textContent),
      '"Keep the shape for every reader" is now on in the setup: the 3 files of this batch are ' +
      'converted again with it.');
    await waitForResults(page, given.length);
    assert.deepEqual(await page.$$eval('#results li a', (links) => links.map((a) => a.download)), names);
    assert.match(await page.$eval('#results li:nth-child(3)', (li) => li.textContent),
      /^bad\.png: not converted: /);
    const mended = await verdicts(page);
    assert.deepEqual(mended.map((m) => [m.verdict, m.severity]),
      [['Verdict: fine', 'fine'], ['Verdict: fine', 'fine']]);
    assert.equal(mended[0].colour, await colourOf(page, 'ok'));
    for (const check of mended) {
      assert.equal(check.lines.length, 8);
      for (const line of check.lines.slice(0, 4)) assert.doesNotMatch(line, /stamp/);
      assert.equal(check.lines[4], 'Physics (OpenSim): 0 of 1089 points differ from the map\'s vertices');
      assert.equal(check.lines[5],
        'Physics (OpenSim, legacy mesher): 0 of 1089 points differ from the map\'s vertices');
      assert.equal(check.lines[7],
        'PrimMesher (LibreMetaverse): vertices move up to 0 levels (0 %), 0 of 1089 by more than 4');
    }
    assert.equal(await shown(page, '#remedy'), true);
    assert.equal(await shown(page, '#remedy-button'), false);
    // The products are those of the engine keeping the shape.
    const core = await loadCore();
    const made = core.makeSetup({ size: '64', method: 'mesh', keepLod: true }, '', null);
    const expected = Buffer.from(converted(made.setup, 'sphere_64x64.tga', readFileSync(maps[0]), null).bytes);
    made.setup.delete();
    const product = await page.$eval('#results li a', async (a) => {
      a.focus(); // the link's address is made as it takes the focus
      return Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer()));
    });
    assert.ok(Buffer.from(product).equals(expected), 'the product was not made keeping the shape');
    assert.ok(!expected.equals(broken));
    // Under the plain names the lines hold the mended products, fine for every reader.
    assert.deepEqual(await page.evaluate(() => window.zorelTestHooks.Batch.current.results.lines
      .filter((line) => line.product).map((line) => [line.product.name, line.preview.verdict.kind])),
    names.map((name) => [name, 'fine']));
    // The one downloaded before is said, on its line and in the status,
    // until it is downloaded again; the other was never downloaded.
    await page.waitForSelector('#results .stale');
    const stale = () => page.evaluate(() => ({
      lines: [...document.querySelectorAll('#results li')].map((li) => li.querySelector('.stale') !== null),
      status: document.getElementById('status').textContent }));
    const before = await stale();
    assert.deepEqual(before.lines, [true, false, false]);
    assert.ok(before.status.endsWith(` ${names[0]} was downloaded before it was mended: download it again.`),
      before.status);
    await page.focus('#results li a');
    await page.keyboard.press('Enter');
    // The browser may number the second download or write it over the first.
    const end = Date.now() + 20000;
    const mendedCopy = () => readdirSync(downloads).some((f) => f.startsWith('sphere_64x64_Protected') &&
      f.endsWith('.tga') && readFileSync(join(downloads, f)).equals(expected));
    while (!mendedCopy() && Date.now() < end) await new Promise((resolve) => setTimeout(resolve, 100));
    assert.ok(mendedCopy(), 'the mended product was not downloaded');
    const after = await stale();
    assert.deepEqual(after.lines, [false, false, false]);
    assert.doesNotMatch(after.status, /download it again/);

    // The choice is remembered; "Clear" takes the batch's note away.
    await page.click('#clear');
    assert.equal(await shown(page, '#remedy'), false);
    await page.reload();
    await pageReady(page);
    assert.equal(await page.$eval('#option-keepLod', (c) => c.checked), true);
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('the offer to keep the shape counts the products listed: a line removed goes, one retried counts once',
  { skip }, async () => {
    const { page, errors } = await openPage();
    await page.select('#size', '64');
    await page.select('#method', 'mesh');
    // Three products that break up in some reader, and a file that is no picture.
    await (await page.$('#maps')).uploadFile(maps[0], maps[1], maps[2], maps[3]);
    await waitForResults(page, 4);
    const offer = () => page.$eval('#remedy', (r) => (r.hidden ? null : r.querySelector('p').textContent));
    assert.equal(await offer(), '3 products do not keep their shape for every reader.');
    const removeLine = async (n) => {
      await page.click(`#results li:nth-child(${n}) button[aria-label^="Remove"]`);
      return offer();
    };
    assert.equal(await removeLine(1), '2 products do not keep their shape for every reader.');
    assert.equal(await removeLine(3), '2 products do not keep their shape for every reader.',
      'the line of the file not converted');

    // A product's line retried as its Retry button would (the page offers it
    // on lines not converted): the new line replaces it in the count.
    await page.evaluate(() => {
      const { results } = window.zorelTestHooks.Batch.current;
      results.onRetry(results.lines[0]);
    });
    await page.waitForFunction(() => document.querySelectorAll('#results li a[download]').length === 2 &&
      document.getElementById('cancel').hidden, { timeout: 60000 });
    assert.equal(await offer(), '2 products do not keep their shape for every reader.');
    assert.equal(await removeLine(2), '1 product does not keep its shape for every reader.');
    assert.equal(await removeLine(1), null);
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('a product a lossy upload moves says what mends it; the 3-D preview draws every reader and turns',
  { skip }, async () => {
    const { page, errors } = await openPage();
    await page.select('#size', '64');
    await page.select('#method', 'mesh');
    const input = await page.$('#maps');
    await input.uploadFile(maps[0]);
    await waitForResults(page, 1);
    // A picture of 256 x 256 kept at its original size: over 128 x 128 a lossy
    // upload moves it, which keeping the shape would not mend.
    const big = join(work, 'noise_256x256.tga');
    writeFileSync(big, noiseMap(256));
    await page.select('#size', 'original');
    await input.uploadFile(big);
    await waitForResults(page, 2);
    const notes = await page.$$eval('#results li', (items) => items.map((li) => {
      const note = li.querySelector('.lossy-note');
      return note && note.textContent;
    }));
    assert.deepEqual(notes, [null, 'Convert at 64 or 128 and upload with "Use lossless compression" ' +
      'ticked, or at 128 with Alpha blend.']);
    const checks = await verdicts(page);
    // Noise at its own size is also read as the map itself reads, said after the upload.
    assert.ok(checks[1].verdict.startsWith(
      'Verdict: uploaded, it is coded lossy and its vertices move by more than 4 levels'), checks[1].verdict);
    assert.equal(checks[1].severity, 'warning');
    // A lossy upload's drift is a warning, never in the colour of "fine".
    assert.equal(checks[1].colour, await colourOf(page, 'warn'));
    assert.notEqual(checks[1].colour, await colourOf(page, 'ok'));
    assert.match(checks[1].lines[6], /^Upload, lossy \(OpenJPEG at the viewer's 8:1\): vertices move up to/);
    assert.match(checks[0].lines[6], /^Upload: exact with "Use lossless compression" ticked; without it/);
    // The 64 product is within 128 x 128: the status says to tick the box.
    assert.match(await page.$eval('#status', (s) => s.textContent),
      /Upload products of 128x128 pixels or less with "Use lossless compression" ticked/);
    assert.equal(await page.$eval('#remedy p', (p) => p.textContent),
      '1 product does not keep its shape for every reader.');
    const check = checks[0];

    // The preview of the first product: both panes drawn, turned together by
    // the keyboard, another LOD and the physics mesher's surface shown;
    // Escape closes it.
    await page.click('#results li:nth-child(1) .lod-check button');
    await page.waitForFunction(() => document.getElementById('lod-preview').open);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'lod-product');
    assert.deepEqual(await page.$eval('#lod-report', (r) => r.textContent.split('\n')), check.lines);
    assert.equal(await page.$eval('#lod-verdict', (r) => r.textContent), check.verdict);
    assert.equal(await page.$eval('#lod-verdict', (r, s) => r.classList.contains(s), check.severity), true);
    const before = [await surfacePixels(page, 'lod-product'), await surfacePixels(page, 'lod-source')];
    for (const pane of before) assert.ok(pane.count > 2000, `only ${pane.count} pixels of surface`);
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    const turned = [await surfacePixels(page, 'lod-product'), await surfacePixels(page, 'lod-source')];
    assert.notEqual(turned[0].hash, before[0].hash);
    assert.notEqual(turned[1].hash, before[1].hash);
    await page.select('#lod-level', '4');
    const lod4 = await surfacePixels(page, 'lod-product');
    assert.notEqual(lod4.hash, turned[0].hash);
    await page.select('#lod-level', 'physics');
    const physics = await surfacePixels(page, 'lod-product');
    assert.ok(physics.count > 2000, `only ${physics.count} pixels of the physics surface`);
    assert.notEqual(physics.hash, lod4.hash);
    assert.equal(await page.$eval('#lod-type', (s) => s.disabled), true);
    const physicsSource = await surfacePixels(page, 'lod-source');
    // Zoomed by the keys and by the wheel: the surface grows in both panes.
    await page.focus('#lod-product');
    await page.keyboard.press('+');
    const nearer = [await surfacePixels(page, 'lod-product'), await surfacePixels(page, 'lod-source')];
    assert.ok(nearer[0].count > physics.count * 1.2, `${nearer[0].count} after ${physics.count}`);
    assert.ok(nearer[1].count > physicsSource.count * 1.2, 'the source pane did not zoom with it');
    const box = await (await page.$('#lod-source')).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel({ deltaY: 400 });
    await page.waitForFunction((count) => {
      const data = document.getElementById('lod-source').getContext('2d').getImageData(0, 0, 300, 300).data;
      let lit = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i + 2] > 60 && data[i + 2] > data[i] + 12) lit += 1;
      return lit < count;
    }, {}, nearer[1].count);
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#lod-preview', (d) => d.open), false);
    // Opened again by the keyboard; a click outside it closes it.
    await page.focus('#results li:nth-child(1) .lod-check button');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('lod-preview').open);
    await page.mouse.click(3, 3);
    assert.equal(await page.$eval('#lod-preview', (d) => d.open), false);
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('window.zorel: keepLod and lodCheck give zorel-cli --keep-shape\'s product and its check',
  { skip }, async (t) => {
    const cli = findCli();
    if (!cli) return t.skip('no zorel-cli built');
    const { page } = await openPage();
    const { outcome } = runCli(cli, [maps[1]], { size: '128', method: 'mesh', keepLod: true, checkLod: true });
    const expected = outcome.get(maps[1]);
    const got = await page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const r = await window.zorel.convert('torus_128x128.png', bytes,
        { size: '128', method: 'mesh', keepLod: true, lodCheck: true });
      let text = '';
      for (const byte of r.bytes) text += String.fromCharCode(byte);
      const surfaces = await window.zorel.lodSurfaces('torus_128x128.png', bytes, r.bytes);
      const lod1 = surfaces.product[0];
      return { base64: btoa(text), input: r.input, product: r.product, verdict: r.verdict,
        readers: r.readers, notices: r.notices, damage: r.damage, physicsRows: surfaces.physics.product.rows,
        types: surfaces.types, rows: lod1.rows, columns: lod1.columns, points: lod1.types[0].length };
    }, readFileSync(maps[1]).toString('base64'));
    const product = Buffer.from(got.base64, 'base64');
    // The CLI writes today's date; the page too, without `date`.
    assert.ok(product.equals(expected.bytes), 'the keep-shape products differ');
    // The fields zorel-cli --json writes, from the same serializer.
    assert.deepEqual([got.input, got.product], ['torus_128x128.png', 'torus_128x128_Protected.tga']);
    for (const field of ['verdict', 'readers', 'notices', 'damage']) {
      assert.deepEqual(got[field], expected[field], field);
    }
    // Every reader keep holds reads it right; PrimMesher blends a 128 product.
    assert.equal(got.verdict.kind, 'drifts');
    assert.deepEqual(got.readers.filter((reader) => reader.tellsWhy).map((reader) => reader.id),
      ['primmesher']);
    const physics = got.readers.find((reader) => reader.id === 'physics-opensim');
    assert.deepEqual(physics.figures, { points: 1089, differing: 0, largest: 0, productOff: 0 });
    assert.equal(got.physicsRows, 33);
    assert.deepEqual(got.types, ['sphere', 'torus', 'plane', 'cylinder']);
    assert.equal(got.points, 3 * got.rows * got.columns);
    await page.browserContext().close();
  });

test('"Check..." says what zorel-cli --check-only says of each picture as it is, converting nothing',
  { skip }, async (t) => {
    const cli = findCli();
    if (!cli) return t.skip('no zorel-cli built');
    // Products of the sphere made without and with keeping the shape, the
    // torus as it is, and a file that is no picture.
    const given = [join(work, 'lost_Protected.tga'), join(work, 'kept_Protected.tga'), maps[1], maps[3]];
    for (const [n, keepLod] of [false, true].entries()) {
      const { outcome: made } = runCli(cli, [maps[0]], { size: '64', method: 'mesh', keepLod });
      writeFileSync(given[n], made.get(maps[0]).bytes);
    }
    const home = mkdtempSync(join(tmpdir(), 'zorel-check-'));
    const run = spawnSync(cli, ['--check-only', '--json', '--', ...given], { encoding: 'utf8',
      env: { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config') } });
    assert.equal(run.status, 1, run.stderr);
    const document = JSON.parse(run.stdout);
    const expected = document.products.map((p) => ({ verdict: 'Verdict: ' + p.verdict.words,
      lines: p.readers.map((r) => r.line).filter(Boolean).join('\n'),
      severity: p.verdict.severity }));
    expected.push({ verdict: 'Not checked: ' + document.notConverted[0].reason, lines: null, severity: 'broken' });
    // The torus map is 128 x 128: PrimMesher reads it from a blended copy.
    assert.deepEqual(document.products.map((p) => p.verdict.kind), ['shape-lost', 'fine', 'drifts']);

    const { page, errors } = await openPage();
    await (await page.$('#check-maps')).uploadFile(...given);
    await page.waitForFunction((n) => {
      const lines = document.querySelectorAll('#checked li');
      return lines.length === n && Array.from(lines).every((li) => li.querySelector('p'));
    }, { timeout: 60000 }, given.length);
    const shown = await page.evaluate(() => Array.from(document.querySelectorAll('#checked li'), (li) => {
      const verdict = li.querySelector('p');
      const lines = li.querySelector('pre');
      return { name: li.querySelector('strong').textContent, verdict: verdict.textContent,
        lines: lines ? lines.textContent : null, severity: verdict.className };
    }));
    assert.deepEqual(shown.map((line) => line.name), given.map((file) => file.split('/').pop()));
    assert.deepEqual(shown.map(({ verdict, lines, severity }) => ({ verdict, lines, severity })), expected);
    // Nothing was converted.
    assert.equal(await page.evaluate(() => document.querySelectorAll('#results li').length), 0);
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

// The ending of each batch, as the bar and the status line show it, and the
// colours they are given: the page's own, by name.
test('the bar and the status say how a batch ended: every file converted, some, or none',
  { skip }, async () => {
    const { page, errors } = await openPage();
    const colour = (name) => page.evaluate((n) => {
      const probe = document.createElement('div');
      probe.style.color = `var(--${n})`;
      document.body.append(probe);
      const value = getComputedStyle(probe).color;
      probe.remove();
      return value;
    }, name);
    const colours = { converted: await colour('ok'), partial: await colour('warn'), failed: await colour('bad') };
    assert.equal(new Set([...Object.values(colours), await colour('accent')]).size, 4);
    const otherBad = join(work, 'b', 'bad.tga');
    writeFileSync(otherBad, 'no picture either\n');
    // Every product here is within 128 x 128: the status ends with the engine's line on the box.
    const advice = ' ' + await page.evaluate(() => window.zorel.losslessUploadAdvice) + '.';
    assert.match(advice, /"Use lossless compression" ticked/);
    const cases = [
      [[maps[0]], 'converted', '1 converted, 0 not converted.' + advice],
      [[maps[0], maps[3]], 'partial', '1 converted, 1 not converted.' + advice],
      [[maps[5]], 'partial', '1 converted (1 from a damaged file), 0 not converted.' + advice],
      [[maps[3], otherBad], 'failed', 'None converted: all 2 files failed.'],
      [[maps[3]], 'failed', 'Not converted: the file failed.'],
    ];
    const input = await page.$('#maps');
    for (const [files, ended, text] of cases) {
      if (!(await page.$eval('#clear', (b) => b.disabled))) await page.click('#clear');
      assert.equal((await outcome(page)).bar, undefined);
      await input.uploadFile(...files);
      await waitForResults(page, files.length);
      assert.deepEqual(await outcome(page),
        { bar: ended, barColour: colours[ended], status: ended, text }, files.join(' '));
    }
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('"Download all" that cannot make its zip says why, and the page stays usable',
  { skip }, async () => {
    // The zip worker dies on its first request, as it would out of memory.
    const { page, errors } = await openPage(undefined, { init: () => {
      const RealWorker = window.Worker;
      window.Worker = class extends RealWorker {
        constructor(url, options) {
          const dies = 'self.onmessage = () => { throw new Error("no memory left for the zip"); };';
          super(options && options.name === 'ZOREL zip'
            ? URL.createObjectURL(new Blob([dies], { type: 'text/javascript' })) : url, options);
        }
      };
    } });
    await (await page.$('#maps')).uploadFile(maps[0]);
    await waitForResults(page, 1);
    await page.click('#download-all');
    await page.waitForFunction(() => !document.getElementById('download-all').disabled);
    assert.match((await outcome(page)).text,
      /^1 converted, 0 not converted\. Upload products .*\. ZOREL_1_product\.zip could not be made: .*no memory left for the zip$/);
    assert.equal(await page.$eval('#clear', (b) => b.disabled), false);
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

// A 24-bit TGA of `side` x `side`: black and white squares of 16 pixels.
function stampPicture(side) {
  const bytes = Buffer.alloc(18 + side * side * 3);
  bytes[2] = 2;
  bytes.writeUInt16LE(side, 12);
  bytes.writeUInt16LE(side, 14);
  bytes[16] = 24;
  for (let y = 0, at = 18; y < side; y++) {
    for (let x = 0; x < side; x++, at += 3) bytes.fill(((x >> 4) + (y >> 4)) % 2 ? 255 : 0, at, at + 3);
  }
  return bytes;
}

function previewHash(page) {
  return page.$eval('#preview', (canvas) => {
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 0;
    for (let i = 0; i < d.length; i++) hash = (hash * 31 + d[i]) | 0;
    return hash;
  });
}

// Waits until the record names the stamp, as it does once the store holds it.
// Polled by time: a page behind another gets no animation frames.
function storedStampName(page, name) {
  return page.waitForFunction((n) => JSON.parse(localStorage.getItem('ZOREL Setup') || '{}').stampName === n,
    { polling: 100, timeout: 20000 }, name);
}

function remembered(page) {
  return page.evaluate(() => JSON.parse(localStorage.getItem('ZOREL Setup') || '{}'));
}

// What the setup shows of the stamp: its name, the notes and the preview.
async function stampShown(page) {
  return {
    name: await page.$eval('#stamp-name', (e) => e.textContent),
    notes: await page.$eval('#setup-notes', (e) => (e.hidden ? '' : e.textContent)),
    preview: await previewHash(page),
  };
}

test('a stamp picture is kept whatever its size, and one remembered in localStorage is moved',
  { skip }, async () => {
    const { page, errors } = await openPage();
    const builtin = await previewHash(page);
    const big = join(work, 'big-stamp.tga');
    writeFileSync(big, stampPicture(640));
    assert.ok(readFileSync(big).length > 1024 * 1024);
    await (await page.$('#stamp-input')).uploadFile(big);
    await storedStampName(page, 'big-stamp.tga');
    const chosen = await stampShown(page);
    assert.notEqual(chosen.preview, builtin);
    assert.deepEqual(chosen, { name: 'big-stamp.tga', notes: '', preview: chosen.preview });
    await page.reload();
    await pageReady(page);
    assert.deepEqual(await stampShown(page), chosen);

    // A stamp remembered in localStorage by an earlier page: found, and moved
    // into the store with the options left as they were.
    const small = stampPicture(48);
    await page.evaluate((base64) => localStorage.setItem('ZOREL Setup', JSON.stringify({
      size: '128', method: 'mesh', keepLod: false, stamp: { name: 'old.tga', base64 } })),
    small.toString('base64'));
    await page.reload();
    await pageReady(page);
    const old = await stampShown(page);
    assert.equal(old.name, 'old.tga');
    assert.notEqual(old.preview, chosen.preview);
    assert.equal(await page.$eval('#size', (e) => e.value), '128');
    assert.equal(await page.$eval('#method', (e) => e.value), 'mesh');
    await storedStampName(page, 'old.tga');
    assert.deepEqual(await remembered(page),
      { size: '128', method: 'mesh', keepLod: false, stampName: 'old.tga' });
    await page.reload();
    await pageReady(page);
    assert.deepEqual(await stampShown(page), old);

    // A conversion uses it.
    const core = await loadCore();
    const made = core.makeSetup({ size: '128', method: 'mesh' }, 'old.tga', small);
    const expected = Buffer.from(converted(made.setup, 'sphere_64x64.tga', readFileSync(maps[0]), null).bytes);
    made.setup.delete();
    await (await page.$('#maps')).uploadFile(maps[0]);
    await waitForResults(page, 1);
    const product = await page.$eval('#results li a', async (a) => {
      a.focus(); // the link's address is made as it takes the focus
      return Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer()));
    });
    assert.ok(Buffer.from(product).equals(expected), 'the product was not made with the stamp');
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('a stamp the browser cannot keep, or cannot give back, is said: the built-in one is used',
  { skip }, async () => {
    const stamp = join(work, 'stamp.tga');
    writeFileSync(stamp, stampPicture(64));
    const noStore = () => Object.defineProperty(window, 'indexedDB', { value: undefined });
    const full = () => {
      IDBObjectStore.prototype.put = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    };
    const cases = [
      [noStore, 'this browser keeps no IndexedDB for this page'],
      [full, 'the browser has no room left for it'],
    ];
    for (const [init, why] of cases) {
      const { page, errors } = await openPage(undefined, { init });
      const builtin = await previewHash(page);
      await (await page.$('#stamp-input')).uploadFile(stamp);
      await page.waitForSelector('#setup-notes:not([hidden])');
      const used = await stampShown(page);
      assert.deepEqual([used.name, used.notes], ['stamp.tga', `The stamp picture "stamp.tga" could not ` +
        `be kept in this browser (${why}): it is used until the page is closed, and after a reload ` +
        'the built-in picture is used.']);
      assert.notEqual(used.preview, builtin);
      assert.equal((await remembered(page)).stampName, undefined);
      await page.reload();
      await pageReady(page);
      assert.deepEqual(await stampShown(page), { name: 'Built-in', notes: '', preview: builtin });
      assert.deepEqual(errors, []);
      await page.browserContext().close();
    }

    // Kept, then not given back: said, and the built-in stamp used.
    const { page: first } = await openPage();
    const builtin = await previewHash(first);
    await (await first.$('#stamp-input')).uploadFile(stamp);
    await storedStampName(first, 'stamp.tga');
    const { page, errors } = await openPage(undefined, { context: first.browserContext(), init: noStore });
    assert.deepEqual(await stampShown(page), { name: 'Built-in', notes: 'The stamp picture "stamp.tga" ' +
      'of the last visit cannot be read back (this browser keeps no IndexedDB for this page): the ' +
      'built-in picture is used.', preview: builtin });
    assert.deepEqual(errors, []);
    await first.browserContext().close();
  });

test('"TGA:Original size" greys the method out and says why; the user\'s method comes back and stays',
  { skip }, async () => {
    const { page, errors } = await openPage();
    const setup = () => page.evaluate(() => ({
      size: document.getElementById('size').value,
      method: document.getElementById('method').value,
      methodOff: document.getElementById('method').disabled,
      keepOff: document.getElementById('option-keepLod').disabled,
      note: document.getElementById('method-note').hidden ? ''
        : document.getElementById('method-note').textContent,
    }));
    await page.select('#size', '128');
    await page.select('#method', 'mesh');
    await page.select('#size', 'original');
    const original = { size: 'original', method: 'alpha', methodOff: true, keepOff: true,
      note: '"TGA:Original size" is always protected by "Alpha blend"; "Mesh transparent" comes back ' +
        'with the other sizes.' };
    assert.deepEqual(await setup(), original);
    assert.deepEqual(await remembered(page), { size: 'original', method: 'mesh', keepLod: false });
    // A product of the original size is made with "Alpha blend".
    const core = await loadCore();
    const made = core.makeSetup({ size: 'original', method: 'alpha' }, '', null);
    const expected = Buffer.from(converted(made.setup, 'sphere_64x64.tga', readFileSync(maps[0]), null).bytes);
    made.setup.delete();
    await (await page.$('#maps')).uploadFile(maps[0]);
    await waitForResults(page, 1);
    const product = await page.$eval('#results li a', async (a) => {
      a.focus(); // the link's address is made as it takes the focus
      return Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer()));
    });
    assert.ok(Buffer.from(product).equals(expected));

    await page.reload();
    await pageReady(page);
    assert.deepEqual(await setup(), original);
    await page.select('#size', '64');
    assert.deepEqual(await setup(), { size: '64', method: 'mesh', methodOff: false, keepOff: false, note: '' });
    // With "Alpha blend" chosen, the note has nothing to give back.
    await page.select('#method', 'alpha');
    await page.select('#size', 'original');
    assert.equal((await setup()).note, '"TGA:Original size" is always protected by "Alpha blend".');
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });
