// What a creator sees of each product in headless Chromium: its size on its
// line, the map and the product large (opened by the keyboard), the folder
// of lines of one name; the files a system keeps beside the maps skipped in
// a zip, a refused file's plain words; and the installed page's file
// handlers, with the launch queue stubbed as the system would fill it.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { after, before, test } from 'node:test';
import { zipSync } from 'fflate';
import { findCli, projectRoot } from '../core-module.mjs';
import { runCli } from '../cli-run.mjs';
import { chromiumPath, launchChromium } from '../chromium.mjs';
import { startCountingProxy } from './counting-proxy.mjs';

const site = join(projectRoot, 'out', 'web');
const skip = !existsSync(join(site, 'index.html')) ? 'out/web is not built (scripts/build-web.sh)'
  : !existsSync(chromiumPath) ? 'no Chromium' : false;
const examples = join(projectRoot, 'examples');
const sphere = () => Array.from(readFileSync(join(examples, 'sphere_64x64.tga')));
// What macOS writes as "._name" beside a file on another disk or in a zip.
const appleDouble = () => {
  const bytes = new Uint8Array(4096);
  bytes.set([0, 5, 22, 7, 0, 2, 0, 0], 0);
  bytes.set(new TextEncoder().encode('Mac OS X        '), 8);
  return bytes;
};

let chromium;
let proxy;

before(async () => {
  if (skip) return;
  proxy = await startCountingProxy();
  chromium = await launchChromium();
});

after(async () => {
  if (chromium) await chromium.close();
  if (proxy) await proxy.close();
});

// out/web on a loopback address, as a static host serves it.
function startSite() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
    '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(site, path.endsWith('/') ? path + 'index.html' : path);
    if (!file.startsWith(site) || !existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => { server.close(done); server.closeAllConnections(); }),
  })));
}

// A page of `url` in a fresh context, requests beyond the loopback address
// refused by the proxy; `init` runs before the page's scripts.
async function openPage(url = 'file://' + join(site, 'index.html'), init) {
  const context = await chromium.browser.createBrowserContext({ proxyServer: `127.0.0.1:${proxy.port}` });
  const page = await context.newPage();
  if (init) await page.evaluateOnNewDocument(init);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(url);
  await page.bringToFront();
  await page.waitForFunction(() => document.body.classList.contains('ready'), { timeout: 30000 });
  return { page, errors };
}

function waitForLines(page, count) {
  return page.waitForFunction((n) => document.querySelectorAll('#results li').length === n &&
    document.getElementById('status').dataset.outcome, { timeout: 60000 }, count);
}

/** @param {import('puppeteer-core').Page} page */
function lines(page) {
  return page.$$eval('#results li', (items) => items.map((li) => ({
    text: li.textContent,
    product: li.querySelector('a') ? li.querySelector('a').download : undefined,
    size: li.querySelector('.product-size') ? li.querySelector('.product-size').textContent : undefined,
    from: li.querySelector('.line-from') ? li.querySelector('.line-from').textContent : undefined,
  })));
}

// Drops files, made in the page from [name, bytes] pairs, on the page.
function drop(page, files) {
  return page.evaluate((given) => {
    const data = new DataTransfer();
    for (const [name, bytes] of given) data.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, files);
}

test('each line shows its product\'s size; the large view opens by the keyboard, pixel for pixel',
  { skip }, async () => {
    const { page, errors } = await openPage();
    await page.select('#size', '128');
    const wavy = Array.from(readFileSync(join(examples, 'wavy_plane_128x32.tga')));
    await drop(page, [['sphere_64x64.tga', sphere()], ['wavy_plane_128x32.tga', wavy]]);
    await waitForLines(page, 2);
    const bytes = await page.$$eval('#results li a', async (links) => Promise.all(links.map(async (a) => {
      a.dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
      return (await (await fetch(a.href)).arrayBuffer()).byteLength;
    })));
    // "TGA:128x128" makes a 65 x 17 map's product 256 x 64: the line says so.
    assert.deepEqual((await lines(page)).map((l) => l.size),
      [`128 × 128, ${Math.round(bytes[0] / 1024)} KB`, `256 × 64, ${Math.round(bytes[1] / 1024)} KB`]);

    // The second line's pictures, reached and opened by the keyboard.
    await page.focus('#results li:nth-child(2) button.pictures');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('large-view').open &&
      /256 × 64/.test(document.getElementById('large-product-caption').textContent));
    const shown = await page.evaluate(() => {
      const [map, product] = document.querySelectorAll('#large-view canvas');
      const frame = product.parentElement.getBoundingClientRect();
      return { map: [map.width, map.height], product: [product.width, product.height],
        rendering: getComputedStyle(product).imageRendering, frame: [frame.width, frame.height],
        caption: document.getElementById('large-map-caption').textContent };
    });
    assert.deepEqual(shown.map, [128, 32]);
    assert.deepEqual(shown.product, [256, 64]);
    assert.equal(shown.rendering, 'pixelated');
    assert.equal(shown.caption, 'The map: wavy_plane_128x32.tga, 128 × 32');
    assert.ok(Math.abs(shown.frame[0] / shown.frame[1] - 4) < 0.05, `${shown.frame}`);

    // The large product holds the product's own pixels: those of its line's
    // picture where that picture is the product at its size (the first line's).
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('large-view').open);
    assert.equal(await page.evaluate(() => document.activeElement.matches('#results li:nth-child(2) button.pictures')), true);
    await page.focus('#results li:nth-child(1) button.pictures');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /128 × 128/.test(document.getElementById('large-product-caption').textContent));
    const same = await page.evaluate(() => {
      const pixels = (canvas) => Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
      const small = document.querySelectorAll('#results li:nth-child(1) canvas.picture')[1];
      const large = document.querySelectorAll('#large-view canvas')[1];
      const a = pixels(small), b = pixels(large);
      return { size: [small.width, large.width], equal: a.length === b.length && a.every((v, i) => v === b[i]),
        transparent: b.some((v, i) => i % 4 === 3 && v < 255) };
    });
    assert.deepEqual(same, { size: [128, 128], equal: true, transparent: true });

    // Zoom doubles each pixel's side; the marks sit on the engine's vertex pixels.
    const width = () => page.$eval('#large-product .large-frame', (f) => f.getBoundingClientRect().width);
    const before = await width();
    await page.click('#large-zoom-in');
    assert.ok(Math.abs(await width() - 2 * before) < 1);
    await page.keyboard.press('-');
    assert.ok(Math.abs(await width() - before) < 1);
    await page.click('#large-marks');
    const marks = await page.evaluate(() => Array.from(document.querySelectorAll('#large-view svg'), (svg) => ({
      shown: getComputedStyle(svg).display !== 'none',
      squares: (svg.querySelector('path').getAttribute('d').match(/M/g) || []).length,
      first: svg.querySelector('path').getAttribute('d').split('h')[0],
    })));
    // 33 x 33 vertices; the first at the top-left corner pixel, in both.
    assert.deepEqual(marks, [{ shown: true, squares: 33 * 33, first: 'M0 0' },
      { shown: true, squares: 33 * 33, first: 'M0 0' }]);
    assert.equal(await page.$eval('#large-status', (s) => s.textContent),
      '1089 vertex pixels marked in the map; 1089 vertex pixels marked in the product.');
    await page.click('#large-close');
    await page.waitForFunction(() => !document.getElementById('large-view').open);
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('lines of one name say their folders; a zip\'s macOS and hidden files are skipped, not failed',
  { skip }, async () => {
    const { page, errors } = await openPage();
    const zip = Array.from(zipSync({
      'maps/old/sphere.tga': new Uint8Array(sphere()),
      'maps/new/sphere.tga': new Uint8Array(sphere()),
      '__MACOSX/maps/old/._sphere.tga': appleDouble(),
      'maps/new/._sphere.tga': appleDouble(),
      'maps/.thumbs/sphere.tga': new Uint8Array(sphere()),
      'maps/readme.txt': new TextEncoder().encode('hi'),
    }));
    await drop(page, [['maps.zip', zip]]);
    await waitForLines(page, 2);
    const shown = await lines(page);
    assert.deepEqual(shown.map((l) => [l.product, l.from]), [
      ['sphere_Protected.tga', 'from maps.zip/maps/old'], ['sphere_Protected_001.tga', 'from maps.zip/maps/new']]);
    assert.match(await page.$eval('#status', (s) => s.textContent), new RegExp('^2 converted, 0 not converted\\. .*' +
      '1 file that is no sculpt-map picture was left out\\. 3 hidden or macOS resource files were skipped\\.$'));

    // Given by itself, the same file is read, and refused in plain words.
    await drop(page, [['._sphere.tga', Array.from(appleDouble())]]);
    await waitForLines(page, 3);
    assert.equal(await page.$eval('#results li:nth-child(3) .line-name', (n) => n.textContent),
      '._sphere.tga: not converted: not a TGA picture: it starts like a macOS resource file');
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('a map of a size no reader takes: the sizes said once, above the lines', { skip }, async () => {
  const { page, errors } = await openPage();
  // Two 8 x 8 TGAs: a size no reader takes.
  const tga = [0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 24, 0, ...new Array(8 * 8 * 3).fill(128)];
  await drop(page, [['small.tga', tga], ['tiny.tga', tga]]);
  await waitForLines(page, 2);
  const sizes = await page.evaluate(() => window.zorel.supportedSizes);
  assert.deepEqual(await page.$$eval('#results .line-name', (names) => names.map((n) => n.textContent)),
    ['small.tga', 'tiny.tga'].map((name) => name + ': not converted: 8x8 is not a supported sculpt-map ' +
      'size (the sizes are listed above)'));
  assert.equal(await page.$eval('#sizes-note', (n) => (n.hidden ? '' : n.textContent)),
    'Sculpt-map sizes ZOREL reads: ' + sizes + '.');
  await page.click('#clear');
  assert.equal(await page.$eval('#sizes-note', (n) => n.hidden), true);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('installed: the manifest\'s file handlers are valid, and the launch queue\'s files are converted',
  { skip }, async () => {
    const served = await startSite();
    // The launch queue as the system fills it when a picture is opened with the page.
    // (Chromium has its own, which a page opened by a test never fills.)
    const { page, errors } = await openPage(served.url + 'index.html', () => {
      Object.defineProperty(window, 'launchQueue', { configurable: true,
        value: { setConsumer: (consumer) => { window.launchConsumer = consumer; } } });
    });
    const client = await page.createCDPSession();
    const { errors: manifestErrors, data } = await client.send('Page.getAppManifest');
    assert.deepEqual(manifestErrors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.file_handlers.length, 1);
    const [handler] = manifest.file_handlers;
    assert.equal(new URL(handler.action, served.url).href, served.url + 'index.html');
    // The extensions the engine reads pictures by, each under its picture type.
    const extensions = Object.values(handler.accept).flat().map((ext) => ext.slice(1)).sort();
    assert.deepEqual(extensions, (await page.evaluate(() => [...window.zorel.pictureExtensions])).sort());
    assert.deepEqual(Object.keys(handler.accept).sort(), ['image/bmp', 'image/jpeg', 'image/png', 'image/x-tga']);

    // Two files opened with the page, one of them gone before it was read.
    const file = join(examples, 'sphere_64x64.tga');
    await page.evaluate((bytes) => window.launchConsumer({ files: [
      { kind: 'file', name: 'sphere_64x64.tga', getFile: async () => new File([new Uint8Array(bytes)], 'sphere_64x64.tga') },
      { kind: 'file', name: 'gone.tga', getFile: async () => { throw new DOMException('A requested file could not be found', 'NotFoundError'); } },
    ] }), sphere());
    await waitForLines(page, 1);
    const product = await page.$eval('#results li a', async (a) => {
      a.dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
      return Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer()));
    });
    const cli = findCli();
    if (cli) {
      const { outcome } = runCli(cli, [file], { size: '64', method: 'alpha' });
      assert.ok(Buffer.from(product).equals(outcome.get(file).bytes), 'the products differ');
    }
    assert.match(await page.$eval('#status', (s) => s.textContent), /Not opened: gone\.tga: A requested file could not be found\.$/);
    assert.deepEqual(errors, []);
    await page.browserContext().close();
    await served.close();
  });
