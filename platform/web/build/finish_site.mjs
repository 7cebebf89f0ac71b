// The site's last step, once every file is in its folder: the files that the
// page asks for by name asked for with their revision (revise), the service
// worker that keeps the site for offline use (workbox-build, with each file's
// revision), then a Brotli and a gzip copy beside each file, for any static
// server that sends precompressed files (scripts/serve.mjs does).
// Each file is written whole and renamed into place (place.mjs).
// Usage: node finish_site.mjs <site folder>
import { createHash } from 'node:crypto';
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

// The files that the page and the code panel ask for by name, each after
// those it names, and the files that name them.
const named = [
  ['marrow-whatif.js', ['marrow-whatif.css']],
  ['marrow-chain.js', ['lesson-calls.json', 'lesson-calls-check.js']],
  ['marrow-code.js', ['marrow-code.css', 'marrow-code.json', 'marrow-chain.js', 'marrow-whatif.js']],
  ['marrow.js', ['marrow.css']],
  ['index.html', ['marrow.wasm', 'marrow.js', 'marrow-code.js']],
];

// Each file that the page or the code panel names ("name" or 'name') is
// named with its revision in the query ("name?v=<revision>"), which the
// service worker keeps it under as it is: so it takes the file from the
// browser's cache, where the page's own request of the same URL put it
// (asking the server at most whether it changed), instead of fetching it
// again with a revision of its own. Returns {name: revision}.
function revise(folder) {
  const revisions = {};
  const revision = (name) => createHash('sha256').update(readFileSync(join(folder, name)))
    .digest('hex').slice(0, 16);
  for (const [file, names] of named) {
    let text = readFileSync(join(folder, file), 'utf8');
    // A site without the calls' data (a build that makes none) names it as it is.
    for (const name of names.filter((named) => existsSync(join(folder, named)))) {
      revisions[name] ??= revision(name);
      const quoted = new RegExp(`(["'])${name.replace(/\./g, '\\.')}(\\?v=[0-9a-f]*)?\\1`, 'g');
      text = text.replace(quoted, `$1${name}?v=${revisions[name]}$1`);
    }
    writeWhole(join(folder, file), text);
  }
  return revisions;
}

export async function finish(folder) {
  const revisions = revise(folder);
  // Every file of the site, whoever put it there, but the compressed copies
  // and the worker itself; a new build's worker replaces the old one at once
  // and drops what the old one kept. Written under a hidden name, then
  // renamed into place.
  const next = join(folder, '.sw-next.js');
  const { warnings } = await generateSW({
    globDirectory: folder,
    globPatterns: ['**/*'],
    globIgnores: ['sw.js', '**/*.br', '**/*.gz'],
    // A file asked for with its revision is kept under that URL.
    manifestTransforms: [(entries) => ({
      manifest: entries.map((entry) => (revisions[entry.url]
        ? { ...entry, url: `${entry.url}?v=${revisions[entry.url]}`, revision: null } : entry)),
      warnings: [],
    })],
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
