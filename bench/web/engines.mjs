// Figures of the web page in each browser engine (Chromium, Firefox ESR, WebKitGTK), each beside
// the minimal canvas page (bench/web/minimal_canvas.cpp) in the same engine in the same run:
// navigation to the first frame in a fresh tab, and key to frame.
//   node bench/web/engines.mjs [SITE-DIR]   (after tools/check-web.sh, which builds the site and
//                                           installs the npm packages in tests/web; the minimal
//                                           page is built here by bench/web/minimal_page.sh)
import fs from 'node:fs';
import path from 'node:path';

import {engineNames, startEngine} from '../../tests/web/engines.mjs';
import {serve, siteDir} from '../../tests/web/lib.mjs';

import {minimalPage} from './minimal.mjs';

const site = path.resolve(process.argv[2] || siteDir);
const kLoads = 10;
const kExercises = 40;

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function ms(value) { return value.toFixed(1); }

const kFirstFrame = `performance.getEntriesByName('first-frame').length > 0 &&
    performance.getEntriesByName('first-frame')[0].startTime`;

// Milliseconds from navigation to the first frame, of kLoads fresh tabs of each URL, taken in
// turn so that both meet the same load on the machine.
async function firstFrames(engine, urls) {
  const times = urls.map(() => []);
  for (let i = 0; i < kLoads; ++i) {
    for (let u = 0; u < urls.length; ++u) {
      const tab = await engine.open(urls[u]);
      times[u].push(await tab.waitFor(kFirstFrame, {timeoutMs: 20000, label: 'the first frame'}));
      await tab.close();
    }
  }
  return times.map((list) => list.sort((a, b) => a - b));
}

// Key-to-frame times of `keys` pressed in a tab of `url`, each key waited for; sorted.
async function keyToFrame(engine, url, keys) {
  const tab = await engine.open(url);
  await tab.waitFor(kFirstFrame, {timeoutMs: 20000, label: 'the first frame'});
  for (const key of keys) {
    const seen = await tab.evaluate('window.drillTimings.keyToFrameMs.length');
    await tab.press(key);
    await tab.waitFor(
        `window.drillTimings.keyToFrameMs.length > ${seen} ||
         window.drillTimings.keyToFrameMs.length === 256`,
        {label: `the frame of ${key}`});
  }
  const times = await tab.evaluate('window.drillTimings.keyToFrameMs.slice()');
  await tab.close();
  return times.sort((a, b) => a - b);
}

// Level 1, a count, then Enter through every exercise: each key changes the screen.
const kDrillKeys =
    ['1', ...String(kExercises), 'Enter', ...Array.from({length: 2 * kExercises}, () => 'Enter')];

const minimalDir = minimalPage(site);
const server = await serve(site);
const minimalServer = await serve(minimalDir);
const rows = [];
try {
  for (const name of engineNames()) {
    const engine = await startEngine(name);
    try {
      const [drillLoads, minimalLoads] =
          await firstFrames(engine, [server.url, minimalServer.url]);
      const drillKeys = await keyToFrame(engine, server.url, kDrillKeys);
      const minimalKeys = await keyToFrame(engine, minimalServer.url, kDrillKeys);
      const load = (sorted) => `${ms(percentile(sorted, 0.5))} (max ${ms(sorted.at(-1))})`;
      const keys = (sorted) =>
          `${ms(percentile(sorted, 0.95))} (p50 ${ms(percentile(sorted, 0.5))})`;
      rows.push(
          `| ${engine.version} | ${load(drillLoads)} | ${load(minimalLoads)} | ` +
          `${keys(drillKeys)} | ${keys(minimalKeys)} |`);
    } finally {
      await engine.close();
    }
  }
} finally {
  await server.stop();
  await minimalServer.stop();
  fs.rmSync(minimalDir, {recursive: true, force: true});
}
console.log(
    `Navigation to first frame, ms, median of ${kLoads} fresh tabs (max); ` +
    `key to frame, ms, p95 of ${kDrillKeys.length} keys (p50)\n`);
console.log('| engine | first frame: drill | first frame: minimal page | ' +
            'key to frame: drill | key to frame: minimal page |');
console.log('|---|---:|---:|---:|---:|');
for (const row of rows) console.log(row);
