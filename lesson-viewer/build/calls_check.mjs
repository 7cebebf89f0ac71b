// The page's check of lesson-calls.json: the one schema
// (tools/calls/lesson-calls.schema.json) compiled by Ajv into a module of its
// own, with the same report of the first violation as the tool that writes
// the data, so that the page needs no validator of its own at run time.
// Usage: node calls_check.mjs --out <lesson-calls-check.js>
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import Ajv2020 from 'ajv/dist/2020.js';
import standalone from 'ajv/dist/standalone/index.js';
import { pointerToken, unnamedId, violationOf } from '../../tools/calls/violation.mjs';
import { writeWhole } from '../../platform/web/build/place.mjs';

const require = createRequire(import.meta.url);
const schemaUrl = new URL('../../tools/calls/lesson-calls.schema.json', import.meta.url);

// What only explains the schema to its readers; the compiled check carries
// the schema's text for its error reports, and the page does not need that.
function withoutNotes(node) {
  if (Array.isArray(node))
    return node.map(withoutNotes);
  if (node === null || typeof node !== 'object')
    return node;
  return Object.fromEntries(Object.entries(node).filter(([key]) => key !== 'description' && key !== 'title')
                              .map(([key, value]) => [key, withoutNotes(value)]));
}

// The module's text: Ajv's code, with each of Ajv's run-time helpers that it
// names by require() put in as the function itself (they are self-contained),
// since the page loads it as an ES module.
export function checkModule(schema) {
  const ajv = new Ajv2020({ code: { source: true, esm: true } });
  let code = standalone(ajv, ajv.compile(withoutNotes(schema)));
  for (const [call, name] of [...code.matchAll(/require\("([^"]+)"\)\.default/g)]) {
    const helper = require(name).default;
    code = code.replaceAll(call, `(${helper.toString()})`);
  }
  if (/\brequire\(/.test(code))
    throw new Error('Ajv\'s check of lesson-calls.json still needs require()');
  const carried = [violationOf, unnamedId, pointerToken].map((helper) => helper.toString()).join('\n');
  return `${code}\n${carried}\nexport function violation(data) { return violationOf(validate, data); }\n`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const { values } = parseArgs({ options: { out: { type: 'string' } } });
  if (!values.out) {
    console.error('usage: node calls_check.mjs --out <lesson-calls-check.js>');
    process.exit(2);
  }
  writeWhole(values.out, checkModule(JSON.parse(readFileSync(schemaUrl, 'utf8'))));
}
