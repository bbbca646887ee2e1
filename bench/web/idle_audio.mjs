// The whole browser's CPU while the drill waits, at each of its waits, before and after beeps,
// beside a blank page in a browser of its own: what a tab costs a battery when the learner stops
// to think. Counts every process of the browser (its audio threads included, which the page's
// own main-thread time does not show), from /proc.
//   node bench/web/idle_audio.mjs [SECONDS] [SITE-DIR]   (after tools/check-web.sh; default 30 s)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {launch, serve, siteDir} from '../../tests/web/lib.mjs';

const kIdleS = Number(process.argv[2] || 30);
const site = path.resolve(process.argv[3] || siteDir);
// Time for a wait to settle before it is measured: a tone ends and the audio context rests.
const kSettleMs = 3000;
const kTicksPerS = 100;  // Linux's USER_HZ

// The processes below this one (the browser and its helpers), and their CPU time in ms.
function browserCpuMs() {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;  // ended meanwhile
    }
    // The fields after the command's name, which may hold spaces and brackets.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(fields[1]));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = parents.get(pid); p !== undefined && p > 1; p = parents.get(p)) {
      if (p === process.pid) {
        total += t;
        break;
      }
    }
  }
  return total * 1000 / kTicksPerS;
}

async function idleShare() {
  const before = browserCpuMs();
  const start = performance.now();
  await new Promise((resolve) => setTimeout(resolve, kIdleS * 1000));
  return 100 * (browserCpuMs() - before) / (performance.now() - start);
}

async function blank() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-blank-'));
  fs.writeFileSync(path.join(dir, 'index.html'),
                   '<!doctype html><title>blank</title><body style="background:#000"></body>');
  const server = await serve(dir);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    // Just after the browser started, as the drill's menu is measured, and again once the
    // browser's own start-up work is done, as the drill's later waits are.
    await page.waitForTimeout(kSettleMs);
    const fresh = await idleShare();
    await page.waitForTimeout(kSettleMs);
    return {fresh, settled: await idleShare()};
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

async function drill() {
  const server = await serve(site);
  const browser = await launch();
  const shares = [];
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    const frames = () => page.evaluate(() => window.drillTimings.keyToFrameMs.length);
    await page.waitForFunction(() => performance.getEntriesByName('first-frame').length > 0);
    const press = async (...keys) => {
      for (const key of keys) {
        const seen = await frames();
        await page.keyboard.press(key);
        await page.waitForFunction((n) => window.drillTimings.keyToFrameMs.length > n, seen);
      }
    };
    const measure = async (name) => {
      await page.waitForTimeout(kSettleMs);
      shares.push([name, await idleShare()]);
    };
    await measure('menu, before any key');
    await press('1');
    await measure('count input');
    await press('a', 'Enter');  // refused, with a beep
    await measure('count input after a beep');
    await press('1', 'Enter');
    await measure('hint line');
    await press('x');  // the answer, with its beep
    await measure('continue prompt after the beep');
    await press('Enter');
    await measure('end prompt');
    return shares;
  } finally {
    await browser.close();
    await server.stop();
  }
}

const blankShares = await blank();
const drillShares = await drill();
console.log(`Whole browser CPU over ${kIdleS} s at each wait (share of one core), beside a blank ` +
            `page in a browser of its own: ${blankShares.fresh.toFixed(3)} % in its first ` +
            `${kIdleS} s, as the menu, and ${blankShares.settled.toFixed(3)} % after, as the ` +
            `other waits:\n`);
console.log('| wait | drill | ÷ blank page |\n|---|---:|---:|');
drillShares.forEach(([name, share], i) => {
  const blankShare = i === 0 ? blankShares.fresh : blankShares.settled;
  console.log(`| ${name} | ${share.toFixed(3)} % | ${(share / blankShare).toFixed(2)}× |`);
});
