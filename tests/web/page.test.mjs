// The drill's web page in Debian's Chromium: the menu as the replay tool draws it, a whole run by
// keyboard and by touch, the offline start, and the fault dialog.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {
  canvasPixels,
  faultSiteDir,
  fixedClockContext,
  launch,
  replayScreens,
  rgbHash,
  serve,
  siteDir,
  waitForScreen,
} from './lib.mjs';

// The statement that the fault build fails at, and the module name that heads its report.
const kFaultLine = process.env.FACTOR_DRILL_FAULT_LINE || '130';
const kModuleName = 'FACTOR';

// A run: level 1, a count of 2, two exercises of two keys each, then "1" at the end prompt.
// Each step is one key as the replay tool names it and how a learner without a keyboard gives
// it: a button of the row below the screen, or a tap on the screen itself (Enter).
const kRun = [
  {key: '1', touch: {button: '1'}},
  {key: '2', touch: {button: '2'}},
  {key: '{Enter}', touch: {button: '決定'}},
  {key: '{Enter}', touch: {canvas: true}},
  {key: '{Enter}', touch: {button: '次へ'}},
  {key: '{Enter}', touch: {canvas: true}},
  {key: '{Enter}', touch: {button: '次へ'}},
  {key: '1', touch: {button: '1'}},
];

// Playwright's names of the replay tool's keys.
function keyboardName(key) {
  return key === '{Enter}' ? 'Enter' : key;
}

let browser;
before(async () => {
  for (const dir of [siteDir, faultSiteDir]) {
    assert.ok(fs.existsSync(path.join(dir, 'index.html')), `no site in ${dir}: build it first`);
  }
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Opens the site in a fresh context; the caller stops the server and closes the context.
async function open(dir, options = {}) {
  const server = await serve(dir);
  const context = await fixedClockContext(browser, options);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url);
  return {server, context, page, errors};
}

describe('the page', () => {
  test('shows the menu exactly as the replay tool draws it', async () => {
    const [menu] = replayScreens([]);
    const {server, context, page, errors} = await open(siteDir);
    try {
      await waitForScreen(page, menu, 'menu');
      assert.equal(rgbHash(await canvasPixels(page)), rgbHash(menu));
      assert.equal(await page.title(), '因数分解の練習');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await server.stop();
    }
  });

  // Drives kRun through `give` and checks the screen at every wait against the replay tool's.
  async function runThrough(page, give) {
    const screens = replayScreens(kRun.map((step) => step.key));
    // One screen per wait: the menu, then one after each key but the last, which ends the drill.
    assert.equal(screens.length, kRun.length);
    await waitForScreen(page, screens[0], 'wait 1');
    for (let i = 0; i < kRun.length; ++i) {
      await give(kRun[i]);
      if (i + 1 < kRun.length) await waitForScreen(page, screens[i + 1], `wait ${i + 2}`);
    }
    // The end: the last screen stays, dimmed, with a button to start again; no dialog.
    await page.waitForSelector('body.ended');
    await waitForScreen(page, screens[kRun.length - 1], 'the end');
    assert.ok(await page.getByRole('button', {name: 'もう一度'}).isVisible());
    assert.equal(await page.locator('#fault').evaluate((d) => d.open), false);
  }

  test('goes through a level, a count, two exercises and the end prompt by keyboard', async () => {
    const {server, context, page, errors} = await open(siteDir);
    try {
      await runThrough(page, (step) => page.keyboard.press(keyboardName(step.key)));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await server.stop();
    }
  });

  test('goes through the same run with taps and the on-screen buttons only', async () => {
    const {server, context, page, errors} = await open(siteDir, {hasTouch: true});
    try {
      await runThrough(page, (step) => step.touch.canvas ?
          page.locator('#screen').tap() :
          page.getByRole('button', {name: step.touch.button, exact: true}).tap());
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await server.stop();
    }
  });

  test('shows the buttons of the wait in progress, large enough for a finger', async () => {
    const {server, context, page} = await open(siteDir, {hasTouch: true});
    try {
      const visibleKeys = () => page.locator('#pad button').evaluateAll((buttons) => buttons
          .filter((b) => getComputedStyle(b).visibility === 'visible').map((b) => b.textContent));
      await page.waitForSelector('#pad[data-wait="key"]');
      assert.deepEqual(await visibleKeys(), ['1', '2', '3', '4', '9', '次へ']);
      await page.getByRole('button', {name: '1', exact: true}).tap();
      await page.waitForSelector('#pad[data-wait="line"]');
      assert.deepEqual(await visibleKeys(),
                       ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '.', '-', '←', '決定']);
      const sizes = await page.locator('#pad button').evaluateAll((buttons) => buttons.map((b) => {
        const box = b.getBoundingClientRect();
        return Math.min(box.width, box.height);
      }));
      for (const size of sizes) assert.ok(size >= 48, `a button is only ${size} CSS px`);
    } finally {
      await context.close();
      await server.stop();
    }
  });

  test('ignores held-key repeats and leaves browser shortcuts alone', async () => {
    const {server, context, page} = await open(siteDir);
    try {
      const [menu] = replayScreens([]);
      await waitForScreen(page, menu, 'menu');
      const defaultPrevented = (init) => page.evaluate((eventInit) => {
        const event = new KeyboardEvent('keydown', {...eventInit, bubbles: true, cancelable: true});
        window.dispatchEvent(event);
        return event.defaultPrevented;
      }, init);
      assert.equal(await defaultPrevented({key: 'F5'}), false);
      assert.equal(await defaultPrevented({key: 'F12'}), false);
      assert.equal(await defaultPrevented({key: 'r', ctrlKey: true}), false);
      // A repeat of "1" is swallowed but not passed on: the menu stays.
      assert.equal(await defaultPrevented({key: '1', repeat: true}), true);
      await page.waitForTimeout(200);
      await waitForScreen(page, menu, 'menu after a repeated key', 100);
    } finally {
      await context.close();
      await server.stop();
    }
  });

  test('opens from its cache once the server is gone', async () => {
    const [menu] = replayScreens([]);
    const {server, context, page} = await open(siteDir);
    try {
      await waitForScreen(page, menu, 'menu online');
      await page.evaluate(() => navigator.serviceWorker.ready);
      await server.stop();
      await page.reload();
      await waitForScreen(page, menu, 'menu offline');
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
    } finally {
      await context.close();
      await server.stop();
    }
  });

  test('shows a fault in a dialog with the fault text, the title and OK', async () => {
    const {server, context, page} = await open(faultSiteDir);
    try {
      const dialog = page.getByRole('dialog');
      await dialog.waitFor();
      const text = await page.locator('#fault-text').textContent();
      assert.ok(text.startsWith(`続行不可能なエラーが発生しました ${kModuleName} [${kFaultLine}行]\n`),
                `fault text: ${JSON.stringify(text)}`);
      assert.equal(await dialog.getByRole('heading').textContent(), '因数分解の練習');
      assert.ok(await dialog.getByRole('img', {name: 'エラー'}).isVisible());
      await dialog.getByRole('button', {name: 'OK'}).click();
      await dialog.waitFor({state: 'hidden'});
      assert.ok(await page.getByRole('button', {name: 'もう一度'}).isVisible());
    } finally {
      await context.close();
      await server.stop();
    }
  });
});
