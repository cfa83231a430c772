// The cases timed for the browser edition, on the inputs of make_inputs.py:
// one 512² PNG and one 4096² JPEG at their original size, and 1000 sculpt
// maps of 64² rebuilt at 64 x 64 ("Alpha blend").
import { readdirSync } from 'node:fs';
import { join } from 'node:path';

export function benchCases(inputs) {
  const maps = readdirSync(join(inputs, 'maps')).filter((f) => f.endsWith('.tga')).sort()
    .map((f) => join(inputs, 'maps', f));
  return [
    { name: 'png_512_original', size: 'original', method: 'alpha',
      files: [join(inputs, 'pictures', 'grad_512.png')] },
    { name: 'jpeg_4096_original', size: 'original', method: 'alpha',
      files: [join(inputs, 'pictures', 'grad_4096.jpg')] },
    { name: 'maps_1000_64_alpha', size: '64', method: 'alpha', files: maps },
  ];
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
