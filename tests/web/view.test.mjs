// The page for a projector and a teacher's keyboard in Debian's Chromium: a full-screen button,
// and in full screen the pad gives the screen its room once the drill is worked from the keyboard
// with a mouse at hand, until the mouse moves or the next touch; both remembered on the device.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {
  launch, replayWaits, siteDir, waitForRest, waitForScreen, waitForWait, withSite,
} from './lib.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const kProjector = {width: 1024, height: 768};

// The heights of the pad and of the screen, in CSS px.
function heights(page) {
  return page.evaluate(() => ({
    pad: document.getElementById('pad').getBoundingClientRect().height,
    screen: document.getElementById('screen').getBoundingClientRect().height,
  }));
}

describe('the view for a projector', () => {
  test('in full screen hides the pad after keys until the mouse or a touch, remembered', async () => {
    const waits = replayWaits(['1', '3']);
    await withSite(browser, siteDir, {viewport: kProjector}, async (site) => {
      const {page} = site;
      await waitForScreen(page, waits[0].pixels, 'menu');
      await waitForRest(page);
      await page.getByRole('button', {name: '全画面'}).click();
      await page.waitForFunction(() => document.fullscreenElement !== null);
      const shown = await heights(page);
      assert.ok(shown.pad >= 56, JSON.stringify(shown));
      await page.keyboard.press('1');
      await waitForScreen(page, waits[1].pixels, 'the count prompt');
      await page.waitForFunction(
          () => document.getElementById('pad').getBoundingClientRect().height <= 1);
      await page.waitForFunction(
          (before) => document.getElementById('screen').getBoundingClientRect().height > before,
          shown.screen);
      // Its buttons stay for assistive technology.
      assert.equal(await page.getByRole('button', {name: '決定'}).count(), 1);
      // The mouse reaching for it brings it back, until the next key.
      await page.mouse.move(500, 600);
      await page.mouse.move(510, 610);
      await page.waitForFunction(
          () => document.getElementById('pad').getBoundingClientRect().height >= 56);
      await page.keyboard.press('3');
      await page.waitForFunction(
          () => document.getElementById('pad').getBoundingClientRect().height <= 1);
      // Remembered: at the next visit the first key brings full screen back without the pad.
      await page.reload();
      await waitForWait(page, 'key');
      await waitForRest(page);
      assert.ok((await heights(page)).pad >= 56, 'outside full screen the pad shows');
      await page.keyboard.press('1');
      await page.waitForFunction(() => document.fullscreenElement !== null);
      await page.waitForFunction(
          () => document.getElementById('pad').getBoundingClientRect().height <= 1);
      // A touch brings it back, and that is remembered too.
      await page.evaluate(() => document.getElementById('screen').dispatchEvent(new PointerEvent(
          'pointerdown', {pointerType: 'touch', bubbles: true, isPrimary: true})));
      await page.waitForFunction(
          () => document.getElementById('pad').getBoundingClientRect().height >= 56);
      await page.reload();
      await waitForWait(page, 'key');
      await page.getByRole('button', {name: '全画面'}).click();
      await page.waitForFunction(() => document.fullscreenElement !== null);
      assert.ok((await heights(page)).pad >= 56, 'shown after the touch and a reload');
    });
  });

  test('keeps the pad outside full screen whatever the keyboard does', async () => {
    await withSite(browser, siteDir, {viewport: kProjector}, async (site) => {
      const {page} = site;
      await waitForWait(page, 'key');
      await page.keyboard.press('1');
      await waitForWait(page, 'line');
      assert.ok((await heights(page)).pad >= 56);
    });
  });

  test('keeps the pad on a touch screen, which has no full-screen button', async () => {
    await withSite(browser, siteDir, {viewport: kProjector, hasTouch: true}, async (site) => {
      const {page} = site;
      await waitForWait(page, 'key');
      assert.equal(await page.getByRole('button', {name: '全画面'}).count(), 0);
      await page.keyboard.press('1');
      await waitForWait(page, 'line');
      assert.ok((await heights(page)).pad >= 56);
    });
  });

  test('puts the page in full screen and back, and restores it at the next visit', async () => {
    await withSite(browser, siteDir, {viewport: kProjector}, async (site) => {
      const {page} = site;
      await waitForWait(page, 'key');
      const button = page.getByRole('button', {name: '全画面'});
      assert.equal(await button.getAttribute('aria-pressed'), 'false');
      await button.click();
      await page.waitForFunction(() => document.fullscreenElement === document.documentElement &&
          document.getElementById('fullscreen').getAttribute('aria-pressed') === 'true');
      // The drill keeps its keys: the button gave the focus back.
      assert.notEqual(await page.evaluate(() => document.activeElement.id), 'fullscreen');
      await page.reload();
      await waitForWait(page, 'key');
      assert.equal(await page.evaluate(() => document.fullscreenElement), null);
      // The first key of the visit brings full screen back, and still goes to the drill.
      await page.keyboard.press('1');
      await waitForWait(page, 'line');
      await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
      await button.click();
      await page.waitForFunction(() => document.fullscreenElement === null &&
          document.getElementById('fullscreen').getAttribute('aria-pressed') === 'false');
    });
  });
});
