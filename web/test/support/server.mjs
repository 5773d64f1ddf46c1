// The site served from 127.0.0.1 as a web server would send it: gzip when asked for, and kept by the browser
// only as long as the server confirms it (an ETag asked after on every use). Each server tallies what it
// sent, so a figure can count the bytes of a whole visit, the service worker's fetches included.

import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

export function serve(folder, port = 0) {
  const compressed = new Map();
  // Every response: its file, status and the bytes of its body as sent.
  const sent = [];
  const gzipped = (file, body) => {
    if (!compressed.has(file)) compressed.set(file, gzipSync(body, { level: 9 }));
    return compressed.get(file);
  };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '');
    const file = path.join(folder, name || 'index.html');
    if (!file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = readFileSync(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    // Compressed as any web server would send it, so a throttled link carries the real bytes.
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    const tag = `"${createHash('sha256').update(body).digest('hex').slice(0, 16)}${gzip ? '-gz' : ''}"`;
    const headers = { 'Cache-Control': 'no-cache', ETag: tag, Vary: 'Accept-Encoding' };
    if (request.headers['if-none-match'] === tag) {
      sent.push({ name, status: 304, bytes: 0 });
      response.writeHead(304, headers).end();
      return;
    }
    const payload = gzip ? gzipped(file, body) : body;
    sent.push({ name, status: 200, bytes: payload.length });
    response.writeHead(200, {
      ...headers,
      'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
      ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
    });
    response.end(payload);
  });
  server.sent = sent;
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

export const urlOf = (server) => `http://127.0.0.1:${server.address().port}/index.html`;

export const stopServing = (server) => new Promise((resolve) => {
  server.closeAllConnections();
  server.close(resolve);
});
