// Every repository path that the tree's Markdown pages write, in backticks or
// as a relative link, exists in the tree, and every link's anchor names a
// heading of the page it leads to: a page that names a file that moved or is
// gone fails here, with the page, its line and the path.
//
// What counts as a repository path, by rule:
// - a link's target, unless it is a URL: relative to the page, as the forges
//   resolve it;
// - a word in backticks that has a '/' and whose first part names an entry at
//   the top of the tree or beside the page (`platform/README.md` writes
//   `common/Backend.h`); from there, as it names one.
// What .gitignore ignores is what the builds and npm make (build*/,
// node_modules/): a path there is left alone, present or not. In a path,
// `<name>` and `*` stand for any part of one name, `{a,b}` for either.
//
// Usage: node tests/doc_paths.mjs <source tree>
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { posix } from 'node:path';

const top = process.argv[2];
if (!top) {
  console.error('usage: node doc_paths.mjs <source tree>');
  process.exit(2);
}
const git = (args, input) =>
  execFileSync('git', ['-C', top, ...args], { encoding: 'utf8', input, maxBuffer: 64 << 20 });

// The tree as git sees it: tracked files and new ones not ignored.
const files = git(['ls-files', '--cached', '--others', '--exclude-standard', '-z'])
                  .split('\0')
                  .filter((file) => file && existsSync(posix.join(top, file)));
const entries = new Set(files);
for (const file of files)
  for (let dir = posix.dirname(file); dir !== '.'; dir = posix.dirname(dir))
    entries.add(`${dir}/`);
const pages = files.filter((file) => file.endsWith('.md') && !file.startsWith('.'));

// A path's own pattern: <name>, * and {a,b} as above, a trailing '/' a folder.
function pattern(path) {
  const source = path.replace(/\/$/, '').split(/(<[^<>/]+>|\*|\{[^{}/]*\})/).map((part, i) => {
    if (i % 2 === 0)
      return part.replace(/[.+?^$()|[\]\\]/g, '\\$&');
    if (part.startsWith('{'))
      return `(?:${part.slice(1, -1).split(',').map((word) => word.replace(/[.+?^$()|[\]\\]/g, '\\$&')).join('|')})`;
    return '[^/]*';
  }).join('');
  return new RegExp(`^${source}${path.endsWith('/') ? '/' : '/?'}$`);
}
function inTree(path) {
  const normal = posix.normalize(path);
  if (normal.startsWith('../'))
    return false;
  if (!/[<*{]/.test(normal))
    return entries.has(normal) || entries.has(`${normal.replace(/\/$/, '')}/`) || normal === './';
  const wanted = pattern(normal);
  for (const entry of entries)
    if (wanted.test(entry))
      return true;
  return false;
}

// GitHub's anchors: the heading in lower case, its punctuation dropped, its
// spaces made hyphens; a repeated one numbered.
function anchors(text) {
  const seen = new Map();
  const found = new Set();
  for (const [, heading] of prose(text).matchAll(/^#{1,6}[ \t]+(.+?)[ \t#]*$/gm)) {
    const slug = heading.toLowerCase().replace(/[^\p{L}\p{N} _-]/gu, '').replace(/ /g, '-');
    const count = seen.get(slug) ?? 0;
    seen.set(slug, count + 1);
    found.add(count === 0 ? slug : `${slug}-${count}`);
  }
  return found;
}

// The page without its fenced blocks (diagrams, layouts, shell sessions),
// blanked character for character so that places in it are the page's.
function prose(text) {
  return text.replace(/^(```|~~~)[^\n]*\n[\s\S]*?^\1[ \t]*$/gm, (block) => block.replace(/[^\n]/g, ' '));
}

const lineOf = (text, index) => text.slice(0, index).split('\n').length;
// The paths that .gitignore ignores; check-ignore exits 1 when it ignores none.
function ignoredOf(paths) {
  if (paths.length === 0)
    return new Set();
  try {
    return new Set(git(['check-ignore', '--no-index', '--stdin', '-z'], `${paths.join('\0')}\0`).split('\0'));
  } catch (error) {
    if (error.status === 1)
      return new Set();
    throw error;
  }
}

const broken = [];
let checked = 0;
for (const page of pages) {
  const text = readFileSync(posix.join(top, page), 'utf8');
  const body = prose(text);
  const folder = posix.dirname(page);
  const beside = new Set(readdirSync(posix.join(top, folder)));
  const claims = [];

  for (const match of body.matchAll(/!?\[[^\]\n]*\]\(([^)\s]+)(?:\s+"[^"]*")?\)/g)) {
    const target = match[1];
    if (/^[a-z][a-z0-9+.-]*:/i.test(target))
      continue;
    const [path, anchor] = target.split('#');
    const resolved = path === '' ? page : posix.normalize(posix.join(folder, path));
    claims.push({ line: lineOf(text, match.index), written: target, path: resolved, anchor });
  }
  for (const match of body.matchAll(/`([^`]+)`/g)) {
    for (const { 0: word, index } of match[1].matchAll(/\S+/g)) {
      // A file's line (`file.cpp:42`) names the file.
      const path = word.replace(/^[("']+|[)"',;:.]+$/g, '').replace(/:\d+(:\d+)?$/, '');
      if (!path.includes('/') || path.includes('://') || /^[/~$-]/.test(path))
        continue;
      const first = path.split('/')[0];
      const base = entries.has(`${first}/`) || entries.has(first) ? '' : beside.has(first) ? folder : null;
      if (base === null)
        continue;
      claims.push({ line: lineOf(text, match.index + 1 + index), written: path, path: posix.join(base, path) });
    }
  }

  const outputs = ignoredOf(claims.map((claim) => claim.path));
  for (const claim of claims) {
    if (outputs.has(claim.path))
      continue;
    ++checked;
    if (!inTree(claim.path)) {
      broken.push(`${page}:${claim.line}: ${claim.written}: no such file or folder in the tree`);
      continue;
    }
    if (claim.anchor !== undefined && claim.path.endsWith('.md')) {
      const target = readFileSync(posix.join(top, claim.path), 'utf8');
      if (!anchors(target).has(claim.anchor))
        broken.push(`${page}:${claim.line}: ${claim.written}: ${claim.path} has no heading #${claim.anchor}`);
    }
  }
}

console.log(`${checked} paths in ${pages.length} pages checked`);
if (checked === 0)
  broken.push('no path found in any page: the pages or this reading of them changed');
for (const line of broken)
  console.error(line);
process.exit(broken.length === 0 ? 0 : 1);
