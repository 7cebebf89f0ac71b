// The program's 32 px icon as the page has it twice before the first click
// (the tab's marrow-32.png and the module's MAINICON): the same pixels in
// the smallest PNG of those tried (the colours as they are or as a palette,
// each with each of PNG's filters for every row, at zlib's best), without the
// ancillary chunks, which a browser does not need. rsvg-convert's file is
// about twice that.
// Usage: node small_png.mjs <png> <smaller png>
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { deflateSync, inflateSync } from 'node:zlib';
import { writeWhole } from './place.mjs';

const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

function chunks(png) {
  if (!png.subarray(0, 8).equals(signature))
    throw new Error('not a PNG');
  const found = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    found.push({ type: png.toString('latin1', at + 4, at + 8), data: png.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return found;
}

const paeth = (a, b, c) => {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
};
// What filter type predicts for a byte from its left, upper and upper-left neighbours.
const predict = [() => 0, (a) => a, (a, b) => b, (a, b) => (a + b) >> 1, paeth];

// The image's rows, unfiltered: 8-bit RGBA, not interlaced (what rsvg-convert writes).
function pixels(png) {
  const all = chunks(png);
  const header = all.find((chunk) => chunk.type === 'IHDR').data;
  const [width, height] = [header.readUInt32BE(0), header.readUInt32BE(4)];
  if (header[8] !== 8 || header[9] !== 6 || header[12] !== 0)
    throw new Error('not an 8-bit RGBA PNG without interlacing');
  const raw = inflateSync(Buffer.concat(all.filter((chunk) => chunk.type === 'IDAT').map((chunk) => chunk.data)));
  const stride = width * 4;
  const rows = [];
  for (let y = 0; y < height; y++) {
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = Buffer.alloc(stride);
    const up = rows[y - 1] ?? Buffer.alloc(stride);
    for (let x = 0; x < stride; x++)
      row[x] = line[x] + predict[raw[y * (stride + 1)]](x >= 4 ? row[x - 4] : 0, up[x], x >= 4 ? up[x - 4] : 0);
    rows.push(row);
  }
  return { width, height, rows };
}

function filtered(rows, bytesPerPixel, type) {
  return Buffer.concat(rows.map((row, y) => {
    const up = rows[y - 1] ?? Buffer.alloc(row.length);
    const line = Buffer.alloc(row.length + 1);
    line[0] = type;
    for (let x = 0; x < row.length; x++) {
      const left = x >= bytesPerPixel ? row[x - bytesPerPixel] : 0;
      const upLeft = x >= bytesPerPixel ? up[x - bytesPerPixel] : 0;
      line[x + 1] = row[x] - predict[type](left, up[x], upLeft);
    }
    return line;
  }));
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])));
  return Buffer.concat([head, data, crc]);
}

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; bit++)
      crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function png(width, height, colourType, rows, bytesPerPixel, extra) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = colourType;
  const data = [0, 1, 2, 3, 4].map((type) => deflateSync(filtered(rows, bytesPerPixel, type), { level: 9, memLevel: 9 }))
    .reduce((best, next) => (next.length < best.length ? next : best));
  return Buffer.concat([signature, chunk('IHDR', header), ...extra, chunk('IDAT', data), chunk('IEND', Buffer.alloc(0))]);
}

export function smallPng(input) {
  const { width, height, rows } = pixels(input);
  const tried = [png(width, height, 6, rows, 4, [])];
  const colours = [...new Set(rows.flatMap((row) => [...Array(width).keys()].map((x) => row.readUInt32BE(x * 4))))];
  if (colours.length <= 256) {
    const index = new Map(colours.map((colour, i) => [colour, i]));
    const indexed = rows.map((row) => Buffer.from([...Array(width).keys()].map((x) => index.get(row.readUInt32BE(x * 4)))));
    const palette = Buffer.concat(colours.map((colour) => Buffer.from([colour >>> 24, (colour >>> 16) & 255, (colour >>> 8) & 255])));
    const alpha = Buffer.from(colours.map((colour) => colour & 255));
    tried.push(png(width, height, 3, indexed, 1, [chunk('PLTE', palette), chunk('tRNS', alpha)]));
  }
  return tried.reduce((best, next) => (next.length < best.length ? next : best));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [source, target] = process.argv.slice(2);
  if (!target) {
    console.error('usage: node small_png.mjs <png> <smaller png>');
    process.exit(2);
  }
  writeWhole(target, smallPng(readFileSync(source)));
}
