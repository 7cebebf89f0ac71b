// How every file of the site is written: whole, under a hidden name beside
// it, then renamed into place, so that a server sending the site while it is
// rebuilt (scripts/run.sh --web) sends the old file or the new one, never a
// mix; the file's compressed copies go first, since they are the old
// version's until the site's last step (finish_site.mjs) makes them anew.
// Usage: node place.mjs <source> <target> [<source> <target>...]
import { readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export function writeWhole(file, bytes, { keepCopies = false } = {}) {
  // A hidden name: what a crash leaves is neither served as the site's nor
  // taken into its service worker.
  const part = join(dirname(file), `.${basename(file)}.${process.pid}.part`);
  try {
    writeFileSync(part, bytes);
    if (!keepCopies)
      for (const suffix of ['.br', '.gz'])
        rmSync(file + suffix, { force: true });
    renameSync(part, file);
  } finally {
    rmSync(part, { force: true });
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const pairs = process.argv.slice(2);
  if (pairs.length === 0 || pairs.length % 2 !== 0) {
    console.error('usage: node place.mjs <source> <target> [<source> <target>...]');
    process.exit(2);
  }
  for (let i = 0; i < pairs.length; i += 2)
    writeWhole(pairs[i + 1], readFileSync(pairs[i]));
}
