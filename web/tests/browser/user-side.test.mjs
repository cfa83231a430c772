// The page served from a loopback web server in headless Chromium: installed
// and then used offline, saving into a folder (an origin-private folder
// stands for the one the user picks), and what each line of the results
// offers, by the keyboard: its choices, remove, the filter, the
// warning before leaving, a dropped zip or folder and a pasted picture.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { after, before, test } from 'node:test';
import { zipSync } from 'fflate';
import { findCli, projectRoot } from '../core-module.mjs';
import { chromiumPath, launchChromium } from '../chromium.mjs';
import { startCountingProxy } from './counting-proxy.mjs';

const site = join(projectRoot, 'out', 'web');
const skip = !existsSync(join(site, 'index.html')) ? 'out/web is not built (scripts/build-web.sh)'
  : !existsSync(chromiumPath) ? 'no Chromium' : false;
const examples = join(projectRoot, 'examples');

let chromium;
let proxy;
let work;

before(async () => {
  if (skip) return;
  work = mkdtempSync(join(tmpdir(), 'zorel-user-'));
  proxy = await startCountingProxy();
  chromium = await launchChromium();
});

after(async () => {
  if (chromium) await chromium.close();
  if (proxy) await proxy.close();
});

// out/web on a loopback address, as any static host would serve it.
function startSite() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
    '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.txt': 'text/plain' };
  const served = [];
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(site, path.endsWith('/') ? path + 'index.html' : path);
    served.push(path);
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
    served,
    close: () => new Promise((done) => { server.close(done); server.closeAllConnections(); }),
  })));
}

// A page of `url` in a fresh context whose requests beyond the loopback
// address go to the counting proxy; `init` runs before the page's scripts.
async function openPage(url, init) {
  const context = await chromium.browser.createBrowserContext({ proxyServer: `127.0.0.1:${proxy.port}` });
  const page = await context.newPage();
  if (init) await page.evaluateOnNewDocument(init);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await page.bringToFront();
  await ready(page);
  return { page, errors };
}

function ready(page) {
  return page.waitForFunction(() => document.body.classList.contains('ready'), { timeout: 30000 });
}

function waitForLines(page, count) {
  return page.waitForFunction((n) => document.querySelectorAll('#results li').length === n &&
    document.getElementById('status').dataset.outcome, { timeout: 60000 }, count);
}

function lines(page) {
  return page.$$eval('#results li', (items) => items.map((li) => ({
    text: li.textContent, product: li.querySelector('a') ? li.querySelector('a').download : undefined,
    hidden: getComputedStyle(li).display === 'none',
  })));
}

// Products of zorel-cli written into `out`, which may hold files already;
// `options` as the CLI takes them.
function cliProducts(cli, files, out, options = ['--size', '64', '--method', 'alpha']) {
  const env = { ...process.env, HOME: work, XDG_CONFIG_HOME: join(work, '.config') };
  const run = spawnSync(cli, [...options, '--out', out, '--no-sync', '--jobs', '1',
    '--', ...files], { encoding: 'utf8', env });
  assert.ok(run.status === 0, run.stderr);
  return readdirSync(out).sort();
}

// The files of the origin's private folder (the one the picker gives), by name.
function folderFiles(page) {
  return page.evaluate(async () => {
    const files = {};
    for await (const [name, handle] of (await navigator.storage.getDirectory()).entries()) {
      files[name] = Array.from(new Uint8Array(await (await handle.getFile()).arrayBuffer()));
    }
    return files;
  });
}

// What became of the first `count` lines' products in the folder, once
// every one is saved: {outcome, name} as each line holds it.
async function savedLines(page, count) {
  await page.waitForFunction((n) => {
    const saved = [...document.querySelectorAll('#results .saved')];
    return saved.length === n && saved.every((s) => s.dataset.outcome);
  }, { timeout: 60000 }, count);
  return page.$$eval('#results .saved', (all) => all.map((s) => ({ outcome: s.dataset.outcome,
    name: s.dataset.name })));
}

test('served over http, the page installs, and converts offline once the server is gone',
  { skip }, async () => {
    const server = await startSite();
    const { page, errors } = await openPage(server.url + 'index.html');
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.icons.length >= 2);
    // The service worker has taken the page over and kept its files.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    const kept = await page.evaluate(async () => {
      const names = [];
      for (const key of await caches.keys()) {
        for (const request of await (await caches.open(key)).keys()) names.push(new URL(request.url).pathname);
      }
      return names;
    });
    for (const name of ['/index.html', '/zorel.css', '/js/zorel-page.js', '/js/worker-sources-core.js',
      '/manifest.webmanifest']) {
      assert.ok(kept.includes(name), name + ' is not kept: ' + kept.join(' '));
    }
    // Under the service worker, a request to another origin is refused
    // before it leaves.
    assert.equal(await page.evaluate(() => fetch('http://example.com/x').then(() => 'fetched',
      (error) => error.name)), 'TypeError');
    await server.close();

    await page.reload();
    await ready(page);
    const input = await page.$('#maps');
    await input.uploadFile(join(examples, 'sphere_64x64.tga'));
    await waitForLines(page, 1);
    assert.deepEqual((await lines(page)).map((l) => l.product), ['sphere_64x64_Protected.tga']);
    assert.deepEqual(errors, []);
    assert.deepEqual(proxy.seen(), [], 'requests went out through the network');
    await page.browserContext().close();
  });

test('from file:// the page names no manifest and keeps no service worker', { skip }, async () => {
  const { page } = await openPage('file://' + join(site, 'index.html'));
  assert.equal(await page.$('link[rel="manifest"]'), null);
  assert.equal(await page.$eval('#offline-note', (n) => n.hidden), true);
  await page.browserContext().close();
});

test('products saved into the folder picked, numbered as zorel-cli numbers them, replacing none',
  { skip }, async (t) => {
    const server = await startSite();
    // The picker gives the origin's private folder, holding a product already.
    const { page, errors } = await openPage(server.url + 'index.html', () => {
      window.showDirectoryPicker = () => navigator.storage.getDirectory();
    });
    const taken = 'sphere_64x64_Protected.tga';
    await page.evaluate(async (name) => {
      const folder = await navigator.storage.getDirectory();
      const writable = await (await folder.getFileHandle(name, { create: true })).createWritable();
      await writable.write('not to be replaced');
      await writable.close();
    }, taken);
    assert.equal(await page.$eval('#folder-group', (g) => g.hidden), false);
    await page.focus('#folder-pick');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /^Into "/.test(document.getElementById('folder-name').textContent));

    const maps = [join(work, 'a', 'sphere_64x64.tga'), join(work, 'b', 'sphere_64x64.tga'),
      join(examples, 'torus_128x128.png')];
    for (const map of maps.slice(0, 2)) {
      mkdirSync(join(map, '..'), { recursive: true });
      copyFileSync(join(examples, 'sphere_64x64.tga'), map);
    }
    const input = await page.$('#maps');
    await input.uploadFile(...maps);
    await waitForLines(page, 3);
    await page.waitForFunction(() => document.querySelectorAll('#results .saved').length === 3 &&
      ![...document.querySelectorAll('#results .saved')].some((s) => /^Saving/.test(s.textContent)));
    const said = await page.$$eval('#results .saved', (all) => all.map((s) => s.textContent));
    assert.deepEqual(said, [
      `Saved into "" as sphere_64x64_Protected_001.tga (${taken} was taken there)`,
      // The same map again holds the same product: up to date, as zorel-cli finds it.
      '"" holds it as sphere_64x64_Protected_001.tga: up to date',
      'Saved into "" as torus_128x128_Protected.tga',
    ]);
    const folder = await folderFiles(page);
    assert.equal(Buffer.from(folder[taken]).toString(), 'not to be replaced');
    const cli = findCli();
    if (!cli) t.diagnostic('no zorel-cli built: names and bytes not compared with its own');
    if (cli) {
      const out = mkdtempSync(join(work, 'cli-'));
      writeFileSync(join(out, taken), 'not to be replaced');
      assert.deepEqual(Object.keys(folder).sort(), cliProducts(cli, maps, out));
      for (const name of Object.keys(folder)) {
        assert.ok(Buffer.from(folder[name]).equals(readFileSync(join(out, name))), name);
      }
    }
    // Saved products are no reason to warn before leaving; the folder is
    // remembered. The same map again is up to date there, nothing written;
    // a changed map of that name is numbered past.
    await page.reload();
    await ready(page);
    await page.waitForFunction(() => document.getElementById('folder-name').textContent === 'Into ""');
    const changed = join(work, 'c', 'torus_128x128.tga');
    mkdirSync(join(changed, '..'), { recursive: true });
    copyFileSync(maps[0], changed);
    await (await page.$('#maps')).uploadFile(maps[2]);
    await waitForLines(page, 1);
    assert.deepEqual(await savedLines(page, 1), [{ outcome: 'up-to-date', name: 'torus_128x128_Protected.tga' }]);
    assert.equal(await page.$eval('#results .saved', (s) => s.textContent),
      '"" holds it as torus_128x128_Protected.tga: up to date');
    await page.click('#clear');
    await (await page.$('#maps')).uploadFile(changed);
    await waitForLines(page, 1);
    assert.deepEqual(await savedLines(page, 1), [{ outcome: 'written', name: 'torus_128x128_Protected_001.tga' }]);
    assert.deepEqual(Object.keys(await folderFiles(page)).sort(),
      [...Object.keys(folder), 'torus_128x128_Protected_001.tga'].sort());
    // "Downloads" by the keyboard: products are links only again, after a reload too.
    await page.focus('#folder-downloads');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#folder-name', (n) => n.textContent), 'Downloads');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'folder-pick');
    await page.evaluate(() => document.querySelector('#results a').click());
    await page.reload();
    await ready(page);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await page.$eval('#folder-name', (n) => n.textContent), 'Downloads');
    assert.deepEqual(errors, []);
    await page.browserContext().close();
    await server.close();
  });

test('in the folder the remedy replaces the products it mends, never a file it did not write; ' +
  'a second save adds nothing, and products given are left alone', { skip }, async (t) => {
  const server = await startSite();
  const { page, errors } = await openPage(server.url + 'index.html', () => {
    window.showDirectoryPicker = () => navigator.storage.getDirectory();
  });
  // A file of the user's under the first product's name.
  const users = 'sphere_64x64_Protected.tga';
  await page.evaluate(async (name) => {
    const folder = await navigator.storage.getDirectory();
    const writable = await (await folder.getFileHandle(name, { create: true })).createWritable();
    await writable.write('the user\'s own');
    await writable.close();
  }, users);
  await page.click('#folder-pick');
  await page.waitForFunction(() => /^Into "/.test(document.getElementById('folder-name').textContent));
  await page.select('#size', '64');
  await page.select('#method', 'mesh');
  const maps = [join(examples, 'sphere_64x64.tga'), join(examples, 'torus_128x128.png'),
    join(examples, 'wavy_plane_128x32.tga')];
  await (await page.$('#maps')).uploadFile(...maps);
  await waitForLines(page, 3);
  assert.deepEqual(await savedLines(page, 3), [
    { outcome: 'written', name: 'sphere_64x64_Protected_001.tga' },
    { outcome: 'written', name: 'torus_128x128_Protected.tga' },
    { outcome: 'written', name: 'wavy_plane_128x32_Protected.tga' }]);
  // One product changed in the folder since the page wrote it: no longer the page's to replace.
  await page.evaluate(async () => {
    const folder = await navigator.storage.getDirectory();
    const writable = await (await folder.getFileHandle('wavy_plane_128x32_Protected.tga')).createWritable();
    await writable.write('changed by the user');
    await writable.close();
  });

  await page.waitForFunction(() => !document.getElementById('remedy-button').hidden &&
    !document.getElementById('remedy-button').disabled);
  await page.click('#remedy-button');
  await page.waitForFunction(() => document.getElementById('remedy-button').hidden);
  await waitForLines(page, 3);
  assert.deepEqual(await savedLines(page, 3), [
    { outcome: 'replaced', name: 'sphere_64x64_Protected_001.tga' },
    { outcome: 'replaced', name: 'torus_128x128_Protected.tga' },
    { outcome: 'written', name: 'wavy_plane_128x32_Protected_001.tga' }]);
  const said = await page.$$eval('#results .saved', (all) => all.map((s) => s.textContent));
  assert.equal(said[0], 'Saved into "": replaced sphere_64x64_Protected_001.tga with the mended product');
  assert.match(said[2], /; wavy_plane_128x32_Protected\.tga there is not as this page wrote it, and is kept$/);
  // The lines hold the mended products, under the names the batch gave, fine for every reader.
  assert.deepEqual(await page.evaluate(() => window.zorelTestHooks.Batch.current.results.lines
    .map((line) => [line.product.name, line.preview.verdict.kind])),
  [['sphere_64x64_Protected.tga', 'fine'], ['torus_128x128_Protected.tga', 'fine'],
    ['wavy_plane_128x32_Protected.tga', 'fine']]);
  const folder = await folderFiles(page);
  assert.deepEqual(Object.keys(folder).sort(), ['sphere_64x64_Protected.tga', 'sphere_64x64_Protected_001.tga',
    'torus_128x128_Protected.tga', 'wavy_plane_128x32_Protected.tga', 'wavy_plane_128x32_Protected_001.tga']);
  assert.equal(Buffer.from(folder[users]).toString(), 'the user\'s own');
  assert.equal(Buffer.from(folder['wavy_plane_128x32_Protected.tga']).toString(), 'changed by the user');
  const cli = findCli();
  if (!cli) t.diagnostic('no zorel-cli built: products not compared with its own');
  if (cli) {
    // zorel-cli keeping the shape, into a folder holding the user's file.
    const out = mkdtempSync(join(work, 'cli-mended-'));
    writeFileSync(join(out, users), 'the user\'s own');
    cliProducts(cli, maps, out, ['--size', '64', '--method', 'mesh', '--keep-shape']);
    const mended = { 'sphere_64x64_Protected_001.tga': 'sphere_64x64_Protected_001.tga',
      'torus_128x128_Protected.tga': 'torus_128x128_Protected.tga',
      'wavy_plane_128x32_Protected_001.tga': 'wavy_plane_128x32_Protected.tga' };
    for (const [name, cliName] of Object.entries(mended)) {
      assert.ok(Buffer.from(folder[name]).equals(readFileSync(join(out, cliName))), name);
    }
  }

  // The same batch saved again writes nothing: every product is up to date.
  await page.click('#clear');
  await (await page.$('#maps')).uploadFile(...maps);
  await waitForLines(page, 3);
  assert.deepEqual(await savedLines(page, 3), [
    { outcome: 'up-to-date', name: 'sphere_64x64_Protected_001.tga' },
    { outcome: 'up-to-date', name: 'torus_128x128_Protected.tga' },
    { outcome: 'up-to-date', name: 'wavy_plane_128x32_Protected_001.tga' }]);
  assert.deepEqual(await folderFiles(page), folder);

  // A product of ours given as a map is left alone and counted, nothing written.
  const product = join(mkdtempSync(join(work, 'given-')), 'torus_128x128_Protected.tga');
  writeFileSync(product, Buffer.from(folder['torus_128x128_Protected.tga']));
  await page.click('#clear');
  await (await page.$('#maps')).uploadFile(product, maps[0]);
  await waitForLines(page, 2);
  const left = await page.$$eval('#results li', (items) => items.map((li) => [li.className, li.textContent]));
  assert.deepEqual(left[0], ['left-alone',
    'torus_128x128_Protected.tga: already a ZOREL product; not protected againRemove1.']);
  assert.match(await page.$eval('#status', (s) => s.textContent), /^1 converted, 0 not converted, 1 left alone\./);
  assert.deepEqual(await folderFiles(page), folder);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
  await server.close();
});

test('each line by the keyboard: its choices, remove, no retry for what a file holds, the filter, and a warning before leaving',
  { skip }, async () => {
    const { page, errors } = await openPage('file://' + join(site, 'index.html'));
    await page.select('#size', '128');
    await page.select('#method', 'mesh');
    const bad = join(work, 'bad.png');
    writeFileSync(bad, 'no picture\n');
    const input = await page.$('#maps');
    await input.uploadFile(join(examples, 'sphere_64x64.tga'), bad, join(examples, 'torus_128x128.png'));
    await waitForLines(page, 3);
    let shown = await lines(page);
    assert.match(shown[0].text, /TGA:128x128, Mesh transparent, mask: Built-in/);
    assert.match(shown[1].text, /^bad\.png: not converted: /);
    // The map's and the product's pictures: the product's transparent where
    // the mask is merged as transparency, the checkerboard showing there.
    const pictures = await page.$$eval('#results li.converted', (items) => items.map((li) => {
      const [map, product] = li.querySelectorAll('canvas.picture');
      const alpha = (canvas) => {
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let clear = 0;
        for (let i = 3; i < data.length; i += 4) if (data[i] < 255) clear += 1;
        return clear;
      };
      return { size: [product.width, product.height], mapClear: alpha(map), productClear: alpha(product),
        board: getComputedStyle(product).backgroundImage.startsWith('repeating-conic-gradient') };
    }));
    assert.deepEqual(pictures.map((p) => p.size), [[128, 128], [128, 128]]);
    for (const picture of pictures) {
      assert.equal(picture.mapClear, 0);
      assert.ok(picture.productClear > 0 && picture.board, JSON.stringify(picture));
    }

    // Only the files not converted.
    await page.focus('#only-failed');
    await page.keyboard.press('Space');
    shown = await lines(page);
    assert.deepEqual(shown.map((l) => l.hidden), [true, false, true]);
    await page.keyboard.press('Space');

    // Leaving with products not yet downloaded or saved asks first.
    const asked = new Promise((resolve) => page.once('dialog', async (dialog) => {
      resolve(dialog.type());
      await dialog.dismiss();
    }));
    await page.keyboard.press('Tab'); // a key pressed: the page has had the user's attention
    page.evaluate(() => location.reload()).catch(() => {});
    assert.equal(await asked, 'beforeunload');

    // A file that is no picture converts no better when tried again: no
    // Retry, on its line or for the batch.
    assert.deepEqual(await page.$$eval('#results li:nth-child(2) button', (all) => all.map((b) => b.textContent)),
      ['Remove']);
    assert.equal(await page.$eval('#retry-failed', (b) => b.hidden), true);
    assert.match(await page.$eval('#status', (s) => s.textContent), /^2 converted, 1 not converted\./);

    // Remove the first line: the next takes the focus.
    await page.focus('#results li:nth-child(1) button[aria-label^="Remove"]');
    await page.keyboard.press('Enter');
    shown = await lines(page);
    assert.deepEqual(shown.map((l) => l.product), [undefined, 'torus_128x128_Protected.tga']);
    assert.equal(await page.evaluate(() => document.activeElement.closest('li') ===
      document.querySelector('#results li')), true);
    assert.match(await page.$eval('#status', (s) => s.textContent), /^1 converted, 1 not converted\./);
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  });

test('a dropped zip and folder, and a pasted picture, are converted', { skip }, async () => {
  const { page, errors } = await openPage('file://' + join(site, 'index.html'));
  const sphere = Array.from(readFileSync(join(examples, 'sphere_64x64.tga')));
  const torus = Array.from(readFileSync(join(examples, 'torus_128x128.png')));
  const zip = Array.from(zipSync({ 'maps/sphere.tga': new Uint8Array(sphere),
    'maps/more/torus.png': new Uint8Array(torus), 'maps/readme.txt': new TextEncoder().encode('hi') }));
  await page.evaluate((bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], 'maps.zip'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, zip);
  await waitForLines(page, 2);
  assert.deepEqual((await lines(page)).map((l) => l.product), ['sphere_Protected.tga', 'torus_Protected.tga']);
  assert.match(await page.$eval('#status', (s) => s.textContent),
    /^2 converted, 0 not converted\. Upload products .*\. 1 file that is no sculpt-map picture was left out\.$/);
  // A zip that does not open is said by name, with the zip worker's words.
  await page.evaluate((bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], 'broken.zip'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, Array.from(new TextEncoder().encode('not a zip at all')));
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('Not opened'));
  assert.match(await page.$eval('#status', (s) => s.textContent),
    /^2 converted, 0 not converted\. Upload products .*\. Not opened: broken\.zip: invalid zip data\.$/);
  assert.equal((await lines(page)).length, 2);

  // A folder as the browser gives it: entries read a part at a time.
  const expanded = await page.evaluate(async (a) => {
    const file = (name) => ({ isDirectory: false, name, file: (ok) => ok(new File([new Uint8Array(a)], name)) });
    const folder = (name, entries) => ({
      isDirectory: true, name,
      createReader: () => {
        const parts = [entries.slice(0, 1), entries.slice(1), []];
        return { readEntries: (ok) => ok(parts.shift()) };
      },
    });
    const given = [folder('maps', [file('one.tga'), folder('inner', [file('two.tga'), file('notes.txt')])])];
    const { files, leftOut, failed } = await window.zorelTestHooks.DroppedFiles.expand(given);
    return { names: files.map((f) => f.name), leftOut, failed };
  }, sphere);
  assert.deepEqual(expanded, { names: ['one.tga', 'two.tga'], leftOut: 1, failed: [] });

  // A picture pasted from the clipboard.
  await page.evaluate((b) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(b)], 'image.png', { type: 'image/png' }));
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, torus);
  await waitForLines(page, 3);
  assert.equal((await lines(page))[2].product, 'image_Protected.tga');
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('the layout: at 375 px the title holds its lines and Convert is on the first screen; at 1920 px the content is centred',
  { skip }, async () => {
    const { page } = await openPage('file://' + join(site, 'index.html'));
    const measure = () => page.evaluate(() => {
      const box = (selector) => document.querySelector(selector).getBoundingClientRect();
      const lineHeight = (selector) => parseFloat(getComputedStyle(document.querySelector(selector)).lineHeight);
      const sizeLabel = document.querySelector('label[for="size"]');
      return {
        titleLines: Math.round(box('.banner h1').height / lineHeight('.banner h1')),
        sizeLabelLines: Math.round(sizeLabel.getBoundingClientRect().height / lineHeight('label[for="size"]')),
        sizeLabel: sizeLabel.textContent,
        convertBottom: box('label[for="maps"]').bottom,
        content: [box('main > .setup').left, window.innerWidth - box('main > .convert').right],
        scrollsSideways: document.documentElement.scrollWidth > window.innerWidth,
      };
    });
    for (const [width, height] of [[375, 667], [768, 1024], [1280, 800], [1920, 1080]]) {
      await page.setViewport({ width, height });
      for (const scheme of ['light', 'dark']) {
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        const m = await measure();
        const at = `${width} px, ${scheme}`;
        assert.equal(m.titleLines, 1, at);
        assert.equal(m.sizeLabel, 'Basic format of saved File:');
        assert.equal(m.sizeLabelLines, 1, at);
        assert.ok(m.convertBottom < height, `${at}: Convert... at ${m.convertBottom}`);
        assert.equal(m.scrollsSideways, false, at);
        if (width === 1920) assert.ok(Math.abs(m.content[0] - m.content[1]) <= 2 && m.content[0] > 200, `${at}: ${m.content}`);
      }
    }
    await page.browserContext().close();
  });

test('a folder the browser asks for again is said, and products are links until it is picked',
  { skip }, async () => {
    const server = await startSite();
    const picker = () => { window.showDirectoryPicker = () => navigator.storage.getDirectory(); };
    const { page } = await openPage(server.url + 'index.html', picker);
    await page.click('#folder-pick');
    await page.waitForFunction(() => document.getElementById('folder-name').textContent === 'Into ""');
    const again = await page.browserContext().newPage();
    await again.evaluateOnNewDocument(() => {
      window.showDirectoryPicker = () => navigator.storage.getDirectory();
      FileSystemHandle.prototype.queryPermission = async () => 'prompt';
    });
    await again.goto(server.url + 'index.html');
    await ready(again);
    await again.waitForSelector('#folder-error:not([hidden])');
    assert.equal(await again.$eval('#folder-error', (e) => e.textContent), 'Products were saved into "" ' +
      'last time; the browser asks again: "Save into a folder..." picks it.');
    assert.equal(await again.$eval('#folder-name', (n) => n.textContent), 'Downloads');
    await page.browserContext().close();
    await server.close();
  });

test('the 3-D preview zooms with a pinch of two fingers', { skip }, async () => {
  const { page, errors } = await openPage('file://' + join(site, 'index.html'));
  await (await page.$('#maps')).uploadFile(join(examples, 'sphere_64x64.tga'));
  await waitForLines(page, 1);
  await page.click('#results .lod-check button');
  await page.waitForFunction(() => document.getElementById('lod-preview').open);
  const lit = (id) => page.$eval('#' + id, (canvas) => {
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i + 2] > 60 && data[i + 2] > data[i] + 12) count += 1;
    return count;
  });
  const before = [await lit('lod-product'), await lit('lod-source')];
  const box = await (await page.$('#lod-product')).boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  const session = await page.createCDPSession();
  const touch = (type, spread) => session.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: x - spread, y, id: 1 }, { x: x + spread, y, id: 2 }],
  });
  await touch('touchStart', 20);
  for (const spread of [40, 60, 80, 100]) await touch('touchMove', spread);
  await touch('touchEnd', 0);
  // Both panes, the one pinched and the other with it.
  const after = [await lit('lod-product'), await lit('lod-source')];
  for (const n of [0, 1]) {
    assert.ok(after[n] > before[n] * 1.5, `${before[n]} pixels of surface before the pinch, ${after[n]} after`);
  }
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});
