// The site's static file server for local use, on the loopback interface only:
// sirv sends the files, their precompressed copies (.br, .gz) to a browser
// that takes them, validators (ETag, Last-Modified; 304) and ranges. What a
// request could use to reach past the folder or to stall the server is turned
// away here first, with a 4xx.
// Usage: node scripts/serve.mjs <folder> [port]   (port 0: any free one)
// Also a module: serve(folder, port) resolves to the server once it listens.
import { realpathSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { join, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import sirv from 'sirv';

function answer(response, status, headers = {}) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
  response.end(`${status}\n`);
}

// The request's path, decoded, or null where it is not one this server
// serves: malformed percent-encoding (also overlong UTF-8), an encoded "/",
// "?" or "#" (which sirv would read otherwise than this check), a NUL, a
// backslash, or a segment "..".
function pathOf(url) {
  if (!url.startsWith('/'))
    return null;
  const raw = url.split(/[?#]/, 1)[0];
  let path;
  try {
    path = decodeURIComponent(raw);
    if (decodeURI(raw) !== path)
      return null;
  } catch {
    return null;
  }
  if (/[\0\\]/.test(path) || path.split('/').includes('..'))
    return null;
  return path;
}

// Whether each file that sirv may send for path (itself, its index.html, with
// .html, compressed) is a plain file or folder whose real place is inside
// root: a symbolic link out of the folder, a FIFO or a device is not.
function inside(root, path) {
  for (const base of [path, `${path}/index`]) {
    for (const extension of ['', '.html', '.htm']) {
      for (const encoding of ['', '.br', '.gz']) {
        const file = join(root, base + extension + encoding);
        let real;
        let stats;
        try {
          real = realpathSync(file);
          stats = statSync(real);
        } catch {
          continue; // not there: sirv does not send it either
        }
        if (real !== root && !real.startsWith(root + sep))
          return false;
        if (!stats.isFile() && !stats.isDirectory())
          return false;
      }
    }
  }
  return true;
}

// A Range header that sirv reads correctly (one range, start <= end) is left;
// any other is dropped, and the whole file sent, as HTTP allows.
function keepSoundRange(request) {
  const range = request.headers.range;
  if (range === undefined)
    return;
  const parts = /^bytes=(\d+)-(\d*)$/.exec(range);
  if (!parts || (parts[2] !== '' && Number(parts[2]) < Number(parts[1])))
    delete request.headers.range;
}

export function serve(folder, port = 0) {
  const root = realpathSync(folder);
  if (!statSync(root).isDirectory())
    throw new Error(`${folder} is not a folder`);
  // Looked up on each request, so that a rebuilt site is served as it is now.
  const files = sirv(root, { dev: true, etag: true, brotli: true, gzip: true });
  const server = createServer((request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        answer(response, 405, { Allow: 'GET, HEAD' });
        return;
      }
      const path = pathOf(request.url);
      if (path === null) {
        answer(response, 400);
        return;
      }
      if (!inside(root, path)) {
        answer(response, 404);
        return;
      }
      keepSoundRange(request);
      // A file that goes between the look-up and its reading: the answer is
      // cut off, and the server goes on.
      response.on('pipe', (source) => source.on('error', () => response.destroy()));
      files(request, response, () => answer(response, 404));
    } catch {
      if (response.headersSent)
        response.destroy();
      else
        answer(response, 500);
    }
  });
  // Requests that Node.js cannot parse (a 100 KB URL, a broken header):
  // answered 4xx by Node.js itself, each connection on its own.
  server.on('clientError', (error, socket) => {
    if (socket.writable)
      socket.end(error.code === 'HPE_HEADER_OVERFLOW'
                     ? 'HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\n\r\n'
                     : 'HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else
      socket.destroy();
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', failed);
      done(server);
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, portText = '8080'] = process.argv.slice(2);
  const fail = (message) => {
    console.error(`serve.mjs: ${message}`);
    process.exit(1);
  };
  if (!folder)
    fail('usage: node scripts/serve.mjs <folder> [port]');
  const port = Number(portText);
  if (!/^\d+$/.test(portText) || port > 65535)
    fail(`the port ${portText} is not a number from 0 to 65535`);
  let stats;
  try {
    stats = statSync(folder);
  } catch {
    fail(`the folder ${folder} does not exist`);
  }
  if (!stats.isDirectory())
    fail(`${folder} is not a folder`);
  try {
    const server = await serve(folder, port);
    console.log(`http://127.0.0.1:${server.address().port}/`);
  } catch (error) {
    fail(error.code === 'EADDRINUSE' ? `the port ${port} is taken on 127.0.0.1`
         : error.code === 'EACCES' ? `the port ${port} may not be used by this user`
         : error.message);
  }
}
