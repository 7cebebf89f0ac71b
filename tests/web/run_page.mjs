// Runs a test program built for the page (marrow_form_test) in headless
// Chromium: serves it with the site's style and its code panel (when the site
// is built) on the loopback interface, passes
// the arguments, prints what it prints, and exits with its exit code. A
// message in the browser's console that is not the program's output is an
// error of its own.
// Usage: node run_page.mjs <program.js> [arguments...]
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, sites } from './e2e/harness.mjs';

const [program, ...args] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const style = (name) => [join(here, '../../platform/web/site', name), 'text/css'];
const files = {
  '/marrow-window.css': style('marrow-window.css'),
  '/marrow.css': style('marrow.css'),
  [`/${basename(program)}`]: [program, 'text/javascript'],
  [`/${basename(program, '.js')}.wasm`]: [program.replace(/\.js$/, '.wasm'), 'application/wasm'],
};
const panel = ['marrow-code.js', 'marrow-code.css', 'marrow-code.json']
                  .every((name) => existsSync(join(sites.real, name)));
if (panel) {
  files['/marrow-code.js'] = [join(sites.real, 'marrow-code.js'), 'text/javascript'];
  files['/marrow-code.css'] = [join(sites.real, 'marrow-code.css'), 'text/css'];
  files['/marrow-code.json'] = [join(sites.real, 'marrow-code.json'), 'application/json'];
}
const page_html = `<!doctype html><html lang="en"><head><meta charset="utf-8">
<title>Marrow tests</title><link rel="stylesheet" href="marrow-window.css">
<link rel="stylesheet" href="marrow.css"></head>
<body><main id="desktop"></main>${panel ? '<section id="marrow-code" class="marrow-code" hidden></section>' +
  // As the site's page starts it, with what the program tells of a memo line.
  '<script type="module">import("./marrow-code.js").then((panel) => panel.start(Module.lineSites));</script>'
  : ''}<script>
var Module = {
  arguments: ${JSON.stringify(args)},
  print: function (text) { console.log(text); },
  printErr: function (text) { console.log(text); },
  onExit: function (code) { window.marrowExit = code; },
  onAbort: function (what) { console.log('aborted: ' + what); window.marrowExit = 134; },
};
</script><script src="${basename(program)}"></script></body></html>`;

const server = createServer((request, response) => {
  const path = new URL(request.url, 'http://localhost').pathname;
  if (path === '/') {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(page_html);
    return;
  }
  const file = files[path];
  if (!file) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': file[1] }).end(readFileSync(file[0]));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));

const browser = await launch();
let exitCode = 1;
try {
  const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  page.on('console', (message) => console.log(message.text()));
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.marrowExit !== undefined, null,
                             { timeout: 240000, polling: 100 });
  exitCode = await page.evaluate(() => window.marrowExit);
} finally {
  await browser.close();
  server.close();
}
process.exit(exitCode);
