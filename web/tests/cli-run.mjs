// Runs zorel-cli on a list of files into a fresh folder and tells, per input,
// the product it wrote (with `damage`, what it said of a file that holds less
// than its header promises) or why it did not; with `checkLod` (zorel-cli --check)
// also what it said every reader makes of each product: {lines, verdict,
// stampLods, productOff, remedy, uploadRemedy}, remedy being the action it
// offered and uploadRemedy what it said mends a product a lossy upload moves.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// What zorel-cli --check says of a product on standard error, besides the
// reason a file was not converted.
const readerSayings = [
  [/^the viewer reads stamp pixels of .* at LOD ([0-9, ]+)$/,
    (readers, m) => { readers.stampLods = m[1].split(', ').map(Number); }],
  [/^OpenSim's physics mesher reads (\d+) points of .* off their vertices$/,
    (readers, m) => { readers.productOff = Number(m[1]); }],
  [/^(.+): add --keep-shape$/, (readers, m) => { readers.remedy = m[1]; }],
  [/^uploaded, .*?: (Convert at .*)$/, (readers, m) => { readers.uploadRemedy = m[1]; }],
  [/^the readers of .* were not checked: (.*)$/, (readers, m) => { readers.error = m[1]; }],
];

export function runCli(cli, files, { size, method, stamp, keepLod, checkLod }) {
  const work = mkdtempSync(join(tmpdir(), 'zorel-cli-'));
  const out = join(work, 'out');
  execFileSync('mkdir', ['-p', out]);
  // A home of its own: no stored setting of the machine's user changes the products.
  const env = { ...process.env, HOME: work, XDG_CONFIG_HOME: join(work, '.config') };
  const args = ['--size', size, '--method', method, '--out', out, '--no-sync', '--jobs', '1'];
  if (stamp) args.push('--stamp', stamp);
  if (keepLod) args.push('--keep-shape');
  if (checkLod) args.push('--check');
  const run = spawnSync(cli, [...args, '--', ...files], { encoding: 'utf8', env, maxBuffer: 64 << 20 });
  if (run.status !== 0 && run.status !== 1) throw new Error(`zorel-cli: ${run.stderr}`);
  const outcome = new Map();
  let last = null;
  for (const line of run.stdout.split('\n')) {
    const arrow = line.indexOf(' -> ');
    if (line.startsWith('  ') && last) {
      const said = line.slice(2);
      if (said.startsWith('Verdict: ')) last.readers.verdict = said.slice('Verdict: '.length);
      else last.readers.lines.push(said);
    } else if (arrow > 0) {
      last = { product: line.slice(arrow + 4) };
      if (checkLod) last.readers = { lines: [], stampLods: [], productOff: 0, remedy: null };
      outcome.set(line.slice(0, arrow), last);
    }
  }
  for (const line of run.stderr.split('\n')) {
    for (const file of files) {
      const prefix = `zorel-cli: ${file}: `;
      if (!line.startsWith(prefix)) continue;
      const said = line.slice(prefix.length);
      const made = outcome.get(file);
      if (!made || made.reason !== undefined) {
        outcome.set(file, { reason: said });
        continue;
      }
      const saying = made.readers && readerSayings.find(([pattern]) => pattern.test(said));
      if (saying) saying[1](made.readers, said.match(saying[0]));
      else if (made.damage === undefined) made.damage = said;
      else throw new Error(`zorel-cli said more of ${file}, which it converted: ${said}`);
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
