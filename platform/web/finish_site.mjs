// The site's last step, once every file is in its folder: the service worker
// that keeps the site for offline use (workbox-build, with each file's
// revision), then a Brotli and a gzip copy beside each file, for any static
// server that sends precompressed files (scripts/serve.mjs does).
// Each file is written whole and renamed into place (place.mjs).
// Usage: node finish_site.mjs <site folder>
import { existsSync, readdirSync, readFileSync, renameSync, rmSync, statSync } from 'node:fs';
import { basename, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { generateSW } from 'workbox-build';
import { writeWhole } from './place.mjs';

// The site's own files: not the hidden ones that a write in progress uses.
const siteFiles = (folder) => readdirSync(folder, { recursive: true })
  .filter((name) => !basename(name).startsWith('.') && statSync(join(folder, name)).isFile());

// Writes <file>.br and <file>.gz for each file under folder, where they are
// smaller than the file (a PNG's are not); a copy that is not, or whose file
// has gone, goes.
export function compress(folder) {
  for (const name of siteFiles(folder)) {
    const file = join(folder, name);
    if (/\.(br|gz)$/.test(name)) {
      if (!existsSync(file.slice(0, -3)))
        rmSync(file);
      continue;
    }
    const bytes = readFileSync(file);
    const copies = {
      br: brotliCompressSync(bytes, { params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
      gz: gzipSync(bytes, { level: 9 }),
    };
    for (const [suffix, copy] of Object.entries(copies)) {
      if (copy.length < bytes.length)
        writeWhole(`${file}.${suffix}`, copy);
      else
        rmSync(`${file}.${suffix}`, { force: true });
    }
  }
}

export async function finish(folder) {
  // Every file of the site, whoever put it there, but the compressed copies
  // and the worker itself; a new build's worker replaces the old one at once
  // and drops what the old one kept. Written under a hidden name, then
  // renamed into place.
  const next = join(folder, '.sw-next.js');
  const { warnings } = await generateSW({
    globDirectory: folder,
    globPatterns: ['**/*'],
    globIgnores: ['sw.js', '**/*.br', '**/*.gz'],
    swDest: next,
    inlineWorkboxRuntime: true,
    sourcemap: false,
    skipWaiting: true,
    clientsClaim: true,
    cleanupOutdatedCaches: true,
  });
  for (const warning of warnings)
    console.warn(`finish_site: ${warning}`);
  rmSync(join(folder, 'sw.js.br'), { force: true });
  rmSync(join(folder, 'sw.js.gz'), { force: true });
  renameSync(next, join(folder, 'sw.js'));
  compress(folder);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node finish_site.mjs <site folder>');
    process.exit(2);
  }
  await finish(folder);
}
