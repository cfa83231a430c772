// Takes the README's pictures of the large view: the bundled wavy plane
// converted with "TGA:128x128" and "Mesh transparent", its map and product
// side by side, zoomed twice, with the vertex pixels marked.
//   node web/tools/large-view-screenshot.mjs OUT.png [light|dark] [WIDTH]
import { join } from 'node:path';
import { launchChromium } from '../tests/chromium.mjs';
import { projectRoot } from '../tests/core-module.mjs';

const [out, scheme = 'light', width = '1280'] = process.argv.slice(2);
const { browser, close } = await launchChromium();
const page = await browser.newPage();
await page.setViewport({ width: Number(width), height: Number(width) > 760 ? 900 : 800 });
await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
await page.goto('file://' + join(projectRoot, 'out', 'web', 'index.html'));
await page.evaluate(() => localStorage.setItem('ZOREL Setup', JSON.stringify({ size: '128', method: 'mesh' })));
await page.reload();
await page.waitForFunction(() => document.body.classList.contains('ready'));
await (await page.$('#maps')).uploadFile(join(projectRoot, 'examples', 'wavy_plane_128x32.tga'));
await page.waitForSelector('#results button.pictures');
await page.focus('#results button.pictures');
await page.keyboard.press('Enter');
await page.waitForFunction(() => /×/.test(document.getElementById('large-product-caption').textContent));
await page.click('#large-zoom-in');
await page.click('#large-marks');
await new Promise((resolve) => setTimeout(resolve, 300));
await page.screenshot({ path: out });
await close();
