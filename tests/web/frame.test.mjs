// The page inside another site's page, as learning platforms embed a tool, in Debian's Chromium:
// a tap or click gives the frame the keyboard, and a sandbox that cannot run the drill says so.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {fixedClockContext, launch, replayWaits, serve, siteDir, waitForScreen} from './lib.mjs';

let browser;
let site;
before(async () => {
  browser = await launch();
  site = await serve(siteDir);
});
after(async () => {
  await browser?.close();
  await site?.stop();
});

// Opens a page of another origin that holds the site in an iframe with `attributes` (and a text
// field of its own, where the keyboard starts); runs `body` with the page and the frame.
async function withFramedSite(attributes, options, body) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-outer-'));
  fs.writeFileSync(
      path.join(dir, 'index.html'),
      '<!doctype html><meta charset="utf-8"><title>outer</title>' +
          '<p><input id="outer-field" aria-label="outer field"></p>' +
          `<iframe src="${site.url}" width="700" height="720" ${attributes}></iframe>`);
  const outer = await serve(dir);
  const context = await fixedClockContext(browser, options);
  try {
    const page = await context.newPage();
    await page.goto(outer.url);
    const frame = page.frames().find((f) => f.url().startsWith(site.url));
    assert.ok(frame, 'the frame');
    await body(page, frame, page.frameLocator('iframe'));
  } finally {
    await context.close();
    await outer.stop();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

describe('the page in a frame', () => {
  // How the keyboard is taken: the learner taps or clicks the screen (Enter, which the menu
  // passes over) or a button below it, then types.
  const kCases = [
    {label: 'a click on the screen', keys: ['{Enter}', '2'], hasTouch: false, canvas: true},
    {label: 'a tap on the screen', keys: ['{Enter}', '3'], hasTouch: true, canvas: true},
    {label: 'a tap on a button', keys: ['1', '5'], hasTouch: true, button: '1 基礎'},
  ];
  for (const {label, keys, hasTouch, canvas, button} of kCases) {
    test(`takes the keys typed after ${label}`, async () => {
      await withFramedSite('', {hasTouch}, async (page, frame, inner) => {
        const waits = replayWaits(keys);
        await waitForScreen(frame, waits[0].pixels, 'the menu');
        // The keyboard is with the outer page first.
        await page.locator('#outer-field').focus();
        const target = canvas ? inner.locator('#screen') :
                                inner.getByRole('button', {name: button, exact: true});
        if (hasTouch) {
          await target.tap();
        } else {
          await target.click();
        }
        await waitForScreen(frame, waits[1].pixels, `after ${label}`);
        await page.keyboard.press(keys[1]);
        await waitForScreen(frame, waits[2].pixels, `the key typed after ${label}`);
        assert.equal(
            await page.locator('#outer-field').inputValue(), '', 'no key in the outer page');
      });
    });
  }

  test('says so when a sandbox keeps it from running', async () => {
    await withFramedSite('sandbox="allow-scripts"', {}, async (page, frame, inner) => {
      const dialog = inner.getByRole('dialog');
      await dialog.waitFor({timeout: 5000});
      const text = await inner.locator('#fault-text').textContent();
      assert.ok(
          text.startsWith('プログラムを続けられません。\n'), `fault text: ${JSON.stringify(text)}`);
      assert.match(text, /sandbox/);
      assert.ok(text.includes(site.url), 'names the page to open directly');
      // Loading again would not help: the dialog only closes.
      await dialog.getByRole('button', {name: 'OK'}).click();
      await dialog.waitFor({state: 'hidden'});
    });
  });
});
