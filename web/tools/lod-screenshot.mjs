// Takes the README's pictures of the page's 3-D preview: the bundled sphere
// converted with "TGA:64x64" and "Mesh transparent", with or without "Keep
// the shape for every reader", shown at LOD 1 with sphere stitching.
//   node web/tools/lod-screenshot.mjs OUT.png [designed|keep-lod] [light|dark]
import { join } from 'node:path';
import { launchChromium } from '../tests/chromium.mjs';
import { projectRoot } from '../tests/core-module.mjs';

const [out, mode = 'designed', scheme = 'light'] = process.argv.slice(2);
const { browser, close } = await launchChromium();
const page = await browser.newPage();
await page.setViewport({ width: 760, height: 720 });
await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
await page.goto('file://' + join(projectRoot, 'out', 'web', 'index.html'));
await page.evaluate((keepLod) => localStorage.setItem('ZOREL Setup',
  JSON.stringify({ size: '64', method: 'mesh', keepLod })), mode === 'keep-lod');
await page.reload();
await page.waitForFunction(() => document.body.classList.contains('ready'));
await (await page.$('#maps')).uploadFile(join(projectRoot, 'examples', 'sphere_64x64.tga'));
await page.waitForSelector('#results .lod-check button');
await page.click('#results .lod-check button');
await page.waitForFunction(() => document.getElementById('lod-preview').open);
await new Promise((resolve) => setTimeout(resolve, 300));
await (await page.$('#lod-preview')).screenshot({ path: out });
await close();
