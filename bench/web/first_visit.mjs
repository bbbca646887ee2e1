// The bytes of a first visit to the drill's page, from the server's own log: a static server on
// 127.0.0.1 that compresses as a web server would (gzip -9 for every file but the PNGs, ETag
// revalidation, Cache-Control: no-cache) logs the bytes it writes to the socket for each request,
// headers included. A fresh Chromium context opens the page and every request up to 10 s after
// its first frame counts, the service worker's included; the baseline is one request of each of
// the drill's page's own files (the site but the worksheet page's five), from the same server.
//   node bench/web/first_visit.mjs [SITE-DIR]    (after tools/check-web.sh, which builds the site
//                                                 and installs the npm packages in tests/web)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import {launch, siteDir} from '../../tests/web/lib.mjs';

import {webServer} from './web_server.mjs';

const site = path.resolve(process.argv[2] || siteDir);
const kVisits = 5;
const kAfterFirstFrameMs = 10000;
const kSheetFiles = new Set(
    ['sheet.html', 'sheet.css', 'sheet.js', 'factor-drill-sheet.js', 'factor-drill-sheet.wasm']);
const logServer = () => webServer(site);

const sum = (entries) => entries.reduce((total, entry) => total + entry.bytes, 0);
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// One request of each of the drill's page's files, as a browser asks for them (gzip accepted).
async function baseline() {
  const server = await logServer();
  const names = fs.readdirSync(site).filter((name) => !kSheetFiles.has(name) && name !== 'index.html');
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
