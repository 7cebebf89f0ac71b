// The site's static file server for local use, on the loopback interface only:
// the files, their precompressed copies (.br, .gz) to a browser that takes
// them, validators (ETag, Last-Modified; 304) and single ranges. Each answer
// comes from one open file, with that file's length and validators, so that a
// file replaced while it is asked for (the site rebuilt while it is served) is
// sent as one version, whole. What a request could use to reach past the
// folder or to stall the server is turned away here first, with a 4xx.
// Usage: node scripts/serve.mjs <folder> [port]   (port 0: any free one)
// Also a module: serve(folder, port, options) resolves to the server once it
// listens; options.headersTimeout (ms, 10 s unless given) bounds the wait for
// a request's headers.
import { constants, realpathSync, statSync } from 'node:fs';
import { open } from 'node:fs/promises';
import { createServer } from 'node:http';
import { join, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { lookup as contentType } from 'mrmime';

function answer(response, status, headers = {}) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
  response.end(`${status}\n`);
}

// The request's path, decoded, or null where it is not one this server
// serves: malformed percent-encoding (also overlong UTF-8), an encoded "/",
// "?" or "#" (which the look-up would read otherwise than this check), a
// NUL, a backslash, or a segment "..".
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

// The files that may answer for path, the preferred first: for each name
// (itself, with .html or .htm, then the folder's index), its copies in the
// encodings that the client takes, then itself.
function candidates(path, acceptEncoding = '') {
  const encodings = [];
  if (/\b(br|brotli)\b/i.test(acceptEncoding))
    encodings.push(['.br', 'br']);
  if (/\bgzip\b/i.test(acceptEncoding))
    encodings.push(['.gz', 'gzip']);
  encodings.push(['', null]);
  const base = path.endsWith('/') ? path.slice(0, -1) : path;
  const names = [];
  for (const extension of ['', '.html', '.htm'])
    if (base !== '')
      names.push(base + extension);
  for (const extension of ['', '.html', '.htm'])
    names.push(`${base}/index${extension}`);
  return names.flatMap((name) => encodings.map(([suffix, encoding]) =>
    ({ name, file: name + suffix, encoding })));
}

// Whether each file that may answer for path is a plain file or folder whose
// real place is inside root: a symbolic link out of the folder, a FIFO or a
// device is not.
function inside(root, path) {
  for (const { file } of candidates(path, 'br, gzip')) {
    let real;
    let stats;
    try {
      real = realpathSync(join(root, file));
      stats = statSync(real);
    } catch {
      continue; // not there: not sent either
    }
    if (real !== root && !real.startsWith(root + sep))
      return false;
    if (!stats.isFile() && !stats.isDirectory())
      return false;
  }
  return true;
}

// The first file that answers for path, open, with its own stats:
// {handle, stats, name, encoding}, or null. Opened without waiting for a
// writer, should a FIFO take a file's place after the check above.
async function openFile(root, path, acceptEncoding) {
  for (const candidate of candidates(path, acceptEncoding)) {
    let handle;
    try {
      handle = await open(join(root, candidate.file), constants.O_RDONLY | constants.O_NONBLOCK);
    } catch (error) {
      if (['ENOENT', 'ENOTDIR', 'EISDIR', 'ELOOP', 'EACCES', 'ENXIO'].includes(error.code))
        continue;
      throw error;
    }
    const stats = await handle.stat();
    if (stats.isFile())
      return { handle, stats, ...candidate };
    await handle.close();
    if (!stats.isDirectory())
      return null;
  }
  return null;
}

const etagOf = (stats) => `W/"${stats.size}-${Math.floor(stats.mtimeMs)}"`;

// Whether the client's copy is this file still (If-None-Match, else
// If-Modified-Since), compared weakly as RFC 9110 says for GET and HEAD.
function fresh(request, stats) {
  const tags = request.headers['if-none-match'];
  if (tags !== undefined) {
    const ours = etagOf(stats).slice(2);
    return tags.split(',').some((tag) => {
      tag = tag.trim();
      return tag === '*' || (tag.startsWith('W/') ? tag.slice(2) : tag) === ours;
    });
  }
  const since = Date.parse(request.headers['if-modified-since'] ?? '');
  return !Number.isNaN(since) && Math.floor(stats.mtimeMs / 1000) * 1000 <= since;
}

// The one range of the file that the request asks for: [start, end], both
// within the file ("bytes=0-" and an end past the file reach to its end);
// 'unsatisfiable' for a start past the end; null to send the whole file,
// which HTTP allows for any other Range (several ranges, a suffix, an end
// before its start) and for an If-Range that is not this file's date (an
// entity tag never matches there: this server's are weak).
function rangeOf(request, stats) {
  const range = request.headers.range;
  if (range === undefined)
    return null;
  const ifRange = request.headers['if-range'];
  if (ifRange !== undefined && Date.parse(ifRange) !== Math.floor(stats.mtimeMs / 1000) * 1000)
    return null;
  const parts = /^bytes=(\d+)-(\d*)$/.exec(range);
  if (!parts)
    return null;
  const start = Number(parts[1]);
  const end = parts[2] === '' ? Infinity : Number(parts[2]);
  if (end < start)
    return null;
  if (start >= stats.size)
    return 'unsatisfiable';
  return [start, Math.min(end, stats.size - 1)];
}

// Sends the open file: its headers from its own stats, then its bytes (or
// the range's) from the same handle. A file cut shorter while it is read
// leaves the answer short: the connection is closed then, so that the client
// sees it cut instead of taking it for whole.
async function send(request, response, found) {
  const { handle, stats, name, encoding } = found;
  let type = contentType(name) ?? 'application/octet-stream';
  if (type === 'text/html')
    type += '; charset=utf-8';
  const headers = {
    'Content-Type': type,
    'Last-Modified': new Date(stats.mtimeMs).toUTCString(),
    'ETag': etagOf(stats),
    'Cache-Control': 'no-cache',
    'Vary': 'Accept-Encoding',
    'Accept-Ranges': 'bytes',
  };
  if (encoding)
    headers['Content-Encoding'] = encoding;
  if (fresh(request, stats)) {
    await handle.close();
    response.writeHead(304, headers).end();
    return;
  }
  const range = rangeOf(request, stats);
  if (range === 'unsatisfiable') {
    await handle.close();
    answer(response, 416, { 'Content-Range': `bytes */${stats.size}` });
    return;
  }
  const [start, end] = range ?? [0, stats.size - 1];
  const length = end - start + 1;
  headers['Content-Length'] = length;
  if (range)
    headers['Content-Range'] = `bytes ${start}-${end}/${stats.size}`;
  response.writeHead(range ? 206 : 200, headers);
  // A client that has gone while the file was opened is sent nothing more.
  if (request.method === 'HEAD' || length === 0 || response.destroyed) {
    await handle.close();
    response.end();
    return;
  }
  const bytes = handle.createReadStream({ start, end });
  let sent = 0;
  bytes.on('data', (chunk) => {
    sent += chunk.length;
    if (!response.write(chunk))
      bytes.pause();
  });
  response.on('drain', () => bytes.resume());
  bytes.on('end', () => {
    if (sent === length)
      response.end();
    else
      response.destroy();
  });
  bytes.on('error', () => response.destroy());
  response.on('close', () => bytes.destroy());
}

const allowed = { Allow: 'GET, HEAD' };
// A request line of a method this server does not know (rather than no
// request line at all).
const requestLine = /^[!#$%&'*+.^_`|~0-9A-Za-z-]+ [^ \r\n]+ HTTP\/1\.[01]\r\n/;

export function serve(folder, port = 0, { headersTimeout = 10000 } = {}) {
  const root = realpathSync(folder);
  if (!statSync(root).isDirectory())
    throw new Error(`${folder} is not a folder`);
  // Each request looks its file up anew, so that a rebuilt site is served as
  // it is now. The wait for headers is checked often enough to hold to it.
  const server = createServer({
    headersTimeout,
    connectionsCheckingInterval: Math.max(10, Math.min(1000, headersTimeout / 4)),
  }, async (request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        answer(response, 405, allowed);
        return;
      }
      const path = pathOf(request.url);
      if (path === null) {
        answer(response, 400);
        return;
      }
      const found = inside(root, path) &&
                    await openFile(root, path, request.headers['accept-encoding']);
      if (!found) {
        answer(response, 404);
        return;
      }
      await send(request, response, found);
    } catch {
      if (response.headersSent)
        response.destroy();
      else
        answer(response, 500);
    }
  });
  const refuse = (socket, status) => {
    if (socket.writable)
      socket.end(`HTTP/1.1 ${status}\r\n${status.startsWith('405') ? 'Allow: GET, HEAD\r\n' : ''}` +
                 'Content-Length: 0\r\nConnection: close\r\n\r\n');
    else
      socket.destroy();
  };
  // CONNECT (a tunnel) is not served here: answered, not dropped.
  server.on('connect', (request, socket) => refuse(socket, '405 Method Not Allowed'));
  // Requests that Node.js cannot parse (a 100 KB URL, a broken header, a
  // method HTTP does not define) or whose headers came too slowly: answered
  // by a status line, each connection on its own.
  server.on('clientError', (error, socket) => {
    refuse(socket, error.code === 'HPE_HEADER_OVERFLOW' ? '431 Request Header Fields Too Large'
                 : error.code === 'HPE_INVALID_METHOD' && requestLine.test(String(error.rawPacket ?? ''))
                   ? '501 Not Implemented'
                 : error.code === 'ERR_HTTP_REQUEST_TIMEOUT' ? '408 Request Timeout'
                 : '400 Bad Request');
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
