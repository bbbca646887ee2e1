// The page while the program loads, in Debian's Chromium: over a slow link a laid-out page with
// "読み込み中…" and the download's progress once the first frame is late, and no layout shift
// when the program arrives; a failed load said in Japanese; opened from disk, how to serve it; over plain
// http from a school server's name, the drill with a quiet note that offline use needs https.
import assert from 'node:assert/strict';
import {pathToFileURL} from 'node:url';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {countLayoutShifts, launch, replayWaits, siteDir, waitForScreen, withSite} from './lib.mjs';

// The host name of a school's server, which the browser maps to the tests' server.
const kSchoolHost = 'drill.school.test';

let browser;
before(async () => {
  browser = await launch([`--host-resolver-rules=MAP ${kSchoolHost} 127.0.0.1`]);
});
after(async () => {
  await browser?.close();
});

describe('loading', () => {
  test('shows a laid-out page with progress over a slow link, and nothing moves', async () => {
    const [menu] = replayWaits([]);
    const viewports = [{width: 390, height: 844, isMobile: true, hasTouch: true}, {width: 1366, height: 768}];
    for (const {width, height, ...device} of viewports) {
      const options = {
        viewport: {width, height},
        ...device,
        waitUntil: 'commit',
        beforeGoto: async (page) => {
          await page.addInitScript(countLayoutShifts);
          const cdp = await page.context().newCDPSession(page);
          // 400 kbit/s with 400 ms of latency.
          await cdp.send('Network.emulateNetworkConditions',
                         {offline: false, latency: 400, downloadThroughput: 50000, uploadThroughput: 50000});
        },
      };
      await withSite(browser, siteDir, options, async (site) => {
        const {page} = site;
        // The loading view comes when the first frame has not come by its deadline.
        await page.locator('#loading').waitFor({state: 'visible', timeout: 20000});
        const early = await page.evaluate(() => ({
          text: document.getElementById('loading-text').textContent,
          shown: !document.getElementById('loading').hidden,
          box: document.getElementById('screen').getBoundingClientRect().toJSON(),
        }));
        assert.ok(early.shown && early.text.startsWith('読み込み中…'), JSON.stringify(early));
        // The download's progress, in bytes of the program's size.
        await page.waitForFunction(() => {
          const bar = document.getElementById('loading-bar');
          return /^読み込み中… [\d.]+ [KM]B \/ [\d.]+ [KM]B$/.test(
                     document.getElementById('loading-text').textContent) && bar.value > 0 && bar.value < bar.max;
        }, null, {timeout: 20000});
        await waitForScreen(page, menu.pixels, 'menu', 30000);
        const late = await page.evaluate(() => ({
          hidden: document.getElementById('loading').hidden,
          box: document.getElementById('screen').getBoundingClientRect().toJSON(),
          shift: window.layoutShift,
        }));
        assert.ok(late.hidden);
        for (const side of ['left', 'top', 'width', 'height']) {
          assert.ok(Math.abs(late.box[side] - early.box[side]) < 1,
                    `${width} x ${height}: the screen's ${side} from ${early.box[side]} to ${late.box[side]}`);
        }
        assert.ok(late.shift < 0.05, `layout shift ${late.shift}`);
        assert.deepEqual(site.errors, []);
      });
    }
  });

  test('says in Japanese what failed when the program cannot be fetched', async () => {
    await withSite(browser, siteDir, {serveOptions: {missing: ['factor-drill.wasm']}}, async (site) => {
      const {page} = site;
      await page.getByRole('dialog').waitFor();
      const text = await page.locator('#fault-text').textContent();
      assert.match(text, /読み込めませんでした/);
      assert.match(text, /ネットワーク/);
      assert.match(text, /「もう一度」/);
      // No English internals.
      assert.doesNotMatch(text, /[A-Za-z]{2,}/);
      assert.ok(await page.locator('#loading').isHidden());
      assert.ok(await page.getByRole('button', {name: 'もう一度'}).first().isVisible());
    });
  });

  test('opened from disk, says that a web server must serve it, and how', async () => {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(pathToFileURL(path.join(siteDir, 'index.html')).href);
      const loading = page.locator('#loading');
      assert.match(await loading.textContent(), /ウェブサーバーから開いてください/);
      assert.match(await loading.textContent(), /python3 -m http\.server 8000/);
      await page.waitForTimeout(500);
      assert.ok(await loading.isVisible());
      assert.equal(await page.locator('#fault').evaluate((d) => d.open), false);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  for (const {name, urlHost, note} of [
         {name: 'a school server\'s name', urlHost: kSchoolHost, note: true},
         {name: 'localhost', urlHost: 'localhost', note: false},
         {name: '127.0.0.1', urlHost: undefined, note: false},
       ]) {
    test(`over plain http from ${name}, runs ${note ? 'with' : 'without'} the https note`, async () => {
      const [menu] = replayWaits([]);
      await withSite(browser, siteDir, {urlHost}, async (site) => {
        const {page} = site;
        await waitForScreen(page, menu.pixels, 'menu');
        const shown = page.locator('#note');
        assert.equal(await shown.isVisible(), note);
        if (note) assert.match(await shown.textContent(), /https/);
      });
    });
  }
});
