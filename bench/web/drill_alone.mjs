// First frames in Debian's Chromium, fresh contexts, of the minimal canvas page, the drill alone
// (bench/web/drill_alone.sh: the drill and the runtime over the least host, on a page of only its
// canvas) and the drill's page, in turn, so that all three meet the same load on the machine:
// what of the page's first frame beyond the minimal page's is the drill's own, and what the
// page's and its host's.
//   usage: node bench/web/drill_alone.mjs [SITE-DIR]   (default build/web/site)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {launch, repoRoot, serve, siteDir} from '../../tests/web/lib.mjs';
import {minimalPage} from './minimal.mjs';

const kLoads = 20;
const site = path.resolve(process.argv[2] || siteDir);
const minimalDir = minimalPage(site);
// The drill alone, timed as the minimal page is: the minimal page's timing script ahead of it.
const aloneDir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-alone-'));
execFileSync(path.join(repoRoot, 'bench/web/drill_alone.sh'), [aloneDir, path.resolve(site, '..')],
             {stdio: 'ignore'});
fs.copyFileSync(path.join(minimalDir, 'timing.js'), path.join(aloneDir, 'timing.js'));
const index = path.join(aloneDir, 'index.html');
fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace(
    '<script src="alone.js">', '<script src="timing.js"></script><script src="alone.js">'));

const browser = await launch();
const pages = [['minimal page', minimalDir], ['drill alone', aloneDir], ['drill\'s page', site]];
const servers = await Promise.all(pages.map(([, dir]) => serve(dir)));
const times = pages.map(() => []);
for (let i = 0; i < kLoads; ++i) {
  for (let u = 0; u < pages.length; ++u) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(servers[u].url);
    await page.waitForFunction(() => performance.getEntriesByName('first-frame').length > 0);
    times[u].push(
        await page.evaluate(() => performance.getEntriesByName('first-frame')[0].startTime));
    await context.close();
  }
}
const median = (list) => list.sort((a, b) => a - b)[Math.floor(list.length / 2)];
for (let u = 0; u < pages.length; ++u) {
  console.log(`${pages[u][0]}: first frame ${median(times[u]).toFixed(1)} ms, ` +
              `${(median(times[u]) / median(times[0])).toFixed(2)}x the minimal page`);
}
await browser.close();
for (const server of servers) await server.stop();
for (const dir of [minimalDir, aloneDir]) fs.rmSync(dir, {recursive: true, force: true});
