// The site's last step, once every file is in its folder: the service worker
// that keeps the site for offline use (workbox-build, with each file's
// revision), then a Brotli and a gzip copy beside each file, for any static
// server that sends precompressed files (scripts/serve.mjs does).
// Usage: node finish_site.mjs <site folder>
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { generateSW } from 'workbox-build';

// Writes <file>.br and <file>.gz for each file under folder, where they are
// smaller than the file (a PNG's are not).
export function compress(folder) {
  for (const name of readdirSync(folder, { recursive: true })) {
    const file = join(folder, name);
    if (!statSync(file).isFile() || /\.(br|gz)$/.test(name))
      continue;
    const bytes = readFileSync(file);
    const copies = {
      br: brotliCompressSync(bytes, { params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
      gz: gzipSync(bytes, { level: 9 }),
    };
    for (const [suffix, copy] of Object.entries(copies))
      if (copy.length < bytes.length)
        writeFileSync(`${file}.${suffix}`, copy);
  }
}

export async function finish(folder) {
  // What an earlier build left: its copies and its worker.
  for (const name of readdirSync(folder, { recursive: true }))
    if (/\.(br|gz)$/.test(name) || name === 'sw.js')
      rmSync(join(folder, name));
  // Every file of the site, whoever put it there; a new build's worker
  // replaces the old one at once and drops what the old one kept.
  const { warnings } = await generateSW({
    globDirectory: folder,
    globPatterns: ['**/*'],
    swDest: join(folder, 'sw.js'),
    inlineWorkboxRuntime: true,
    sourcemap: false,
    skipWaiting: true,
    clientsClaim: true,
    cleanupOutdatedCaches: true,
  });
  for (const warning of warnings)
    console.warn(`finish_site: ${warning}`);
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
