// A static server on 127.0.0.1 that answers as a web server would: gzip -9 for every file but the
// PNGs (to a browser that accepts it), an ETag with its 304, Cache-Control: no-cache. Its log
// lists {name, status, bytes} for every answer, `bytes` as written to the socket, headers
// included. bench/web/first_visit.mjs counts a first visit's bytes with it, and
// bench/web/figures.mjs serves both pages from it under the slow link.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

import {kTypes, listen} from '../../tests/web/lib.mjs';

// Each file of `dir` as served, by name: its type, its ETag and its body, raw and gzip -9.
export function servedFiles(dir) {
  return new Map(fs.readdirSync(dir).map((name) => {
    const raw = fs.readFileSync(path.join(dir, name));
    return [name, {
      type: kTypes[path.extname(name)] || 'application/octet-stream',
      etag: `"${crypto.createHash('sha256').update(raw).digest('hex').slice(0, 16)}"`,
      raw,
      gzip: zlib.gzipSync(raw, {level: 9}),
    }];
  }));
}

// The server of the files of `dir` (its folder's address is its index.html): {url, stop, log}.
export async function webServer(dir) {
  const files = servedFiles(dir);
  const log = [];
  const server = http.createServer((request, response) => {
    const socket = request.socket;
    const before = socket.bytesWritten;
    const pathname = new URL(request.url, 'http://127.0.0.1').pathname;
    const name = pathname === '/' ? 'index.html' : pathname.slice(1);
    const file = files.get(name);
    response.on('finish', () => {
      log.push({name, status: response.statusCode, bytes: socket.bytesWritten - before});
    });
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    const headers = {'Content-Type': file.type, 'Cache-Control': 'no-cache', 'ETag': file.etag};
    if (request.headers['if-none-match'] === file.etag) {
      response.writeHead(304, headers).end();
      return;
    }
    const accepted = request.headers['accept-encoding'] || '';
    const gzip = file.type !== 'image/png' && /\bgzip\b/.test(accepted);
    const body = gzip ? file.gzip : file.raw;
    response.writeHead(200, {
      ...headers,
      ...(gzip ? {'Content-Encoding': 'gzip', 'Vary': 'Accept-Encoding'} : {}),
      'Content-Length': body.length,
    });
    response.end(body);
  });
  return {...await listen(server), log};
}
