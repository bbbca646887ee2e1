// The page's first frame comes before the page around it, in Debian's Chromium: the program's
// first frame is put while the scripts of the tools, the pad and the tally are still to come;
// they come at once after it, at their places, moving nothing even when they come late, and work
// (keys that came before them are the drill's, with their beeps, and they show where it is),
// online and offline from the service worker's cache; a program that is slow to come shows the
// loading view, and one that never draws (its WebAssembly never comes, or it runs and puts no
// frame) ends in the fault dialog, with the rest of the page there behind it.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {
  launch, replayWaits, siteDir, visibleButtons, waitForRest, waitForScreen, waitForWait, withSite,
} from './lib.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Notes, at the program's first putImageData, which of the rest of the page's parts are there
// (window.atFirstFrame), and how many times the loading view was shown before it.
function watchFirstFrame() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.loadingShown = 0;
  new MutationObserver(() => {
    const view = document.getElementById('loading');
    if (view && !view.hidden) ++window.loadingShown;
  }).observe(document, {subtree: true, attributes: true, attributeFilter: ['hidden']});
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    if (window.atFirstFrame === undefined) {
      window.atFirstFrame = {
        arriving: document.body.classList.contains('arriving'),
        keyButtons: document.querySelectorAll('#pad .row[data-for="key"] button').length,
        tallyRow: document.querySelector('#pad .row[data-for="continue"]') !== null,
        loadingShown: window.loadingShown,
        at: performance.now(),
      };
    }
    return put.apply(this, args);
  };
}

// What of the rest of the page is there now, and where.
function restOfPage(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const element = document.getElementById(id);
      if (element === null) return null;
      const r = element.getBoundingClientRect();
      return {width: r.width, height: r.height};
    };
    return {
      setBar: box('set-bar'),
      mute: box('mute'),
      keyButtons: [...document.querySelectorAll('#pad .row[data-for="key"] button')]
                      .map((b) => b.textContent),
      tallyRow: document.querySelector('#pad .row[data-for="continue"]') !== null,
      answersRow: document.querySelector('#pad .row[data-for="answer"]') !== null,
    };
  });
}

// The rest of the page has come after the first frame, in place, and its parts answer: the sound
// switch, the legend, the menu's buttons on the pad, which start a level.
async function checkArrived(page, label) {
  // (The frame may come only after the navigation has returned, on a loaded machine; and there it
  // may come late enough for the loading view to show first, which is right.)
  await page.waitForFunction(() => window.atFirstFrame !== undefined);
  const {at: frameMs, loadingShown, ...at} = await page.evaluate(() => window.atFirstFrame);
  assert.deepEqual(at, {arriving: true, keyButtons: 0, tallyRow: false},
                   `${label}: at the first frame`);
  if (frameMs < 300) assert.equal(loadingShown, 0, `${label}: the loading view, at ${frameMs} ms`);
  await waitForWait(page, 'key');
  await page.waitForFunction(() => document.querySelectorAll('#pad .row[data-for="key"] button').length > 0);
  const rest = await restOfPage(page);
  assert.ok(rest.setBar && rest.setBar.height > 0, `${label}: ${JSON.stringify(rest)}`);
  assert.ok(rest.mute && rest.mute.width > 0, `${label}: ${JSON.stringify(rest)}`);
  assert.deepEqual(rest.keyButtons, ['1 基礎', '2 応用', '3 小数', '4 混合'], label);
  assert.ok(rest.tallyRow && rest.answersRow, label);
  const mute = page.locator('#mute');
  await mute.click();
  assert.equal(await mute.getAttribute('aria-pressed'), 'true', label);
  await mute.click();
  await page.locator('#legend-button').click();
  assert.ok(await page.locator('#legend').isVisible(), label);
  await page.locator('#legend-close').click();
  const [, count] = replayWaits(['1']);
  await page.getByRole('button', {name: '1 基礎', exact: true}).click();
  await waitForScreen(page, count.pixels, `${label}: the count's prompt`);
  await waitForWait(page, 'line');
}

describe('the first frame', () => {
  test('comes before the rest of the page, which then comes and works, online and offline',
       async () => {
         await withSite(browser, siteDir, {beforeGoto: (page) => page.addInitScript(watchFirstFrame)},
                        async (site) => {
                          const {page} = site;
                          await checkArrived(page, 'online');
                          await page.evaluate(() => navigator.serviceWorker.ready);
                          await site.server.stop();
                          await page.reload();
                          await checkArrived(page, 'offline');
                          assert.ok(await page.evaluate(
                              () => navigator.serviceWorker.controller !== null));
                          assert.deepEqual(site.errors, []);
                        });
       });

  // Every layout shift, whatever came before it (no key is pressed here), with what moved.
  function watchShifts() {
    window.shifts = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        window.shifts.push({value: entry.value, moved: entry.sources.map((s) => s.node?.id)});
      }
    }).observe({type: 'layout-shift', buffered: true});
  }

  for (const [name, width, height, mobile] of [['a phone upright', 360, 640, true],
                                               ['a phone sideways', 640, 360, true],
                                               ['a large phone sideways', 915, 412, true],
                                               ['a tablet', 768, 1024, true],
                                               ['a laptop', 1366, 768, false]]) {
    test(`is not moved, nor is anything else, when the rest comes late, on ${name}`, async () => {
      // The rest held until the first frame has been on the screen a while, as on a slow phone.
      let release;
      const held = {'page-rest.js': new Promise((resolve) => { release = resolve; })};
      const options = {viewport: {width, height}, deviceScaleFactor: 2, isMobile: mobile,
                       hasTouch: mobile, serveOptions: {held},
                       beforeGoto: (page) => page.addInitScript(watchShifts)};
      await withSite(browser, siteDir, options, async ({page, errors}) => {
        await waitForScreen(page, replayWaits([])[0].pixels, `${name}: the menu`);
        await page.waitForTimeout(700);
        release();
        await page.waitForFunction(
            () => document.querySelectorAll('#pad .row[data-for="key"] button').length > 0);
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
        await page.waitForTimeout(300);
        const shifts = await page.evaluate(() => window.shifts);
        const total = shifts.reduce((sum, shift) => sum + shift.value, 0);
        assert.ok(total < 0.01, `${name}: layout shift ${JSON.stringify(shifts)}`);
        assert.deepEqual(errors, []);
      });
    });
  }

  // Keys before the rest of the page, as on a slow phone: the drill goes on with them and beeps
  // (or not, where the learner turned the sound off on this device), and the rest, when it
  // comes, shows the wait the drill is at: its buttons and the round's progress.
  for (const muted of [false, true]) {
    test(`takes keys before the rest comes and beeps ${muted ? 'not, muted' : 'for them'}`,
         async () => {
      const keys = ['1', '3', '{Enter}', '{Enter}'];
      const waits = replayWaits(keys);
      assert.equal(waits.at(-1).beeps, 1);
      let release;
      const held = {'page-rest.js': new Promise((resolve) => { release = resolve; })};
      const beforeGoto = (page) => page.addInitScript((off) => {
        if (off) localStorage.setItem('factor-drill.muted', '1');
      }, muted);
      await withSite(browser, siteDir, {hasTouch: true, serveOptions: {held}, beforeGoto},
                     async ({page, errors}) => {
        for (let i = 0; i < keys.length; ++i) {
          await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
          await page.keyboard.press(keys[i] === '{Enter}' ? 'Enter' : keys[i]);
        }
        await waitForScreen(page, waits.at(-1).pixels, 'the answer');
        assert.ok(await page.evaluate(() => document.body.classList.contains('arriving')));
        await page.waitForFunction((n) => window.tonesStarted === n, muted ? 0 : 1);
        release();
        await waitForRest(page);
        assert.deepEqual(await visibleButtons(page), ['○', '×', '次へ']);
        await page.waitForFunction(() => document.getElementById('progress').textContent === '1／3');
        await page.waitForTimeout(200);
        assert.equal(await page.evaluate(() => window.tonesStarted), muted ? 0 : 1);
        assert.deepEqual(errors, []);
      });
    });
  }

  test('shows the loading view when the program is slow, and keeps a key pressed meanwhile',
       async () => {
    const [, count] = replayWaits(['1']);
    let release;
    const held = {'factor-drill.wasm': new Promise((resolve) => { release = resolve; })};
    await withSite(browser, siteDir, {serveOptions: {held}}, async (site) => {
      const {page} = site;
      const loading = page.locator('#loading');
      await loading.waitFor({state: 'visible', timeout: 5000});
      assert.match(await page.locator('#loading-text').textContent(), /^読み込み中…/);
      // The page around the screen has its room while the program comes.
      assert.ok(await page.locator('#set-bar').isVisible());
      assert.ok(await page.locator('#mute').isVisible());
      // A level chosen before the program is there is the drill's first key.
      await page.keyboard.press('1');
      release();
      await waitForScreen(page, count.pixels, 'the count\'s prompt');
      assert.ok(await loading.isHidden());
      assert.deepEqual(site.errors, []);
    });
  });

  test('ends in the fault dialog when the program runs but puts no frame', async () => {
    // The bridge's present does nothing: the program runs, and no frame reaches the page.
    const noFrame = () => {
      let bridge;
      Object.defineProperty(window, 'Page', {
        configurable: true,
        get: () => bridge,
        set: (value) => {
          bridge = value;
          bridge.present = () => {};
        },
      });
    };
    await withSite(browser, siteDir, {beforeGoto: (page) => page.addInitScript(noFrame)},
                   async (site) => {
                     const {page} = site;
                     await page.locator('#loading').waitFor({state: 'visible', timeout: 5000});
                     await page.getByRole('dialog').waitFor({timeout: 30000});
                     assert.match(await page.locator('#fault-text').textContent(),
                                  /思わぬ問題で止まりました/);
                     assert.ok(await page.locator('#loading').isHidden());
                     assert.ok(await page.locator('#fault-retry').isVisible());
                   });
  });

  test('ends in the fault dialog when the program never draws', async () => {
    // The WebAssembly never comes: the loading view shows, then the stall is given up.
    const held = {'factor-drill.wasm': new Promise(() => {})};
    await withSite(browser, siteDir, {serveOptions: {held}}, async (site) => {
      const {page} = site;
      await page.locator('#loading').waitFor({state: 'visible', timeout: 5000});
      const dialog = page.getByRole('dialog');
      await dialog.waitFor({timeout: 30000});
      assert.match(await page.locator('#fault-text').textContent(), /時間内に届きませんでした/);
      assert.ok(await page.locator('#loading').isHidden());
      assert.ok(await page.getByRole('button', {name: 'もう一度'}).first().isVisible());
      // The rest of the page is there behind the dialog, with no pad row: the drill will not start.
      assert.equal(await page.locator('#set-bar').count(), 1);
      assert.equal(await page.locator('#pad .row.shown').count(), 0);
    });
  });
});
