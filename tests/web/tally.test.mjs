// The self-check tally on the drill's page in Debian's Chromium: ○ and × at the continue prompt
// count and go on as Enter does, plain keys and taps go on and count as neither, the tally shows
// beside the end prompt, and the drill's screens stay the replay tool's all the way.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {
  launch, replayWaits, siteDir, visibleButtons, waitForRest, waitForScreen, withSite,
} from './lib.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const kMarks = ['○', '×', '次へ'];
// The key row at the hint line and at the end prompt, with the end prompt's keys and meanings.
const kAnyKeyRow = ['次へ'];
const kEndRow = ['1 終了', '9 メニュー'];

// The tally beside the end prompt, or null while it is not shown.
async function shownTally(page) {
  const score = page.locator('#tally-score');
  return (await score.isVisible()) ? score.textContent() : null;
}

// Runs `steps` ({key: the replay tool's key, give(page), buttons: the pad's buttons seen at the
// wait before it}) and checks every wait's screen against the replay tool's.
async function runSteps(page, steps) {
  const waits = replayWaits(steps.map((step) => step.key));
  for (let i = 0; i < steps.length; ++i) {
    await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
    if (i === 0) await waitForRest(page);
    if (steps[i].buttons) {
      assert.deepEqual(await visibleButtons(page), steps[i].buttons, `buttons at wait ${i + 1}`);
    }
    await steps[i].give(page);
  }
  return waits;
}

const press = (key) => (page) => page.keyboard.press(key);
const click = (name) => (page) => page.getByRole('button', {name, exact: true}).click();
const tap = (name) => (page) => page.getByRole('button', {name, exact: true}).tap();
const tapScreen = (page) => page.locator('#screen').tap();

describe('the self-check tally', () => {
  test('counts ○ and ×, and neither for plain keys, by the end prompt', async () => {
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const steps = [
        {key: '1', give: press('1')},
        {key: '4', give: press('4')},
        {key: '{Enter}', give: press('Enter')},
        // Exercise 1: the answer, then ○. The marks are not offered before the answer.
        {key: '{Enter}', give: press('Enter'), buttons: kAnyKeyRow},
        {key: '{Enter}', give: click('できた'), buttons: kMarks},
        // Exercise 2: ×.
        {key: '{Enter}', give: press('Enter')},
        {key: '{Enter}', give: click('できなかった')},
        // Exercise 3: a plain key goes on and counts as nothing.
        {key: '{Enter}', give: press('Enter')},
        {key: 'x', give: press('x')},
        // Exercise 4: ○ again, by a click without a pointer, as assistive technology gives it.
        {key: '{Enter}', give: press('Enter')},
        {
          key: '{Enter}',
          give: (p) => p.getByRole('button', {name: 'できた'}).evaluate((b) => b.click()),
        },
      ];
      await runSteps(page, steps);
      const end = replayWaits(steps.map((step) => step.key)).at(-1);
      await waitForScreen(page, end.pixels, 'the end prompt');
      assert.equal(await shownTally(page), '○ 2 / × 1');
      assert.deepEqual(await page.evaluate(() => Page.parts.tally.counts()), {right: 2, wrong: 1});
      assert.deepEqual(await visibleButtons(page), kEndRow);
      // Keys at the end prompt that it does not take change nothing; "9" starts a new round,
      // whose tally starts from nothing and, with no mark given, does not show.
      await page.keyboard.press('x');
      assert.equal(await shownTally(page), '○ 2 / × 1');
      const second = [
        ...steps.map((step) => step.key), '9', '1', '1', '{Enter}', '{Enter}', '{Enter}',
      ];
      const waits = replayWaits(second);
      await page.keyboard.press('9');
      await waitForScreen(page, waits[steps.length + 1].pixels, 'the menu again');
      assert.equal(await shownTally(page), null);
      for (const key of ['1', '1', 'Enter', 'Enter', 'Enter']) await page.keyboard.press(key);
      await waitForScreen(page, waits.at(-1).pixels, 'the second end prompt');
      assert.equal(await shownTally(page), null);
      assert.deepEqual(await page.evaluate(() => Page.parts.tally.counts()), {right: 0, wrong: 0});
      assert.deepEqual(site.errors, []);
    });
  });

  test('with taps only, marks and goes on to the end prompt and the end', async () => {
    await withSite(browser, siteDir, {hasTouch: true}, async (site) => {
      const {page} = site;
      const steps = [
        {key: '1', give: tap('1 基礎')},
        {key: '3', give: tap('3')},
        {key: '{Enter}', give: tap('決定')},
        {key: '{Enter}', give: tapScreen},
        {key: '{Enter}', give: tap('できた'), buttons: kMarks},
        {key: '{Enter}', give: tap('次へ')},
        {key: '{Enter}', give: tap('できなかった')},
        {key: '{Enter}', give: tapScreen},
        {key: '{Enter}', give: tap('次へ'), buttons: kMarks},
        {key: '1', give: tap('1 終了'), buttons: kEndRow},
      ];
      const waits = await runSteps(page, steps);
      await page.waitForSelector('body.ended');
      await waitForScreen(page, waits.at(-1).pixels, 'the end');
      assert.equal(await shownTally(page), '○ 1 / × 1');
      assert.deepEqual(await visibleButtons(page), []);
      assert.deepEqual(site.errors, []);
    });
  });
});

