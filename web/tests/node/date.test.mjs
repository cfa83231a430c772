// The date written into a product: taken as [year, month, day, hour, minute,
// second] of a day that exists, refused otherwise with the option's name and
// form, never written as whatever the numbers wrap to.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { converted, loadCore, projectRoot } from '../core-module.mjs';
import { productDate } from '../cli-run.mjs';
import { refusedDates, takenDates } from '../date-cases.mjs';

test('setup.convert writes the date given, refuses a bad one, and takes null as today', async () => {
  const core = await loadCore();
  const sphere = readFileSync(join(projectRoot, 'examples', 'sphere_64x64.tga'));
  const made = core.makeSetup({ size: '64' }, '', null);
  for (const date of takenDates) {
    const got = converted(made.setup, 'sphere_64x64.tga', sphere, date);
    assert.deepEqual(productDate(Buffer.from(got.bytes)), date);
  }
  for (const [date, reason] of refusedDates) {
    assert.deepEqual(converted(made.setup, 'sphere_64x64.tga', sphere, date),
      { input: 'sphere_64x64.tga', reason, cause: 'settings' }, String(date));
  }
  const now = new Date();
  const today = productDate(Buffer.from(converted(made.setup, 'sphere_64x64.tga', sphere, null).bytes));
  assert.deepEqual(today.slice(3), [0, 0, 0]);
  assert.equal(today[0], now.getFullYear());
  made.setup.delete();
});
