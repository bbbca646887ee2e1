// The page around the drill in Debian's Chromium: its layout on phones, tablets and PCs, the
// buttons of each wait, browser keys, the offline start, the fault dialog and a failed load.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {
  faultSiteDir, kFaultLine, kModuleName, launch, replayWaits, siteDir, visibleButtons,
  waitForScreen, waitForWait, withSite,
} from './lib.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

describe('the page', () => {
  const kViewports = [
    {width: 360, height: 640},    // a phone upright
    {width: 768, height: 1024},   // a tablet upright
    {width: 1024, height: 768},   // a tablet lying, a Chromebook
    {width: 1920, height: 1080},  // a PC
  ];
  for (const viewport of kViewports) {
    test(
        `fits the screen and both rows of buttons into ${viewport.width} x ${viewport.height}`,
        async () => {
          await withSite(browser, siteDir, {viewport, hasTouch: true}, async (site) => {
            await waitForWait(site.page, 'key');
            const layout = await site.page.evaluate(() => {
              const box = (element) => element.getBoundingClientRect().toJSON();
              const rows = [...document.querySelectorAll('#pad > .row')].map(box);
              return {
                canvas: box(document.getElementById('screen')),
                rows,
                scrolls: document.documentElement.scrollHeight > window.innerHeight,
                rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
              };
            });
            const {canvas} = layout;
            assert.ok(Math.abs(canvas.width / canvas.height - 640 / 500) < 0.01, 'aspect ratio');
            assert.ok(canvas.left >= 0 && canvas.right <= viewport.width, 'fits across');
            assert.ok(Math.abs(canvas.left - (viewport.width - canvas.right)) <= 1, 'centred');
            assert.ok(canvas.width >= Math.min(viewport.width, 640) * 0.8, 'uses the width it has');
            for (const row of layout.rows) {
              assert.ok(row.top >= canvas.bottom && row.bottom <= viewport.height, 'buttons below');
            }
            assert.equal(layout.scrolls, false);
            assert.equal(layout.rendering, 'pixelated');
          });
        });
  }

  test('shows the buttons of the wait in progress, large enough for a finger', async () => {
    await withSite(browser, siteDir, {hasTouch: true}, async (site) => {
      const {page} = site;
      await waitForWait(page, 'key');
      assert.deepEqual(await visibleButtons(page), ['1 基礎', '2 応用', '3 小数', '4 混合']);
      await page.getByRole('button', {name: '1 基礎', exact: true}).tap();
      await waitForWait(page, 'line');
      assert.deepEqual(
          await visibleButtons(page),
          ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '.', '-', '←', '決定']);
      const sizes = await page.locator('#pad button').evaluateAll((buttons) => buttons.map((b) => {
        const box = b.getBoundingClientRect();
        return Math.min(box.width, box.height);
      }));
      for (const size of sizes) assert.ok(size >= 48, `a button is only ${size} CSS px`);
    });
  });

  test('ignores held-key repeats and leaves browser shortcuts to the browser', async () => {
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const [menu] = replayWaits([]);
      await waitForScreen(page, menu.pixels, 'menu');
      const defaultPrevented = (init) => page.evaluate((eventInit) => {
        const event = new KeyboardEvent('keydown', {...eventInit, bubbles: true, cancelable: true});
        window.dispatchEvent(event);
        return event.defaultPrevented;
      }, init);
      const cases = [
        {init: {key: 'F5'}, taken: false},
        {init: {key: 'F12'}, taken: false},
        {init: {key: 'r', ctrlKey: true}, taken: false},
        {init: {key: 'Shift'}, taken: false},
        // A repeat of "1" is kept from the browser but not passed on: the menu stays.
        {init: {key: '1', repeat: true}, taken: true},
      ];
      for (const {init, taken} of cases) {
        assert.equal(await defaultPrevented(init), taken, JSON.stringify(init));
      }
      await page.waitForTimeout(200);
      await waitForScreen(page, menu.pixels, 'menu after the keys', 100);
    });
  });

  test('opens from its cache once the server is gone', async () => {
    const [menu] = replayWaits([]);
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      await waitForScreen(page, menu.pixels, 'menu online');
      await page.evaluate(() => navigator.serviceWorker.ready);
      await site.server.stop();
      await page.reload();
      await waitForScreen(page, menu.pixels, 'menu offline');
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
    });
  });

  test('shows a fault in a dialog with the fault text, the title and OK', async () => {
    await withSite(browser, faultSiteDir, {}, async (site) => {
      const {page} = site;
      const dialog = page.getByRole('dialog');
      await dialog.waitFor();
      const text = await page.locator('#fault-text').textContent();
      assert.ok(
          text.startsWith(`続行不可能なエラーが発生しました ${kModuleName} [${kFaultLine}行]\n`),
          `fault text: ${JSON.stringify(text)}`);
      assert.equal(await dialog.getByRole('heading').textContent(), '因数分解の練習');
      assert.ok(await dialog.getByRole('img', {name: 'エラー'}).isVisible());
      // The drill stays stopped under its last screen, the menu: keys go nowhere, and OK leaves
      // the way to start again.
      await page.keyboard.press('1');
      await dialog.getByRole('button', {name: 'OK'}).click();
      await page.keyboard.press('1');
      await page.waitForTimeout(200);
      // (The menu is already there, so this returns at the first look; the time allowed is for
      // reading the canvas on a busy machine.)
      await waitForScreen(page, replayWaits([])[0].pixels, 'the menu under the fault', 3000);
      await dialog.waitFor({state: 'hidden'});
      assert.ok(await page.getByRole('button', {name: 'もう一度'}).isVisible());
      assert.deepEqual(site.errors, []);
    });
  });

  // Once the drill runs, what goes wrong outside the drill still reaches the learner: the
  // "cannot go on" dialog with the way to start afresh, and the drill takes no more keys.
  const kStops = [
    {
      label: 'an uncaught error of the page\'s script',
      stop: (page) => page.addScriptTag({content: 'setTimeout(() => { throw new Error("a test"); });'}),
    },
    {
      label: 'an error of a part of the page that the program calls',
      stop: async (page) => {
        await page.evaluate(() => {
          Page.readScreen = () => { throw new Error('a test'); };
        });
        await page.keyboard.press('1');
      },
    },
    // (Emscripten's Module.onAbort is Page.abort: module_hooks.js.)
    {label: 'an abort of the program', stop: (page) => page.evaluate(() => Page.abort('a test'))},
  ];
  for (const {label, stop} of kStops) {
    test(`says that it cannot go on after ${label}`, async () => {
      await withSite(browser, siteDir, {}, async (site) => {
        const {page} = site;
        const [menu] = replayWaits([]);
        await waitForScreen(page, menu.pixels, 'menu');
        await stop(page);
        const dialog = page.getByRole('dialog');
        await dialog.waitFor();
        assert.equal(
            await page.locator('#fault-text').textContent(),
            'プログラムを続けられません。\n思わぬ問題で止まりました。「もう一度」を押してください。\n');
        assert.ok(await dialog.getByRole('button', {name: 'もう一度'}).isVisible());
        assert.equal(await page.evaluate(() => Page.waiting()), null);
        assert.equal(await page.evaluate(() => Page.hasEvent()), false);
      });
    });
  }

  test('keeps every key of a burst longer than the runtime\'s queue', async () => {
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const [menu] = replayWaits([]);
      await waitForScreen(page, menu.pixels, 'menu');
      // Level 1, nine exercises of two keys each, "9" back to the menu and level 2: 24 keys at
      // once, which the drill takes a few at a time.
      const keys = ['1', '9', 'Enter', ...Array(18).fill('Enter'), '9', '2'];
      await page.evaluate((names) => {
        for (const key of names) {
          window.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
        }
      }, keys);
      const waits = replayWaits(['1', '9', '{Enter}', ...Array(18).fill('{Enter}'), '9', '2']);
      await waitForScreen(page, waits[waits.length - 1].pixels, 'the count prompt of level 2');
    });
  });

  test('says so in the dialog when the program cannot be loaded', async () => {
    await withSite(browser, siteDir, {serveOptions: {missing: ['factor-drill.wasm']}}, async (site) => {
      const dialog = site.page.getByRole('dialog');
      await dialog.waitFor();
      const text = await site.page.locator('#fault-text').textContent();
      assert.ok(
          text.startsWith('プログラムを続けられません。'), `fault text: ${JSON.stringify(text)}`);
    });
  });
});
