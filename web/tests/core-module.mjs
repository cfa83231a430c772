// Loads the core module that scripts/build-web.sh built, for tests and
// benchmarks run in node.
import { existsSync, readdirSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const projectRoot = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// $ZOREL_CORE_MODULE chooses another build (benchmarks of build variants).
export const modulePath = process.env.ZOREL_CORE_MODULE ||
  join(projectRoot, 'build-web', 'module', 'zorel-core.js');
export const testdata = join(projectRoot, '..', 'shared', 'testdata');

// A test's reason to skip, or false. With the shared data there and $CI or
// $ZOREL_REQUIRE_TESTDATA set (the rule of the C++ tests' MissingTestdata), a
// skip would hide a broken path: it throws instead.
// Every file of the shared corpus's picture folders and real maps, in a fixed order.
export function corpus() {
  const files = [];
  const walk = (dir) => {
    for (const entry of readdirSync(dir).sort()) {
      const path = join(dir, entry);
      if (statSync(path).isDirectory()) walk(path);
      else files.push(path);
    }
  };
  for (const folder of ['tga', 'bmp', 'png', 'jpeg', 'sculpts']) walk(join(testdata, folder));
  return files;
}

export function skipUnlessRequired(reason) {
  const set = (name) => !['', '0', 'false'].includes(process.env[name] ?? '');
  if (reason && existsSync(testdata) && (set('CI') || set('ZOREL_REQUIRE_TESTDATA'))) {
    throw new Error(`${reason}, yet ${testdata} is there and this run requires the shared data`);
  }
  return reason;
}

export async function loadCore() {
  if (!existsSync(modulePath)) throw new Error(`${modulePath} is missing: run scripts/build-web.sh`);
  const createZorelModule = createRequire(import.meta.url)(modulePath);
  return createZorelModule();
}

// zorel-cli for the comparisons: $ZOREL_CLI, else the one of build-ci/ and
// build/ built last (the other may be from before the engine's last change).
export function findCli() {
  if (process.env.ZOREL_CLI) return existsSync(process.env.ZOREL_CLI) ? process.env.ZOREL_CLI : null;
  const built = ['build-ci/cli/zorel-cli', 'build/cli/zorel-cli'].map((p) => join(projectRoot, p))
    .filter((p) => existsSync(p));
  built.sort((a, b) => statSync(b).mtimeMs - statSync(a).mtimeMs);
  return built[0] || null;
}

// What a Setup's convert gives, as the page's converter reads it: the
// result's document (the fields zorel-cli --json writes: {input, product,
// verdict, readers, notices, damage}, or {input, reason}) with the product's
// bytes and pictures beside it.
export function converted(setup, name, bytes, date) {
  const { json, ...rest } = setup.convert(name, bytes, date);
  return { ...JSON.parse(json), ...rest };
}
