// The bytes of a first visit to the drill's page, from the server's own log: a static server on
// 127.0.0.1 that compresses as a web server would (gzip -9 for every file but the PNGs, ETag
// revalidation, Cache-Control: no-cache) logs the bytes it writes to the socket for each request,
// headers included. A fresh Chromium context opens the page and every request up to 10 s after
// its first frame counts, the service worker's included; the baseline is one request of each of
// the drill's page's own files (the site but the worksheet page's five), from the same server.
//   node bench/web/first_visit.mjs [SITE-DIR]    (after tools/check-web.sh, which builds the site
//                                                 and installs the npm packages in tests/web)
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

import {launch, listen, siteDir} from '../../tests/web/lib.mjs';

const site = path.resolve(process.argv[2] || siteDir);
const kVisits = 5;
const kAfterFirstFrameMs = 10000;
const kSheetFiles = new Set(
    ['sheet.html', 'sheet.css', 'sheet.js', 'factor-drill-sheet.js', 'factor-drill-sheet.wasm']);
const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Each file as served: its type, its ETag and its body, raw and gzip -9.
const files = new Map(fs.readdirSync(site).map((name) => {
  const raw = fs.readFileSync(path.join(site, name));
  return [name, {
    type: kTypes[path.extname(name)] || 'application/octet-stream',
    etag: `"${crypto.createHash('sha256').update(raw).digest('hex').slice(0, 16)}"`,
    raw,
    gzip: zlib.gzipSync(raw, {level: 9}),
  }];
}));

// The server, whose log lists {name, status, bytes} for every answer, `bytes` as written to the
// socket.
async function logServer() {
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

const sum = (entries) => entries.reduce((total, entry) => total + entry.bytes, 0);
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// One request of each of the drill's page's files, as a browser asks for them (gzip accepted).
async function baseline() {
  const server = await logServer();
  const names = [...files.keys()].filter((name) => !kSheetFiles.has(name) && name !== 'index.html');
  for (const name of ['', ...names]) {
    await new Promise((resolve, reject) => {
      http.get(`${server.url}${name}`, {headers: {'Accept-Encoding': 'gzip, deflate, br'}},
               (response) => response.on('data', () => {}).on('end', resolve)).on('error', reject);
    });
  }
  await new Promise((resolve) => setTimeout(resolve, 100));
  const log = [...server.log];
  await server.stop();
  return log;
}

// A first visit in a fresh context: the log up to kAfterFirstFrameMs after the first frame.
async function visit(browser) {
  const server = await logServer();
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => performance.getEntriesByName('first-frame').length > 0);
  await page.waitForTimeout(kAfterFirstFrameMs);
  const log = [...server.log];
  await context.close();
  await server.stop();
  return log;
}

function table(log) {
  const byName = new Map();
  for (const {name, status, bytes} of log) {
    const row = byName.get(name) || {requests: [], bytes: 0};
    row.requests.push(status);
    row.bytes += bytes;
    byName.set(name, row);
  }
  const rows = [...byName].map(
      ([name, row]) => `| ${name} | ${row.requests.join(', ')} | ${row.bytes} |`);
  return ['| file | answers | bytes |', '|---|---|---:|', ...rows,
          `| total | ${log.length} | ${sum(log)} |`].join('\n');
}

const own = await baseline();
const browser = await launch();
const visits = [];
for (let i = 0; i < kVisits; ++i) visits.push(await visit(browser));
await browser.close();

const visitBytes = visits.map(sum);
const ownBytes = sum(own);
console.log(`The drill's page's own files, one request each (the baseline):\n${table(own)}\n`);
const medianVisit = visits[visitBytes.indexOf(median(visitBytes))];
console.log(`A first visit, up to ${kAfterFirstFrameMs / 1000} s after the first frame ` +
            `(the median of ${kVisits}):\n${table(medianVisit)}\n`);
console.log(`first visit: ${visitBytes.join(', ')} bytes; median ${median(visitBytes)}, ` +
            `${(median(visitBytes) / ownBytes).toFixed(3)}x the page's own ${ownBytes} ` +
            `(target within 1.05x)`);
