// Takes the README's pictures of the page's 3-D preview: the bundled sphere
// converted with "TGA:64x64" and "Mesh transparent", as designed or with the
// options the engine's remedy sets ("Keep the shape for every reader"),
// shown at LOD 1 with sphere stitching.
//   node web/tools/lod-screenshot.mjs OUT.png [designed|remedied] [light|dark]
import { join } from 'node:path';
import { launchChromium } from '../tests/chromium.mjs';
import { projectRoot } from '../tests/core-module.mjs';

const [out, mode = 'designed', scheme = 'light'] = process.argv.slice(2);
const { browser, close } = await launchChromium();
const page = await browser.newPage();
await page.setViewport({ width: 760, height: 720 });
await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
await page.goto('file://' + join(projectRoot, 'out', 'web', 'index.html'));
const ready = () => document.body.classList.contains('ready');
const remember = (options) => localStorage.setItem('ZOREL Setup', JSON.stringify(options));
const designed = { size: '64', method: 'mesh' };
await page.evaluate(remember, designed);
await page.reload();
await page.waitForFunction(ready);
if (mode === 'remedied') {
  await page.evaluate((options) => localStorage.setItem('ZOREL Setup', JSON.stringify(
    Object.assign(options, window.zorel.remedies[0].options))), designed);
  await page.reload();
  await page.waitForFunction(ready);
}
await (await page.$('#maps')).uploadFile(join(projectRoot, 'examples', 'sphere_64x64.tga'));
await page.waitForSelector('#results .lod-check button');
await page.click('#results .lod-check button');
await page.waitForFunction(() => document.getElementById('lod-preview').open);
await new Promise((resolve) => setTimeout(resolve, 300));
await (await page.$('#lod-preview')).screenshot({ path: out });
await close();
