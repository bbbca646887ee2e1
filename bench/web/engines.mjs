// Figures of the web page in each browser engine (Chromium, Firefox ESR, WebKitGTK), each beside
// the minimal canvas page (bench/web/minimal_canvas.cpp) in the same engine in the same run:
// navigation to the first frame in a fresh tab, and key to frame.
//   node bench/web/engines.mjs [SITE-DIR]   (after tools/check-web.sh, which builds the site and
//                                           installs the npm packages in tests/web; the minimal
//                                           page is built here by bench/web/minimal_page.sh)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {engineNames, startEngine} from '../../tests/web/engines.mjs';
import {repoRoot, serve, siteDir} from '../../tests/web/lib.mjs';

const site = path.resolve(process.argv[2] || siteDir);
const kLoads = 10;
const kExercises = 40;

// What the minimal page gets ahead of its program, to be timed as the drill's page times itself:
// the "first-frame" mark at its first putImageData, and a key handler that puts the frame again,
// with each key's time to the end of that putImageData in drillTimings.keyToFrameMs.
const kMinimalTiming = `'use strict';
(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  let last = null;
  let keyMs = null;
  window.drillTimings = {keyToFrameMs: []};
  CanvasRenderingContext2D.prototype.putImageData = function(image, ...rest) {
    put.call(this, image, ...rest);
    if (last === null) performance.mark('first-frame');
    last = {context: this, image};
    if (keyMs !== null) {
      window.drillTimings.keyToFrameMs.push(performance.now() - keyMs);
      keyMs = null;
    }
  };
  window.addEventListener('keydown', (event) => {
    if (last === null) return;
    event.preventDefault();
    keyMs = performance.now();
    last.context.putImageData(last.image, 0, 0);
  });
})();
`;

function minimalPage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-minimal-'));
  const build = path.resolve(site, '..');
  execFileSync(path.join(repoRoot, 'bench/web/minimal_page.sh'), [dir, build], {stdio: 'ignore'});
  fs.writeFileSync(path.join(dir, 'timing.js'), kMinimalTiming);
  const index = path.join(dir, 'index.html');
  const html = fs.readFileSync(index, 'utf8');
  const tag = '<script src="minimal.js">';
  fs.writeFileSync(index, html.replace(tag, `<script src="timing.js"></script>${tag}`));
  return dir;
}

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

const minimalDir = minimalPage();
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
