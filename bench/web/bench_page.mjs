// Times the built page in headless Chromium from file://: time to ready (from
// the start of navigation to zorel.ready) over fresh loads, and the cases of
// cases.mjs through window.zorel.convert (the worker and its messages
// included).
//   node bench/web/bench_page.mjs INPUTS RUNS  -> JSON lines
import { readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { launchChromium } from '../../web/tests/chromium.mjs';
import { projectRoot } from '../../web/tests/core-module.mjs';
import { benchCases, median } from './cases.mjs';

const [inputs, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const pageUrl = 'file://' + join(projectRoot, 'out', 'web', 'index.html');
const { browser, close } = await launchChromium();

const ready = [];
for (let run = 0; run < runs; run++) {
  const page = await browser.newPage();
  await page.goto(pageUrl);
  ready.push(await page.evaluate(async () => {
    await window.zorel.ready;
    return performance.now();
  }));
  await page.close();
}
console.log(JSON.stringify({ case: 'time_to_ready', ms: median(ready), all: ready }));

const page = await browser.newPage();
await page.goto(pageUrl);
await page.evaluate(() => window.zorel.ready);
for (const c of benchCases(inputs)) {
  const files = c.files.map((f) => ({ name: basename(f), base64: readFileSync(f).toString('base64') }));
  const ms = await page.evaluate(async (files, options, runs) => {
    const inputs = files.map((f) => ({
      name: f.name, bytes: Uint8Array.from(atob(f.base64), (ch) => ch.charCodeAt(0)),
    }));
    const times = [];
    for (let run = 0; run < runs + 1; run++) {
      const start = performance.now();
      // As many requests in flight as the page keeps (batch.js).
      const pending = [];
      for (const input of inputs) {
        pending.push(window.zorel.convert(input.name, input.bytes.slice(), options));
        if (pending.length >= 4) await pending.shift();
      }
      const last = await Promise.all(pending);
      if (last.some((r) => r.reason !== undefined)) throw new Error(JSON.stringify(last));
      if (run > 0) times.push((performance.now() - start) / inputs.length);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  }, files, { size: c.size, method: c.method }, runs);
  console.log(JSON.stringify({ case: c.name, ms_per_file: ms }));
}
await close();
