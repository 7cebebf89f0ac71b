// Writes a style sheet into a page in place of the page's link to it, so that
// the page's first paint waits for no other request (the site's page, and the
// benchmarks' plain page alike). Its comments are left out: the page is sent
// before anything else, every byte of it on the way to that paint.
// Usage: node inline_style.mjs <page> <style sheet> <target page>
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeWhole } from './place.mjs';

// The page's text with its one line `<link rel="stylesheet" href="<name>">`
// replaced by the sheet's rules in a <style> element.
export function inlineStyle(page, sheet, name) {
  const link = `<link rel="stylesheet" href="${name}">`;
  const lines = page.split('\n');
  const at = lines.findIndex((line) => line.trim() === link);
  if (at < 0 || lines.findIndex((line, index) => index > at && line.trim() === link) >= 0)
    throw new Error(`the page has not exactly one line ${link}`);
  const rules = sheet.replace(/\/\*[\s\S]*?\*\//g, '').split('\n').map((line) => line.trimEnd())
    .filter((line) => line.trim() !== '').join('\n');
  // A sheet cannot end the element early: "</style" has no place in CSS.
  if (/<\/style/i.test(rules))
    throw new Error(`${name} holds "</style"`);
  lines[at] = `<style>\n${rules}\n</style>`;
  return lines.join('\n');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [page, sheet, target] = process.argv.slice(2);
  if (!target) {
    console.error('usage: node inline_style.mjs <page> <style sheet> <target page>');
    process.exit(2);
  }
  try {
    writeWhole(target, inlineStyle(readFileSync(page, 'utf8'), readFileSync(sheet, 'utf8'),
                                   basename(sheet)));
  } catch (error) {
    console.error(`inline_style: ${page}: ${error.message}`);
    process.exit(1);
  }
}
