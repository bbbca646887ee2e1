// Figures of the web page: the site's bytes, navigation to the first frame beside the minimal
// canvas page (bench/web/minimal.mjs), as it comes and as a slow phone on a slow link would have
// it (kSlow, both pages then served as a web server serves them, compressed: web_server.mjs), the
// idle tab's CPU beside a blank page, and key-to-frame latency, in Debian's headless Chromium.
//   node bench/web/figures.mjs [SITE-DIR]     (after tools/check-web.sh, which builds the site and
//                                             installs the npm packages in tests/web)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {launch, serve, siteDir} from '../../tests/web/lib.mjs';

import {minimalPage} from './minimal.mjs';
import {webServer} from './web_server.mjs';

const site = path.resolve(process.argv[2] || siteDir);
const kLoads = 10;
const kIdleMs = 10000;
// Time for the page to settle after its first frame (service worker, first look at the queue).
const kSettleMs = 2000;
const kExercises = 40;
// A slow phone on a slow link: the CPU four times slower, 1.6 Mbit/s down, 750 kbit/s up, 150 ms
// of latency.
const kSlow = {
  cpuRate: 4,
  network: {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8},
};

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function ms(value) { return value.toFixed(1); }

function siteBytes() {
  const rows = [];
  let raw = 0;
  let gzipped = 0;
  for (const name of fs.readdirSync(site).sort()) {
    const data = fs.readFileSync(path.join(site, name));
    const gz = zlib.gzipSync(data, {level: 9}).length;
    rows.push(`| ${name} | ${data.length} | ${gz} |`);
    raw += data.length;
    gzipped += gz;
  }
  rows.push(`| **total** | ${raw} | **${gzipped}** (${(gzipped / 1024).toFixed(0)} KiB) |`);
  return ['| file | bytes | gzip -9 |', '|---|---|---|', ...rows].join('\n');
}

async function firstFrameMs(page) {
  await page.waitForFunction(() => performance.getEntriesByName('first-frame').length > 0);
  return page.evaluate(() => performance.getEntriesByName('first-frame')[0].startTime);
}

// Fresh contexts (nothing cached), then reloads of one context each, the drill's under its
// service worker; the drill's page and the minimal page in turn, so that both meet the same load
// on the machine. The minimal page has no service worker: its reloads come from the server again,
// with the browser's compiled code for it kept.
// `slow`, when given, is put on every page before it loads (kSlow).
async function slowDown(context, page, slow) {
  if (!slow) return;
  const session = await context.newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', {rate: slow.cpuRate});
  await session.send('Network.emulateNetworkConditions', slow.network);
}

async function firstFrames(browser, urls, slow = null) {
  const cold = urls.map(() => []);
  for (let i = 0; i < kLoads; ++i) {
    for (let u = 0; u < urls.length; ++u) {
      const context = await browser.newContext();
      const page = await context.newPage();
      await slowDown(context, page, slow);
      await page.goto(urls[u]);
      cold[u].push(await firstFrameMs(page));
      await context.close();
    }
  }
  const cached = urls.map(() => []);
  const pages = [];
  for (const url of urls) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await slowDown(context, page, slow);
    await page.goto(url);
    await firstFrameMs(page);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then(
                            (registration) => registration && navigator.serviceWorker.ready));
    pages.push({context, page});
  }
  for (let i = 0; i < kLoads; ++i) {
    for (let u = 0; u < urls.length; ++u) {
      await pages[u].page.reload();
      cached[u].push(await firstFrameMs(pages[u].page));
    }
  }
  for (const {context} of pages) await context.close();
  const sorted = (lists) => lists.map((list) => list.sort((a, b) => a - b));
  return {cold: sorted(cold), cached: sorted(cached)};
}

async function mainThreadMs(session) {
  const {metrics} = await session.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value * 1000;
}

// Main-thread busy time of the drill waiting at its menu and of a blank page, side by side, once
// both have settled.
async function idleCpu(browser, url, blankUrl) {
  const context = await browser.newContext();
  const drill = await context.newPage();
  const blank = await context.newPage();
  await Promise.all([drill.goto(url), blank.goto(blankUrl)]);
  await firstFrameMs(drill);
  await drill.waitForTimeout(kSettleMs);
  const sessions = [];
  for (const page of [drill, blank]) {
    const session = await context.newCDPSession(page);
    await session.send('Performance.enable');
    sessions.push(session);
  }
  const before = await Promise.all(sessions.map(mainThreadMs));
  await new Promise((resolve) => setTimeout(resolve, kIdleMs));
  const after = await Promise.all(sessions.map(mainThreadMs));
  await context.close();
  return {drill: after[0] - before[0], blank: after[1] - before[1]};
}

// Level 1, a count, then Enter through every exercise: each key changes the screen.
async function keyToFrame(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  await firstFrameMs(page);
  const frames = () => page.evaluate(() => window.drillTimings.keyToFrameMs.length);
  const press = async (key) => {
    const seen = await frames();
    await page.keyboard.press(key);
    await page.waitForFunction(
        (n) => window.drillTimings.keyToFrameMs.length > n ||
            window.drillTimings.keyToFrameMs.length === 256,
        seen);
  };
  await press('1');
  for (const digit of String(kExercises)) await press(digit);
  await press('Enter');
  for (let i = 0; i < 2 * kExercises; ++i) await press('Enter');
  const times = await page.evaluate(() => window.drillTimings.keyToFrameMs.slice());
  await context.close();
  return times.sort((a, b) => a - b);
}

const blankDir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-blank-'));
fs.writeFileSync(
    path.join(blankDir, 'index.html'),
    '<!doctype html><title>blank</title><body style="background:#000"></body>');
const minimalDir = minimalPage(site);
const server = await serve(site);
const minimalServer = await serve(minimalDir);
// Under the slow link the bytes are what counts: there both pages come compressed, as from a web
// server (the tests' server sends every file as it is).
const compressingServer = await webServer(site);
const compressingMinimalServer = await webServer(minimalDir);
const blankServer = await serve(blankDir);
const browser = await launch();
try {
  console.log(`Site ${site}\n\n${siteBytes()}\n`);
  const loads = await firstFrames(browser, [server.url, minimalServer.url]);
  const load = (lists, u) => `median ${ms(percentile(lists[u], 0.5))}, max ${ms(lists[u].at(-1))}`;
  const ratio = (lists) =>
      `${(percentile(lists[0], 0.5) / percentile(lists[1], 0.5)).toFixed(2)}x the minimal page`;
  console.log(
      `Navigation to first frame, ms (${kLoads} loads each): fresh ${load(loads.cold, 0)}, ` +
      `minimal page ${load(loads.cold, 1)} (${ratio(loads.cold)}); from the service worker ` +
      `${load(loads.cached, 0)}, minimal page reloaded ${load(loads.cached, 1)} ` +
      `(${ratio(loads.cached)})`);
  const slowLoads =
      await firstFrames(browser, [compressingServer.url, compressingMinimalServer.url], kSlow);
  console.log(
      `The same with the CPU ${kSlow.cpuRate}x slower and a 1.6 Mbit/s, ` +
      `${kSlow.network.latency} ms link, both served compressed (gzip -9): fresh ${load(slowLoads.cold, 0)}, minimal page ` +
      `${load(slowLoads.cold, 1)} (${ratio(slowLoads.cold)}); from the service worker ` +
      `${load(slowLoads.cached, 0)}, minimal page reloaded ${load(slowLoads.cached, 1)} ` +
      `(${ratio(slowLoads.cached)})`);
  const idle = await idleCpu(browser, server.url, blankServer.url);
  console.log(
      `Idle main-thread time over ${kIdleMs / 1000} s, ms: drill at its menu ` +
      `${ms(idle.drill)}, blank page ${ms(idle.blank)} (${(idle.drill / idle.blank).toFixed(1)}x)`);
  const latency = await keyToFrame(browser, server.url);
  console.log(
      `Key to frame, ms (${latency.length} keys): p50 ${ms(percentile(latency, 0.5))}, ` +
      `p95 ${ms(percentile(latency, 0.95))}, max ${ms(latency.at(-1))}`);
} finally {
  await browser.close();
  await server.stop();
  await minimalServer.stop();
  await compressingServer.stop();
  await compressingMinimalServer.stop();
  await blankServer.stop();
  fs.rmSync(blankDir, {recursive: true, force: true});
  fs.rmSync(minimalDir, {recursive: true, force: true});
}
