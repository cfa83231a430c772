// A batch of hundreds of lines in headless Chromium, opened from file://: the
// page scrolls as one with the batch's bar in reach, every line's number
// whole and its own whatever the filter hides, the setup before the lines
// on a phone and beside them on a wide screen, the 3-D preview's Close on
// the screen, and "Clear" asking
// before it throws products away.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { projectRoot } from '../core-module.mjs';
import { chromiumPath, launchChromium } from '../chromium.mjs';

const pageFile = join(projectRoot, 'out', 'web', 'index.html');
const skip = !existsSync(pageFile) ? 'out/web is not built (scripts/build-web.sh)'
  : !existsSync(chromiumPath) ? 'no Chromium' : false;

let chromium;
let work;

before(async () => {
  if (skip) return;
  work = mkdtempSync(join(tmpdir(), 'zorel-lines-'));
  chromium = await launchChromium();
});

after(async () => {
  if (chromium) await chromium.close();
});

// `count` files: copies of a bundled map, and a file that is no picture at
// each place of `bad` (from 0).
function batchFiles(count, bad) {
  const folder = join(work, 'maps');
  mkdirSync(folder, { recursive: true });
  return Array.from({ length: count }, (_, i) => {
    const path = join(folder, bad.includes(i) ? `notes_${i}.png` : `sphere_${i}.tga`);
    if (bad.includes(i)) writeFileSync(path, 'not a picture\n');
    else copyFileSync(join(projectRoot, 'examples', 'sphere_64x64.tga'), path);
    return path;
  });
}

// What the layout looks like at the present size, scrolled to the end.
function measure(page) {
  return page.evaluate(async () => {
    const rect = (element) => element.getBoundingClientRect();
    // Boxes that scroll inside the page: content taller than an overflow box.
    const inner = [...document.querySelectorAll('body *')].filter((element) => {
      const { overflowY } = getComputedStyle(element);
      return (overflowY === 'auto' || overflowY === 'scroll') &&
        element.scrollHeight > element.clientHeight + 1;
    }).map((element) => element.id || element.className);
    const batch = rect(document.querySelector('main > .batch'));
    // Each number in its column, whole: the text as wide as its box and
    // within the panel, left of its line.
    const cut = [];
    const items = [...document.querySelectorAll('#results > li')];
    items.forEach((li, i) => {
      const number = li.querySelector('.line-number');
      const box = rect(number);
      const text = number.textContent;
      const range = document.createRange();
      range.selectNodeContents(number);
      const ink = range.getBoundingClientRect();
      if (text !== `${i + 1}.` || ink.left < batch.left || ink.left < box.left - 0.5 ||
        ink.right > rect(li.querySelector('.line-head')).left + 0.5) {
        cut.push(`${i + 1}: "${text}" ${ink.left}-${ink.right} in ${box.left}-${box.right}`);
      }
    });
    window.scrollTo(0, document.scrollingElement.scrollHeight);
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const bar = rect(document.getElementById('batch-bar'));
    const clear = rect(document.getElementById('clear'));
    const status = rect(document.getElementById('status'));
    const setup = rect(document.querySelector('main > .setup'));
    const seen = {
      inner,
      cut,
      lines: items.length,
      pageHeight: document.scrollingElement.scrollHeight,
      barTop: bar.top,
      inReach: [clear, status].every((r) => r.top >= 0 && r.bottom <= innerHeight),
      setupFirst: setup.top < batch.top || setup.left < batch.left,
      // Side by side the setup stays beside the lines.
      setupInView: setup.top >= 0 && setup.bottom <= innerHeight,
    };
    window.scrollTo(0, 0);
    return seen;
  });
}

test('300 lines at 375 and 1280 px: one scrolling page, the bar in reach, every number whole and its own',
  { skip }, async () => {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const dialogs = [];
    await page.goto('file://' + pageFile + '?workers=2');
    await page.bringToFront();
    await page.waitForFunction(() => document.body.classList.contains('ready'), { timeout: 60000 });
    const files = batchFiles(300, [149, 299]);
    await (await page.$('#maps')).uploadFile(...files);
    await page.waitForFunction((n) => document.querySelectorAll('#results li').length === n &&
      document.getElementById('status').dataset.outcome, { timeout: 240000 }, files.length);

    for (const [width, height] of [[375, 667], [1280, 800]]) {
      await page.setViewport({ width, height });
      const seen = await measure(page);
      const at = `${width} px`;
      assert.deepEqual(seen.inner, [], `${at}: boxes scrolling inside the page`);
      assert.deepEqual(seen.cut, [], `${at}: numbers cut or not their lines'`);
      assert.equal(seen.lines, 300);
      assert.ok(seen.pageHeight > 300 * 20, `${at}: the page is ${seen.pageHeight} px high`);
      assert.ok(Math.abs(seen.barTop) <= 1, `${at}: the bar at ${seen.barTop} scrolled to the end`);
      assert.equal(seen.inReach, true, `${at}: Clear and the status in reach at the end`);
      assert.equal(seen.setupFirst, true, `${at}: the setup after the lines`);
      if (width > 900) assert.equal(seen.setupInView, true, `${at}: the setup scrolled away`);
    }

    // The filter keeps each line's own number; with nothing to show it says why.
    const visible = () => page.$$eval('#results > li', (items) => items
      .filter((li) => getComputedStyle(li).display !== 'none')
      .map((li) => li.querySelector('.line-number').textContent + ' ' + li.querySelector('.line-name').textContent));
    await page.click('#only-failed');
    const failed = await visible();
    assert.equal(failed.length, 2);
    assert.match(failed[0], /^150\. notes_149\.png: not converted: /);
    assert.match(failed[1], /^300\. notes_299\.png: not converted: /);
    assert.equal(await page.$eval('#filter-empty', (p) => p.hidden), true);
    // The failed lines go at once; the rest are numbered again.
    assert.equal(await page.$eval('#retry-failed', (b) => b.hidden), true);
    await page.click('#remove-failed');
    assert.deepEqual(await visible(), []);
    assert.equal(await page.$eval('#filter-empty', (p) => (p.hidden ? null : p.textContent)),
      'All 298 files listed were converted: there is no file not converted to show.');
    assert.equal(await page.$eval('#remove-failed', (b) => b.hidden), true);
    await page.click('#only-failed');
    const all = await visible();
    assert.equal(all.length, 298);
    assert.match(all[149], /^150\. sphere_150\.tga → /);
    assert.match(all[297], /^298\. sphere_298\.tga → /);
    assert.match(await page.$eval('#status', (s) => s.textContent), /^298 converted, 0 not converted\./);

    // On a phone the 3-D preview's Close is on the screen.
    await page.setViewport({ width: 375, height: 667 });
    await page.click('#results li .lod-check button');
    await page.waitForFunction(() => document.getElementById('lod-preview').open);
    const close = await page.$eval('#lod-close', (b) => {
      const r = b.getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, height: innerHeight };
    });
    assert.ok(close.top >= 0 && close.bottom <= close.height, JSON.stringify(close));
    await page.keyboard.press('Escape');

    // "Clear" with products neither downloaded nor saved asks first; no
    // clears nothing.
    page.on('dialog', async (dialog) => {
      dialogs.push([dialog.type(), dialog.message()]);
      if (dialogs.length === 1) await dialog.dismiss();
      else await dialog.accept();
    });
    await page.click('#clear');
    assert.deepEqual(dialogs, [['confirm',
      '298 products are neither downloaded nor saved. Clear the list all the same?']]);
    assert.equal(await page.$$eval('#results li', (items) => items.length), 298);
    await page.click('#clear');
    assert.equal(dialogs.length, 2);
    assert.equal(await page.$$eval('#results li', (items) => items.length), 0);
    assert.equal(await page.$eval('#status', (s) => s.textContent), 'Ready.');

    // Once every product is given, "Clear" asks nothing.
    await (await page.$('#maps')).uploadFile(files[0]);
    await page.waitForFunction(() => document.querySelectorAll('#results li').length === 1 &&
      document.getElementById('status').dataset.outcome, { timeout: 60000 });
    // Its link clicked, the download itself left out.
    await page.evaluate(() => {
      addEventListener('click', (event) => event.preventDefault(), { capture: true, once: true });
      document.querySelector('#results a[download]').click();
    });
    await page.click('#clear');
    assert.equal(dialogs.length, 2);
    assert.equal(await page.$$eval('#results li', (items) => items.length), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
