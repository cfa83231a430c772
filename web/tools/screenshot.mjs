// Takes the README's picture of the page: out/web opened from file:// in
// headless Chromium, one batch with bad and fine verdicts: two bundled
// examples and one file that is no picture converted with "TGA:128x128" and
// "Mesh transparent", then the third example with "Alpha blend"; the first
// product's readers' lines open. At 760 px wide or less the whole page.
//   node web/tools/screenshot.mjs OUT.png [light|dark] [WIDTH] [PAGE]
// PAGE another built index.html than out/web's, to compare two builds.
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../tests/chromium.mjs';
import { projectRoot } from '../tests/core-module.mjs';

const [out, scheme = 'light', width = '1000',
  pageFile = join(projectRoot, 'out', 'web', 'index.html')] = process.argv.slice(2);
const { browser, close } = await launchChromium();
const page = await browser.newPage();
await page.setViewport({ width: Number(width), height: Number(width) > 760 ? 900 : 800 });
await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
await page.goto('file://' + pageFile);
await page.evaluate(() => localStorage.clear());
await page.reload();
await page.waitForFunction(() => document.body.classList.contains('ready'));
await page.select('#size', '128');
await page.select('#method', 'mesh');
const bad = join(mkdtempSync(join(tmpdir(), 'zorel-shot-')), 'notes.png');
writeFileSync(bad, 'not a picture\n');
const maps = ['sphere_64x64.tga', 'torus_128x128.png', 'wavy_plane_128x32.tga']
  .map((f) => join(projectRoot, 'examples', f));
const idle = (count) => page.waitForFunction((n) => document.querySelectorAll('#results li').length === n &&
  !document.getElementById('download-all').disabled, {}, count);
const input = await page.$('#maps');
await input.uploadFile(maps[0], maps[1], bad);
await idle(3);
await page.select('#method', 'alpha');
await input.uploadFile(maps[2]);
await idle(4);
await page.$eval('#results details', (details) => { details.open = true; });
await new Promise((resolve) => setTimeout(resolve, 300));
await page.screenshot({ path: out, fullPage: Number(width) <= 760 });
await close();
