// The page loads lesson-calls.json on its first visit to the code panel: its
// Brotli copy (as the site's build makes it, quality 11) stays within what
// the page may spend on it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { parseArgs } from 'node:util';
import { brotliCompressSync, constants } from 'node:zlib';

const { values } = parseArgs({ options: { data: { type: 'string' }, most: { type: 'string' } } });

test(`lesson-calls.json is at most ${values.most} bytes in Brotli`, () => {
  const text = readFileSync(values.data);
  const size = brotliCompressSync(text, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  assert.ok(size <= Number(values.most), `${size} bytes`);
  // The story is in it: the budget is spent on the data the page shows.
  assert.ok(JSON.parse(text).stories.some((story) => story.lines.length > 0), 'no story in the data');
});
