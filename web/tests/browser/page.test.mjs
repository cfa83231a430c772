// The built page in headless Chromium, opened from file://: files given to
// its input, the results and downloads compared with zorel-cli's products,
// a bad file's reason, the preview, the remembered choices, and no request
// leaving the computer.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { unzipSync } from 'fflate';
import { findCli, loadCore, projectRoot } from '../core-module.mjs';
import { runCli } from '../cli-run.mjs';
import { chromiumPath, launchChromium } from '../chromium.mjs';
import { startCountingProxy } from './counting-proxy.mjs';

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
  // Two maps of one name from different folders, and a file that is no picture.
  mkdirSync(join(work, 'a'));
  mkdirSync(join(work, 'b'));
  const examples = join(projectRoot, 'examples');
  maps = [
    join(work, 'a', 'sphere_64x64.tga'),
    join(work, 'a', 'torus_128x128.png'),
    join(work, 'b', 'sphere_64x64.tga'),
    join(work, 'a', 'bad.png'),
    join(work, 'a', 'wavy_plane_128x32.tga'),
  ];
  copyFileSync(join(examples, 'sphere_64x64.tga'), maps[0]);
  copyFileSync(join(examples, 'torus_128x128.png'), maps[1]);
  copyFileSync(join(examples, 'sphere_64x64.tga'), maps[2]);
  writeFileSync(maps[3], 'this is not a picture\n');
  copyFileSync(join(examples, 'wavy_plane_128x32.tga'), maps[4]);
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

async function openPage(downloadPath) {
  const context = await chromium.browser.createBrowserContext({
    proxyServer: `127.0.0.1:${proxy.port}`,
    downloadBehavior: downloadPath ? { policy: 'allow', downloadPath } : undefined,
  });
  const page = await context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pageUrl);
  // Keys and the file picker go to the page in front.
  await page.bringToFront();
  await page.waitForFunction(() => window.zorel && window.zorel.version, { timeout: 30000 });
  return { page, requests, errors };
}

async function waitForResults(page, count) {
  await page.waitForFunction((n) => document.querySelectorAll('#results li').length === n &&
    /converted\./.test(document.getElementById('status').textContent), { timeout: 60000 }, count);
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
      const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
      return { text: li.textContent, name: link.getAttribute('download'), bytes: Array.from(bytes) };
    })));
    assert.deepEqual(lines.map((l) => l.name), ['sphere_64x64_Protected.tga',
      'torus_128x128_Protected.tga', 'sphere_64x64_Protected_001.tga', undefined,
      'wavy_plane_128x32_Protected.tga']);
    assert.match(lines[3].text, /^bad\.png: not converted: .+/);

    const cli = findCli();
    if (!cli) t.diagnostic('no zorel-cli built: products not compared with its own');
    if (cli) {
      const { outcome } = runCli(cli, maps, { size: '128', method: 'mesh' });
      maps.forEach((map, i) => {
        const expected = outcome.get(map);
        if (expected.reason) return assert.equal(lines[i].name, undefined);
        assert.equal(lines[i].name, expected.product.split('/').pop());
        assert.ok(Buffer.from(lines[i].bytes).equals(expected.bytes), `${lines[i].name} differs`);
      });
    }

    // One product through its link, by the keyboard, and all of them as one zip.
    await page.focus('#results li:nth-child(2) a');
    await page.keyboard.press('Enter');
    const one = await downloadedFile(downloads, 'torus_128x128_Protected.tga');
    assert.ok(one.equals(Buffer.from(lines[1].bytes)));
    await page.click('#download-all');
    const zip = unzipSync(await downloadedFile(downloads, 'ZOREL_Protected.zip'));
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
    await page.waitForFunction(() => window.zorel && window.zorel.version);
    assert.equal(await page.$eval('#size', (s) => s.value), '64');
    assert.equal(await page.$eval('#method', (m) => m.value), 'mesh');
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('the page is usable with the keyboard: Tab order, and the picker opened by a key',
  { skip }, async () => {
    const { page } = await openPage();
    const order = [];
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(order, ['stamp-input', 'size', 'method', 'maps']);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.keyboard.press('Space')]);
    assert.equal(chooser.isMultiple(), true);
    await chooser.accept([maps[0]]);
    await waitForResults(page, 1);
    assert.match(await page.$eval('#results li', (li) => li.textContent),
      /^sphere_64x64\.tga → sphere_64x64_Protected\.tga$/);
    await page.browserContext().close();
  });

test('window.zorel: convert with every kind of bytes, a date, a stamp, and refused options',
  { skip }, async () => {
    const { page } = await openPage();
    const sphere = readFileSync(maps[0]);
    const stamp = readFileSync(join(projectRoot, 'resources', 'ZOREL064M.bmp'));
    const date = [2026, 1, 2, 3, 4, 5];
    const core = await loadCore();
    const made = core.makeSetup(2, 0, 'stamp.bmp', stamp);
    const expected = Buffer.from(made.setup.convert('sphere_64x64.tga', sphere, date).bytes);
    made.setup.delete();
    const got = await page.evaluate(async (base64, stampBase64, date) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const stamp = { name: 'stamp.bmp', bytes: Uint8Array.from(atob(stampBase64), (c) => c.charCodeAt(0)) };
      const options = { size: '128', method: 'alpha', stamp, date };
      const inputs = [bytes, bytes.buffer, new Blob([bytes]), new File([bytes], 'x.tga')];
      const results = [];
      for (const input of inputs) {
        const r = await window.zorel.convert('sphere_64x64.tga', input, options);
        let text = '';
        for (const byte of r.bytes) text += String.fromCharCode(byte);
        results.push({ product: r.product, base64: btoa(text) });
      }
      const refused = [];
      for (const [bytesArg, opts] of [['text', options], [bytes, { size: '32' }], [bytes, { method: 'x' }]]) {
        try {
          await window.zorel.convert('a.tga', bytesArg, opts);
          refused.push('accepted');
        } catch (error) {
          refused.push(error.name);
        }
      }
      return { results, refused };
    }, sphere.toString('base64'), stamp.toString('base64'), date);
    for (const r of got.results) {
      assert.equal(r.product, 'sphere_64x64_Protected.tga');
      assert.ok(Buffer.from(r.base64, 'base64').equals(expected));
    }
    assert.deepEqual(got.refused, ['TypeError', 'TypeError', 'TypeError']);
    await page.browserContext().close();
  });
