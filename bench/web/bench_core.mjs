// Times the core as WebAssembly in node, in process: bytes in memory to a
// product in memory and the result's document parsed, as the page's worker
// runs it.
//   node bench/web/bench_core.mjs INPUTS RUNS
//     -> JSON lines {case, ms_per_file, cpu_ms_per_file} (medians)
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { performance } from 'node:perf_hooks';
import { converted, loadCore } from '../../web/tests/core-module.mjs';
import { benchCases, median } from './cases.mjs';

const [inputs, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const core = await loadCore();
for (const c of benchCases(inputs)) {
  const files = c.files.map((f) => ({ name: basename(f), bytes: readFileSync(f) }));
  const made = core.makeSetup({ size: c.size, method: c.method }, '', null);
  const times = [];
  const cpu = [];
  for (let run = 0; run < runs + 1; run++) {
    const start = performance.now();
    const startCpu = process.cpuUsage();
    for (const file of files) {
      // Parsed as the page's worker parses it.
      const result = converted(made.setup, file.name, file.bytes, null);
      if (result.reason !== undefined) throw new Error(`${file.name}: ${result.reason}`);
    }
    const used = process.cpuUsage(startCpu);
    if (run === 0) continue; // warms up
    times.push((performance.now() - start) / files.length);
    cpu.push((used.user + used.system) / 1000 / files.length);
  }
  made.setup.delete();
  console.log(JSON.stringify({ case: c.name, ms_per_file: median(times), cpu_ms_per_file: median(cpu) }));
}
