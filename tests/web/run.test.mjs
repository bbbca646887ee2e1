// The drill in Debian's Chromium against the replay tool: the menu pixel for pixel, and whole runs
// by keyboard, by touch and by pasting, each screen and each beep as the replay tool has them.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {
  canvasPixels, kRun, keyboardName, launch, replayWaits, rgbHash, siteDir, visibleButtons,
  waitForScreen, waitForWait, withSite,
} from './lib.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Gives each step through `give` and checks the screen and the beeps at every wait against the
// replay tool's; the last step ends the drill.
async function runThrough(page, steps, give) {
  const waits = replayWaits(steps.map((step) => step.key));
  assert.equal(waits.length, steps.length, 'one wait per key');
  for (let i = 0; i < steps.length; ++i) {
    await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
    assert.equal(
        await page.evaluate(() => window.tonesStarted), waits[i].beeps, `beeps at wait ${i + 1}`);
    await give(steps[i]);
  }
  // The end: the last screen stays, dimmed, with a button to start again and no other; no dialog.
  await page.waitForSelector('body.ended');
  await waitForScreen(page, waits.at(-1).pixels, 'the end');
  assert.equal(await page.locator('#fault').evaluate((d) => d.open), false);
  assert.ok(await page.getByRole('button', {name: 'もう一度'}).isVisible());
  assert.deepEqual(await visibleButtons(page), []);
}

describe('the drill in the page', () => {
  test('shows the menu exactly as the replay tool draws it', async () => {
    const [menu] = replayWaits([]);
    await withSite(browser, siteDir, {}, async (site) => {
      await waitForScreen(site.page, menu.pixels, 'menu');
      assert.equal(rgbHash(await canvasPixels(site.page)), rgbHash(menu.pixels));
      assert.deepEqual(site.errors, []);
    });
  });

  test('goes through a level, a count, two exercises and the end prompt by keyboard', async () => {
    await withSite(browser, siteDir, {}, async (site) => {
      await runThrough(site.page, kRun, (step) => site.page.keyboard.press(keyboardName(step.key)));
      // "もう一度" starts the program afresh.
      const [menu] = replayWaits([]);
      await site.page.getByRole('button', {name: 'もう一度'}).click();
      await waitForScreen(site.page, menu.pixels, 'menu again');
      assert.equal(await site.page.locator('body.ended').count(), 0);
      assert.deepEqual(site.errors, []);
    });
  });

  test('goes through the same run with taps and the on-screen buttons only', async () => {
    await withSite(browser, siteDir, {hasTouch: true}, async (site) => {
      const {page} = site;
      await runThrough(
          page, kRun,
          (step) => step.touch.canvas ?
              page.locator('#screen').tap() :
              page.getByRole('button', {name: step.touch.button, exact: true}).tap());
      await page.getByRole('button', {name: 'もう一度'}).tap();
      await waitForWait(page, 'key');
      assert.deepEqual(site.errors, []);
    });
  });

  test('edits the count with the keypad and takes digits of the numeric keypad', async () => {
    await withSite(browser, siteDir, {hasTouch: true}, async (site) => {
      const {page} = site;
      // "3", "." and "←" on the keypad, then "1" from the keyboard's numeric keypad.
      const steps = [
        {key: '1', give: () => page.getByRole('button', {name: '1 基礎', exact: true}).tap()},
        {key: '3', give: () => page.getByRole('button', {name: '3', exact: true}).tap()},
        {key: '.', give: () => page.getByRole('button', {name: '.', exact: true}).tap()},
        {key: '{BS}', give: () => page.getByRole('button', {name: '一字消す'}).tap()},
        // (Playwright presses the numeric keypad as with Num Lock off, so the event is made here.)
        {
          key: '1',
          give: () => page.evaluate(
              () => window.dispatchEvent(new KeyboardEvent(
                  'keydown', {key: '1', code: 'Numpad1', location: 3, bubbles: true})))
        },
        {key: '{Esc}', give: () => page.keyboard.press('Escape')},
      ];
      const waits = replayWaits(steps.map((step) => step.key));
      for (let i = 0; i < steps.length; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        await steps[i].give();
      }
      await waitForScreen(page, waits.at(-1).pixels, 'after Escape');
    });
  });

  test('takes a pasted count, full-width digits too, as typed text', async () => {
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const waits = replayWaits(['1', '１', '2']);
      await waitForScreen(page, waits[0].pixels, 'menu');
      await page.keyboard.press('1');
      await waitForScreen(page, waits[1].pixels, 'count prompt');
      await page.evaluate(() => {
        const data = new DataTransfer();
        data.setData('text/plain', '１2');
        document.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true}));
      });
      await waitForScreen(page, waits[3].pixels, 'the pasted count');
    });
  });

  test('takes Tab as the desktop does, and beeps the runtime\'s tone', async () => {
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      await page.addInitScript(() => {
        window.toneBuffers = [];
        const start = AudioBufferSourceNode.prototype.start;
        AudioBufferSourceNode.prototype.start = function(...args) {
          const samples = this.buffer.getChannelData(0);
          window.toneBuffers.push({
            durationS: this.buffer.duration,
            peak: samples.reduce((peak, s) => Math.max(peak, Math.abs(s)), 0),
            first: samples[0],
          });
          return start.apply(this, args);
        };
      });
      await page.reload();
      // Level 1, a count of 1, then Tab, which shows the answer with its beep as any key does.
      const keys = ['1', '1', '{Enter}', '{Tab}'];
      const waits = replayWaits(keys);
      for (let i = 0; i < keys.length; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        await page.keyboard.press({'{Enter}': 'Enter', '{Tab}': 'Tab'}[keys[i]] || keys[i]);
      }
      await waitForScreen(page, waits.at(-1).pixels, 'the answer after Tab');
      assert.equal(waits.at(-1).beeps, 1);
      await page.waitForFunction(() => window.toneBuffers.length === 1);
      // The tone of runtime/tone.h, as the desktop plays it: a tenth of a second of a sine that
      // starts at silence and peaks at 0.3 of full scale.
      const [tone] = await page.evaluate(() => window.toneBuffers);
      assert.ok(Math.abs(tone.durationS - 0.1) < 0.001, `duration ${tone.durationS} s`);
      assert.ok(Math.abs(tone.peak - 0.3) < 0.01, `peak ${tone.peak}`);
      assert.equal(tone.first, 0);
    });
  });

  test('lets the audio context rest between beeps, and beeps again after', async () => {
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      await page.addInitScript(() => {
        window.audioContexts = [];
        const Real = window.AudioContext;
        window.AudioContext = class extends Real {
          constructor(...args) {
            super(...args);
            window.audioContexts.push(this);
          }
        };
      });
      await page.reload();
      const state = () => page.evaluate(() => window.audioContexts.map((a) => a.state).join());
      const resting = () => page.waitForFunction(
          () => window.audioContexts.length === 1 && window.audioContexts[0].state === 'suspended',
          null, {timeout: 5000});
      // Level 1, a count of 2: the first key makes the context, which then rests at the count.
      const keys = ['1', '2', '{Enter}', 'x', '{Enter}', 'x'];
      const waits = replayWaits(keys);
      for (let i = 0; i < 3; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        await page.keyboard.press(keys[i] === '{Enter}' ? 'Enter' : keys[i]);
      }
      await resting().catch(async () => assert.fail(`the context at the count: ${await state()}`));
      // Each answer beeps, from a resting context, which rests again after the tone.
      for (let i = 3; i < keys.length; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        await page.keyboard.press(keys[i] === '{Enter}' ? 'Enter' : keys[i]);
      }
      await waitForScreen(page, waits.at(-1).pixels, 'the second answer');
      const beeps = waits.at(-1).beeps;
      assert.ok(beeps >= 2, `${beeps} beeps`);
      await page.waitForFunction((n) => window.tonesStarted === n, beeps);
      await resting().catch(async () => assert.fail(`after the tones: ${await state()}`));
    });
  });

  test('skips a beep before the first key or tap', async () => {
    await withSite(browser, siteDir, {}, async (site) => {
      const [menu] = replayWaits([]);
      await waitForScreen(site.page, menu.pixels, 'menu');
      await site.page.evaluate(() => Page.beep());
      assert.equal(await site.page.evaluate(() => window.tonesStarted), 0);
    });
  });
});
