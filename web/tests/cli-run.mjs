// Runs zorel-cli on a list of files into a fresh folder and tells, per input,
// the product it wrote or why it did not, and with `checkLod` the lines of
// its check of each product's levels of detail.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export function runCli(cli, files, { size, method, stamp, keepLod, checkLod }) {
  const work = mkdtempSync(join(tmpdir(), 'zorel-cli-'));
  const out = join(work, 'out');
  execFileSync('mkdir', ['-p', out]);
  // A home of its own: no stored setting of the machine's user changes the products.
  const env = { ...process.env, HOME: work, XDG_CONFIG_HOME: join(work, '.config') };
  const args = ['--size', size, '--method', method, '--out', out, '--no-sync', '--jobs', '1'];
  if (stamp) args.push('--stamp', stamp);
  if (keepLod) args.push('--keep-lod');
  if (checkLod) args.push('--check-lod');
  const run = spawnSync(cli, [...args, '--', ...files], { encoding: 'utf8', env, maxBuffer: 64 << 20 });
  if (run.status !== 0 && run.status !== 1) throw new Error(`zorel-cli: ${run.stderr}`);
  const outcome = new Map();
  let last = null;
  for (const line of run.stdout.split('\n')) {
    const arrow = line.indexOf(' -> ');
    if (line.startsWith('  ') && last) last.lod.push(line.slice(2));
    else if (arrow > 0) outcome.set(line.slice(0, arrow), (last = { product: line.slice(arrow + 4), lod: [] }));
  }
  for (const line of run.stderr.split('\n')) {
    if (/: the viewer reads stamp pixels of .* at LOD [0-9, ]+$/.test(line)) continue;
    for (const file of files) {
      const prefix = `zorel-cli: ${file}: `;
      if (line.startsWith(prefix)) outcome.set(file, { reason: line.slice(prefix.length) });
    }
  }
  for (const [file, result] of outcome) {
    if (result.product) result.bytes = readFileSync(result.product);
  }
  return { outcome, work };
}

// The date a TGA product carries in its extension area: [year, month, day,
// hour, minute, second], as zorel.convert's `date` option takes it.
export function productDate(bytes) {
  const footer = bytes.length - 26;
  const extension = bytes.readUInt32LE(footer);
  const at = extension + 2 + 41 + 324;
  const field = (i) => bytes.readUInt16LE(at + 2 * i);
  return [field(2), field(0), field(1), field(3), field(4), field(5)];
}
