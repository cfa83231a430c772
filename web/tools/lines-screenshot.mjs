// Takes the README's pictures of a batch of 300 lines: out/web opened from
// file:// in headless Chromium, 300 files given at once (the bundled
// examples over and over, and a file that is no picture every 50th),
// "Only files not converted" left off, the page scrolled to line 120 so that
// the batch's bar shows where it stays while the lines scroll by.
//   node web/tools/lines-screenshot.mjs OUT.png [light|dark] [WIDTH]
import { copyFileSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../tests/chromium.mjs';
import { projectRoot } from '../tests/core-module.mjs';

const [out, scheme = 'light', width = '1280'] = process.argv.slice(2);
const kLines = 300;
const kScrolledTo = 120;
const wide = Number(width) > 760;
const { browser, close } = await launchChromium();
const page = await browser.newPage();
await page.setViewport({ width: Number(width), height: wide ? 900 : 740 });
await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
await page.goto('file://' + join(projectRoot, 'out', 'web', 'index.html'));
await page.evaluate(() => localStorage.clear());
await page.reload();
await page.waitForFunction(() => document.body.classList.contains('ready'));
const folder = mkdtempSync(join(tmpdir(), 'zorel-lines-shot-'));
const examples = ['sphere_64x64.tga', 'torus_128x128.png', 'wavy_plane_128x32.tga'];
const files = Array.from({ length: kLines }, (_, i) => {
  if (i % 50 === 49) {
    const bad = join(folder, `notes_${i + 1}.png`);
    writeFileSync(bad, 'not a picture\n');
    return bad;
  }
  const example = examples[i % examples.length];
  const path = join(folder, example.replace('.', `_${i + 1}.`));
  copyFileSync(join(projectRoot, 'examples', example), path);
  return path;
});
await (await page.$('#maps')).uploadFile(...files);
await page.waitForFunction((n) => document.querySelectorAll('#results li').length === n &&
  !document.getElementById('download-all').disabled, { timeout: 300000 }, kLines);
await page.evaluate((n) => {
  document.querySelectorAll('#results > li')[n - 1].scrollIntoView({ block: 'center' });
}, kScrolledTo);
// The pictures of the lines in view are drawn as they come into it.
await new Promise((resolve) => setTimeout(resolve, 600));
await page.screenshot({ path: out });
await close();
