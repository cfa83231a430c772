// The page against zorel-cli on whole batches, side by side in one run: the
// files given to the page's file input (as a person gives them) until every
// line has its product's link, and zorel-cli --jobs N --no-sync on the same
// files into a fresh folder, with the same N converters. Beside them the
// browser's own part, the floor no page can go under: the same files through
// a file input on a blank page, each read as the page reads it and handed to
// one of N workers that answer at once, with nothing drawn.
//   node bench/web/bench_batches.mjs INPUTS RUNS N CLI [CASES]  -> JSON lines
//
// Cases: 300 real sculpt maps of 512² (../shared/testdata/sculpts, cycled)
// rebuilt at 128, 300 maps of 64² at 64, and one 4096² JPEG at its own size
// with one converter (zorel-cli --jobs 1), in the SIMD build and in the plain
// one (?simd=0). CASES, a regular expression, picks some of them.
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { launchChromium } from '../../web/tests/chromium.mjs';
import { projectRoot, testdata } from '../../web/tests/core-module.mjs';
import { median } from './cases.mjs';

const [inputs, runsText, workersText, cli, only] = process.argv.slice(2);
const runs = Number(runsText || 5);
const workers = Number(workersText || 2);
const pageFile = join(projectRoot, 'out', 'web', 'index.html');

// 300 copies of the corpus's real 512² maps under names of their own.
function realMaps() {
  const folder = join(inputs, 'real512');
  if (!existsSync(folder)) {
    const found = [];
    const walk = (dir) => {
      for (const entry of readdirSync(dir).sort()) {
        const path = join(dir, entry);
        if (statSync(path).isDirectory()) walk(path);
        else if (/\.(png|tga)$/i.test(entry) && statSync(path).size > 100000) found.push(path);
      }
    };
    walk(join(testdata, 'sculpts'));
    if (!found.length) throw new Error('no real 512² maps in ' + join(testdata, 'sculpts'));
    mkdirSync(folder);
    for (let n = 0; n < 300; n++) {
      const from = found[n % found.length];
      copyFileSync(from, join(folder, `real_${String(n).padStart(3, '0')}${extname(from).toLowerCase()}`));
    }
  }
  return readdirSync(folder).sort().map((f) => join(folder, f));
}

const smallMaps = readdirSync(join(inputs, 'maps')).filter((f) => f.endsWith('.tga')).sort()
  .slice(0, 300).map((f) => join(inputs, 'maps', f));
const cases = [
  { name: 'real_512_x300_at_128', size: '128', files: realMaps(), workers },
  { name: 'maps_64_x300_at_64', size: '64', files: smallMaps, workers },
  { name: 'jpeg_4096_original', size: 'original', files: [join(inputs, 'pictures', 'grad_4096.jpg')],
    workers: 1 },
  { name: 'jpeg_4096_original_plain', size: 'original', query: '&simd=0',
    files: [join(inputs, 'pictures', 'grad_4096.jpg')], workers: 1 },
].filter((c) => !only || new RegExp(only).test(c.name));

function timeCli(c) {
  const times = [];
  for (let run = 0; run < runs + 1; run++) {
    const out = mkdtempSync(join(tmpdir(), 'zorel-bench-cli-'));
    const start = process.hrtime.bigint();
    const done = spawnSync(cli, ['--size', c.size, '--method', 'alpha', '--jobs', String(c.workers),
      '--no-sync', '--out', out, '--', ...c.files], { env: { ...process.env, HOME: out } });
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    if (done.status !== 0) throw new Error(`zorel-cli: ${done.stderr}`);
    rmSync(out, { recursive: true, force: true });
    if (run > 0) times.push(ms);
  }
  return times;
}

// From the input's change event to the last line's link, in the page's own
// clock. One page per case: its first batch is given to converters that have
// just loaded (their wasm still in the baseline tier), the later ones after
// "Clear", as a person converts batch after batch.
async function timePage(browser, c) {
  const page = await browser.newPage();
  await page.goto(`file://${pageFile}?workers=${c.workers}${c.query || ''}`);
  await page.waitForFunction(() => document.body.classList.contains('ready'), { timeout: 60000 });
  const simd = await page.evaluate(() => window.zorel.simd);
  if (simd !== !c.query) throw new Error(`${c.name}: the page runs ${simd ? 'SIMD' : 'plain'}`);
  await page.select('#size', c.size);
  await page.select('#method', 'alpha');
  const times = [];
  for (let run = 0; run < runs + 1; run++) {
    if (run > 0) {
      await page.click('#clear');
      await page.waitForFunction(() => !document.querySelector('#results li'));
    }
    await page.evaluate((count) => {
      window.benchDone = new Promise((resolve) => {
        document.getElementById('maps').addEventListener('change', () => {
          const start = performance.now();
          const list = document.getElementById('results');
          const check = () => {
            // Counted only once every line is there: a count at each line
            // would cost the page time of its own.
            if (list.childElementCount < count) return false;
            const ended = list.querySelectorAll('a[download]').length +
              list.querySelectorAll('li.skipped').length;
            if (ended < count) return false;
            resolve(performance.now() - start);
            return true;
          };
          new MutationObserver((_, observer) => { if (check()) observer.disconnect(); })
            .observe(list, { childList: true, subtree: true });
        }, { once: true, capture: true });
      });
    }, c.files.length);
    await (await page.$('#maps')).uploadFile(...c.files);
    times.push(await page.evaluate(() => window.benchDone));
    const linked = await page.$$eval('#results a[download]', (links) => links.length);
    if (linked !== c.files.length) throw new Error(`${c.name}: ${linked} of ${c.files.length} converted`);
  }
  await page.close();
  return { cold: times[0], warm: times.slice(1) };
}

// The floor: from the input's change event to the last worker's answer.
// Files are read as the page reads them (streams, 8 at once ahead of the
// workers) and moved to the workers; the workers answer with 16 KB, about a
// small product, without converting anything.
async function timeFloor(browser, c) {
  const page = await browser.newPage();
  await page.goto('about:blank');
  const times = [];
  for (let run = 0; run < runs + 1; run++) {
    await page.evaluate((workers) => {
      document.body.replaceChildren();
      const input = document.createElement('input');
      input.type = 'file';
      input.multiple = true;
      input.id = 'files';
      document.body.append(input);
      const answer = 'onmessage = (e) => { const out = new Uint8Array(16384); ' +
        'postMessage({ id: e.data.id, out }, [out.buffer]); };';
      const url = URL.createObjectURL(new Blob([answer], { type: 'text/javascript' }));
      const pool = Array.from({ length: workers }, () => new Worker(url));
      const read = async (file) => {
        const reader = file.stream().getReader();
        const parts = [];
        let length = 0;
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          parts.push(value);
          length += value.length;
        }
        if (parts.length === 1) return parts[0];
        const all = new Uint8Array(length);
        let at = 0;
        for (const part of parts) {
          all.set(part, at);
          at += part.length;
        }
        return all;
      };
      window.benchDone = new Promise((resolve) => {
        input.addEventListener('change', async () => {
          const start = performance.now();
          const files = [...input.files];
          const reads = [];
          const readAt = (k) => reads[k] || (reads[k] = read(files[k]));
          let next = 0;
          const lane = async (worker) => {
            while (next < files.length) {
              const k = next++;
              for (let ahead = k + 1; ahead < Math.min(files.length, k + 9); ahead++) readAt(ahead);
              const bytes = await readAt(k);
              reads[k] = null;
              await new Promise((answered) => {
                worker.onmessage = answered;
                worker.postMessage({ id: k, bytes }, [bytes.buffer]);
              });
            }
          };
          await Promise.all(pool.map(lane));
          resolve(performance.now() - start);
          for (const worker of pool) worker.terminate();
          URL.revokeObjectURL(url);
        }, { once: true });
      });
    }, c.workers);
    await (await page.$('#files')).uploadFile(...c.files);
    const ms = await page.evaluate(() => window.benchDone);
    if (run > 0) times.push(ms);
  }
  await page.close();
  return times;
}

const { browser, close } = await launchChromium();
// Time to ready from file://: navigation start to zorel.ready, fresh loads.
const ready = [];
for (let run = 0; run < (only ? 0 : runs); run++) {
  const page = await browser.newPage();
  await page.goto('file://' + pageFile);
  ready.push(await page.evaluate(async () => {
    await window.zorel.ready;
    return performance.now();
  }));
  await page.close();
}
if (ready.length) console.log(JSON.stringify({ case: 'time_to_ready', ms: median(ready), all: ready }));
for (const c of cases) {
  // Side by side: the command line and the page take turns, run by run.
  // The plain build's case is timed against the same command line.
  const cliTimes = c.query ? [NaN] : timeCli(c);
  // The floor is the batches' (one file's reading is no batch).
  const floorTimes = c.files.length > 1 ? await timeFloor(browser, c) : [NaN];
  const { cold, warm } = await timePage(browser, c);
  console.log(JSON.stringify({ case: c.name, workers: c.workers, files: c.files.length,
    cli_ms: median(cliTimes), floor_ms: c.files.length > 1 ? median(floorTimes) : null, page_ms: median(warm),
    page_cold_ms: cold, cli_all: cliTimes, floor_all: floorTimes, page_all: warm }));
}
await close();
