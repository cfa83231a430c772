// Runs zorel-cli --json on a list of files into a fresh folder and tells,
// per input, what its document says: a product's object (input, product,
// verdict, readers, notices, damage) with the product's `bytes`, or {reason}
// for a file not converted. With `checkLod` (zorel-cli --check) the products'
// readers are checked.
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
  const args = ['--size', size, '--method', method, '--out', out, '--no-sync', '--jobs', '1', '--json'];
  if (stamp) args.push('--stamp', stamp);
  if (keepLod) args.push('--keep-shape');
  // zorel-cli checks every product unless told not to; the module only when asked.
  args.push(checkLod ? '--check' : '--no-check');
  const run = spawnSync(cli, [...args, '--', ...files], { encoding: 'utf8', env, maxBuffer: 64 << 20 });
  if (run.status !== 0 && run.status !== 1) throw new Error(`zorel-cli: ${run.stderr}`);
  const document = JSON.parse(run.stdout);
  const outcome = new Map();
  for (const product of document.products) {
    outcome.set(product.input, { ...product, bytes: readFileSync(product.product) });
  }
  for (const { file, reason } of document.notConverted) outcome.set(file, { reason });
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
