// Takes the README's picture of the page: out/web opened from file:// in
// headless Chromium, the bundled examples and one file that is no picture
// converted with "TGA:128x128" and "Mesh transparent".
//   node web/tools/screenshot.mjs OUT.png [light|dark]
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../tests/chromium.mjs';
import { projectRoot } from '../tests/core-module.mjs';

const [out, scheme = 'light'] = process.argv.slice(2);
const { browser, close } = await launchChromium();
const page = await browser.newPage();
await page.setViewport({ width: 1000, height: 620 });
await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
await page.goto('file://' + join(projectRoot, 'out', 'web', 'index.html'));
await page.evaluate(() => localStorage.clear());
await page.reload();
await page.waitForFunction(() => document.body.classList.contains('ready'));
await page.select('#size', '128');
await page.select('#method', 'mesh');
const bad = join(mkdtempSync(join(tmpdir(), 'zorel-shot-')), 'notes.png');
writeFileSync(bad, 'not a picture\n');
const maps = ['sphere_64x64.tga', 'torus_128x128.png', 'wavy_plane_128x32.tga']
  .map((f) => join(projectRoot, 'examples', f));
await (await page.$('#maps')).uploadFile(...maps, bad);
await page.waitForFunction(() => document.querySelectorAll('#results li').length === 4 &&
  !document.getElementById('download-all').disabled);
await new Promise((resolve) => setTimeout(resolve, 300));
await page.screenshot({ path: out });
await close();
