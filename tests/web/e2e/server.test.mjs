// The site's server (scripts/serve.mjs), as scripts/run.sh --web starts it:
// hostile and malformed requests, sent as raw bytes, each get a status line
// (4xx, 501) and the server goes on answering; a file replaced while it is
// asked for is sent whole; the site is sent compressed with validators; a
// start that cannot serve says why in one line.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, renameSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { networkInterfaces, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { serve } from '../../../scripts/serve.mjs';
import { sites } from './harness.mjs';

const script = join(dirname(fileURLToPath(import.meta.url)), '../../../scripts/serve.mjs');

// A folder with what a hostile request would reach for: links out of it, a
// FIFO, a folder named index.html.
const folder = mkdtempSync(join(tmpdir(), 'marrow-serve-'));
writeFileSync(join(folder, 'index.html'), '<!doctype html><title>t</title>');
writeFileSync(join(folder, 'a.txt'), 'plain text, long enough to be worth compressing. '.repeat(20));
writeFileSync(join(folder, 'secret.txt'), 'not to be reached through an encoding');
symlinkSync('/etc/passwd', join(folder, 'outside'));
symlinkSync('/etc', join(folder, 'outdir'));
symlinkSync('a.txt', join(folder, 'inside.txt'));
execFileSync('mkfifo', [join(folder, 'fifo')]);
mkdirSync(join(folder, 'dir/index.html'), { recursive: true });

let server;
let realServer;
before(async () => {
  server = await serve(folder);
  realServer = await serve(sites.real);
});
after(() => {
  server.close();
  realServer.close();
  rmSync(folder, { recursive: true, force: true });
});

// The status of the answer to raw request bytes (null: no answer).
function raw(port, bytes) {
  return new Promise((done) => {
    const socket = connect(port, '127.0.0.1');
    let got = '';
    socket.setTimeout(5000, () => socket.destroy());
    socket.on('data', (chunk) => {
      got += chunk.toString('latin1');
      if (got.includes('\r\n'))
        socket.destroy();
    });
    socket.on('close', () => {
      const status = /^HTTP\/1\.1 (\d{3})/.exec(got);
      done(status ? Number(status[1]) : null);
    });
    socket.on('error', () => {});
    socket.write(bytes);
  });
}
// The whole answer to raw request bytes, read until the server closes the
// connection: {status, headers, body}, or null where no status line came.
function exchange(port, bytes) {
  return new Promise((done) => {
    const socket = connect(port, '127.0.0.1');
    const chunks = [];
    socket.setTimeout(5000, () => socket.destroy());
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('close', () => {
      const got = Buffer.concat(chunks);
      const end = got.indexOf('\r\n\r\n');
      const status = /^HTTP\/1\.1 (\d{3})/.exec(got.toString('latin1'));
      if (!status || end < 0) {
        done(null);
        return;
      }
      const headers = {};
      for (const line of got.subarray(0, end).toString('latin1').split('\r\n').slice(1)) {
        const colon = line.indexOf(':');
        headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
      }
      done({ status: Number(status[1]), headers, body: got.subarray(end + 4) });
    });
    socket.on('error', () => {});
    socket.write(bytes);
  });
}
const get = (port, path, headers = '') =>
  raw(port, `GET ${path} HTTP/1.1\r\nHost: 127.0.0.1\r\n${headers}Connection: close\r\n\r\n`);

async function fetchFrom(target, path, headers = {}) {
  const response = await fetch(`http://127.0.0.1:${target.address().port}${path}`, { headers });
  await response.arrayBuffer();
  return response;
}

const hostile = [
  ['a lone percent sign', 'GET /% HTTP/1.1\r\n', 400],
  ['a truncated UTF-8 sequence', 'GET /%E0%A4%A HTTP/1.1\r\n', 400],
  ['overlong UTF-8 dots', 'GET /%C0%AE%C0%AE/ HTTP/1.1\r\n', 400],
  ['overlong UTF-8 dots and slash', 'GET /%C0%AE%C0%AE%C0%AFetc/passwd HTTP/1.1\r\n', 400],
  ['plain traversal', 'GET /../../etc/passwd HTTP/1.1\r\n', 400],
  ['traversal with encoded dots', 'GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\n', 400],
  ['traversal with encoded slashes', 'GET /..%2F..%2Fetc%2Fpasswd HTTP/1.1\r\n', 400],
  ['traversal with encoded backslashes', 'GET /..%5C..%5Cetc%5Cpasswd HTTP/1.1\r\n', 400],
  ['traversal with backslashes', 'GET /..\\..\\etc\\passwd HTTP/1.1\r\n', 400],
  ['traversal encoded twice', 'GET /%252e%252e/%252e%252e/etc/passwd HTTP/1.1\r\n', 404],
  ['traversal after a folder', 'GET /dir/../../etc/passwd HTTP/1.1\r\n', 400],
  ['an encoded NUL', 'GET /a.txt%00.html HTTP/1.1\r\n', 400],
  ['an absolute URL', 'GET http://127.0.0.1/a.txt HTTP/1.1\r\n', 400],
  ['a symbolic link to a file outside', 'GET /outside HTTP/1.1\r\n', 404],
  ['a symbolic link to a folder outside', 'GET /outdir/passwd HTTP/1.1\r\n', 404],
  ['a FIFO', 'GET /fifo HTTP/1.1\r\n', 404],
  ['a folder named index.html', 'GET /dir/ HTTP/1.1\r\n', 404],
  ['a folder named index.html, by name', 'GET /dir/index.html HTTP/1.1\r\n', 404],
  ['POST', 'POST /a.txt HTTP/1.1\r\nContent-Length: 3\r\n', 405, 'abc'],
  ['DELETE', 'DELETE /a.txt HTTP/1.1\r\n', 405],
  ['PUT', 'PUT /a.txt HTTP/1.1\r\nContent-Length: 0\r\n', 405],
  ['OPTIONS', 'OPTIONS * HTTP/1.1\r\n', 405],
  // Node.js's parser refuses a method that HTTP does not define.
  ['a made-up method', 'BREW /a.txt HTTP/1.1\r\n', 501],
  ['CONNECT', 'CONNECT 127.0.0.1:22 HTTP/1.1\r\n', 405],
  ['a method HTTP defines for others', 'PROPFIND /a.txt HTTP/1.1\r\n', 405],
  ['a 100 KB URL', `GET /${'a'.repeat(100 * 1024)} HTTP/1.1\r\n`, 431],
  ['a broken request line', 'HELLO\r\n', 400],
  ['a range past the end', 'GET /a.txt HTTP/1.1\r\nRange: bytes=5000-6000\r\n', 416],
];

test('hostile requests: each answered with a status line, and the server still answers', async () => {
  const port = server.address().port;
  for (const [what, head, status, body = ''] of hostile) {
    const answered = await raw(port, `${head}Host: 127.0.0.1\r\nConnection: close\r\n\r\n${body}`);
    assert.equal(answered, status, what);
    assert.equal(await get(port, '/a.txt'), 200, `after ${what}`);
  }
});

test('files inside the folder are served, ranges that are not sound whole', async () => {
  const port = server.address().port;
  for (const [path, headers, status] of [
    ['/', '', 200],
    ['/inside.txt', '', 200],
    ['/a.txt', 'Range: bytes=0-9\r\n', 206],
    ['/a.txt', 'Range: bytes=9-2\r\n', 200],
    ['/a.txt', 'Range: bytes=-5\r\n', 200],
    ['/a.txt', 'Range: bytes=0-1,4-5\r\n', 200],
    ['/a.txt', 'Range: pages=1\r\n', 200],
  ])
    assert.equal(await get(port, path, headers), status, `${path} ${headers}`);
});

test('a range that ends past the file gets the bytes to its end, 206', async () => {
  const whole = await exchange(server.address().port, 'GET /a.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n' +
                                                      'Connection: close\r\n\r\n');
  const size = whole.body.length;
  for (const [range, first] of [['bytes=0-9007199254740992', 0], [`bytes=5-${size}`, 5],
                                ['bytes=7-', 7]]) {
    const answer = await exchange(server.address().port,
                                  `GET /a.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: ${range}\r\n` +
                                  'Connection: close\r\n\r\n');
    assert.equal(answer.status, 206, range);
    assert.equal(answer.headers['content-range'], `bytes ${first}-${size - 1}/${size}`, range);
    assert.equal(Number(answer.headers['content-length']), size - first, range);
    assert.deepEqual(answer.body, whole.body.subarray(first), range);
  }
});

// A file of the site rewritten while it is asked for, as scripts/run.sh --web
// serves while the site is rebuilt: each answer is one version of the file,
// whole, with that version's length, or the connection is cut; never a 500,
// never a body longer than its Content-Length.
test('a file rewritten during 1,000 requests: every answer whole, or refused', async () => {
  const file = join(folder, 'changing.txt');
  const versions = ['short version\n'.repeat(3), 'a much longer version\n'.repeat(4000)];
  const writers = [
    // As the build writes the site: a whole new file renamed into place.
    ['renamed into place', (text) => {
      writeFileSync(`${file}.new`, text);
      renameSync(`${file}.new`, file);
    }, true],
    // As an editor or a careless tool may: the file cut and written again.
    ['written in place', (text) => writeFileSync(file, text), false],
  ];
  for (const [how, write, whole] of writers) {
    write(versions[0]);
    let writing = true;
    let turn = 0;
    const rewrite = () => {
      if (!writing)
        return;
      write(versions[++turn % 2]);
      setImmediate(rewrite);
    };
    rewrite();
    const seen = { whole: 0, refused: 0 };
    try {
      const port = server.address().port;
      for (let round = 0; round < 125; ++round) {
        const answers = await Promise.all(Array.from({ length: 8 }, () =>
          exchange(port, 'GET /changing.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: identity\r\n' +
                         'Connection: close\r\n\r\n')));
        for (const answer of answers) {
          if (answer === null) {
            ++seen.refused;
            continue;
          }
          assert.equal(answer.status, 200, `${how}: ${answer.status}`);
          const length = Number(answer.headers['content-length']);
          assert.ok(answer.body.length <= length,
                    `${how}: ${answer.body.length} bytes after a Content-Length of ${length}`);
          if (answer.body.length < length) {
            ++seen.refused; // cut off: the client sees it incomplete
            continue;
          }
          if (whole)
            assert.ok(versions.includes(answer.body.toString()), `${how}: a torn body`);
          ++seen.whole;
        }
      }
    } finally {
      writing = false;
    }
    console.log(`# ${how}: ${seen.whole} whole, ${seen.refused} refused or cut`);
    assert.ok(seen.whole > 0, how);
    // The build's way never needs a refusal.
    if (whole)
      assert.equal(seen.refused, 0, how);
  }
  rmSync(file);
});

test('a request whose headers do not arrive in time is answered 408 and closed', async () => {
  const impatient = await serve(folder, 0, { headersTimeout: 300 });
  try {
    const port = impatient.address().port;
    assert.equal(await raw(port, 'GET /a.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n'), 408);
    assert.equal(await get(port, '/a.txt'), 200);
  } finally {
    impatient.close();
  }
});

test('a file that goes away is not found, and the server goes on', async () => {
  const file = join(folder, 'brief.txt');
  writeFileSync(file, 'here for a moment');
  assert.equal((await fetchFrom(server, '/brief.txt')).status, 200);
  rmSync(file);
  assert.equal((await fetchFrom(server, '/brief.txt')).status, 404);
  assert.equal((await fetchFrom(server, '/a.txt')).status, 200);
});

test('the site: compressed copies with their encoding, validators, and 304', async () => {
  for (const [path, type] of [['/', 'text/html'], ['/marrow.js', 'text/javascript'],
                              ['/marrow.wasm', 'application/wasm'], ['/marrow.css', 'text/css'],
                              ['/manifest.webmanifest', 'application/manifest+json'],
                              ['/sw.js', 'text/javascript']]) {
    for (const encoding of ['br', 'gzip']) {
      const first = await fetchFrom(realServer, path, { 'Accept-Encoding': encoding });
      assert.equal(first.status, 200, path);
      assert.equal(first.headers.get('content-encoding'), encoding, path);
      assert.ok(first.headers.get('content-type').startsWith(type), path);
      assert.match(first.headers.get('vary'), /Accept-Encoding/);
      assert.ok(first.headers.get('last-modified'), path);
      const etag = first.headers.get('etag');
      assert.ok(etag, path);
      const again = await fetchFrom(realServer, path, { 'Accept-Encoding': encoding,
                                                        'If-None-Match': etag });
      assert.equal(again.status, 304, path);
    }
  }
  const plain = await fetchFrom(realServer, '/marrow.wasm', { 'Accept-Encoding': 'identity' });
  assert.equal(plain.headers.get('content-encoding'), null);
});

test('a start that cannot serve says why in one line, exit code 1', async () => {
  const taken = server.address().port;
  for (const [what, args, said] of [
    ['a taken port', [folder, String(taken)], /port .* taken/],
    ['a port that is not a number', [folder, 'eighty'], /not a number/],
    ['a port out of range', [folder, '70000'], /not a number from 0 to 65535/],
    ['a missing folder', [join(folder, 'nowhere')], /does not exist/],
    ['a file for a folder', [join(folder, 'a.txt')], /not a folder/],
  ]) {
    const run = spawnSync(process.execPath, [script, ...args], { encoding: 'utf8', timeout: 10000 });
    assert.equal(run.status, 1, what);
    assert.equal(run.stdout, '', what);
    assert.equal(run.stderr.trimEnd().split('\n').length, 1, `${what}: ${run.stderr}`);
    assert.match(run.stderr, said, what);
  }
});

test('it listens on the loopback interface alone and says where', async () => {
  const child = spawn(process.execPath, [script, folder, '0']);
  try {
    const line = await new Promise((done) => child.stdout.once('data', (data) => done(`${data}`)));
    assert.match(line, /^http:\/\/127\.0\.0\.1:\d+\/\n$/);
    const port = Number(/:(\d+)\//.exec(line)[1]);
    const others = Object.values(networkInterfaces()).flat()
                         .filter((address) => !address.internal && address.family === 'IPv4');
    for (const { address } of others) {
      const refused = await new Promise((done) => {
        const socket = connect(port, address);
        socket.on('connect', () => { socket.destroy(); done(false); });
        socket.on('error', () => done(true));
      });
      assert.ok(refused, `answered on ${address}`);
    }
  } finally {
    child.kill();
  }
});
