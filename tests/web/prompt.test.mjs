// What the page offers at each wait in Debian's Chromium: exactly the buttons of the keys that
// mean something there, as the replay tool reports them, labelled with what they do; digits by
// their place on the keyboard whatever its layout or Num Lock; the sound switch remembered on the
// device; and the legend, Japanese then English, closed until asked for.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {
  launch, replayWaits, siteDir, visibleButtons, waitForRest, waitForScreen, waitForWait, withSite,
} from './lib.mjs';

const kKeypad = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '.', '-', '←', '決定'];

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// The buttons that a wait of the replay tool calls for: the keypad at the count, "次へ" where any
// key goes on (with the self-check tally's ○ and × before it at the continue prompt), else each
// offered key with its meaning; the menu's levels, which the drill offers bare, with their names.
const kMenu = ['1 基礎', '2 応用', '3 小数', '4 混合'];
function expectedButtons(wait, atContinuePrompt) {
  if (wait.mode === 'line') return kKeypad;
  if (wait.keys === 'any') return atContinuePrompt ? ['○', '×', '次へ'] : ['次へ'];
  if (wait.prompt === 'menu') return kMenu;
  return wait.keys.map((choice) => (choice.meaning ? `${choice.key} ${choice.meaning}` : choice.key));
}

// Dispatches a keydown as a keyboard of another layout makes it.
function pressAs(page, init) {
  return page.evaluate((eventInit) => window.dispatchEvent(new KeyboardEvent(
      'keydown', {...eventInit, bubbles: true, cancelable: true})), init);
}

describe('the pad and the keys', () => {
  test('shows the buttons of the keys each wait offers, as the replay tool reports them', async () => {
    // The menu, the count, one exercise's hint line and continue prompt, the end prompt, and the
    // menu again after "9".
    const keys = ['1', '1', '{Enter}', '{Enter}', '{Enter}', '9'];
    const kContinuePrompt = 4;
    const waits = replayWaits(keys);
    assert.equal(waits.length, keys.length + 1);
    const seen = [];
    await withSite(browser, siteDir, {hasTouch: true}, async (site) => {
      const {page} = site;
      for (let i = 0; i < waits.length; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        await waitForWait(page, waits[i].mode);
        const buttons = await visibleButtons(page);
        seen.push(buttons);
        assert.deepEqual(buttons, expectedButtons(waits[i], i === kContinuePrompt), `wait ${i + 1}`);
        if (i < keys.length) await page.keyboard.press(keys[i] === '{Enter}' ? 'Enter' : keys[i]);
      }
    });
    // The prompts as a learner sees them.
    assert.deepEqual(seen[0], kMenu);
    // The replay tool's keys stay bare: the names are the page's.
    assert.deepEqual(waits[0].keys.map((choice) => choice.key + choice.meaning), ['1', '2', '3', '4']);
    assert.deepEqual(seen[3], ['次へ']);
    assert.deepEqual(seen[4], ['○', '×', '次へ']);
    assert.deepEqual(seen[5], ['1 終了', '9 メニュー']);
    assert.deepEqual(seen[6], kMenu);
  });

  // Where the count being typed shows large in the keypad's row: beside the keys, above them on
  // a phone held sideways, and not under a small screen, whose caption shows it with its prompt.
  for (const {viewport, shown} of [
    {viewport: {width: 1366, height: 768}, shown: true},
    {viewport: {width: 640, height: 360}, shown: true},
    {viewport: {width: 360, height: 640}, shown: false},
  ]) {
    test(`shows the count being typed in the keypad's row at ${viewport.width} x ${viewport.height}`, async () => {
      const keys = ['1', '1', '2', '{BS}'];
      const waits = replayWaits(keys);
      await withSite(browser, siteDir, {viewport, hasTouch: true}, async (site) => {
        const {page} = site;
        const typed = () => page.evaluate(() => {
          const element = document.querySelector('#pad .typed');
          const box = element.getBoundingClientRect();
          const pad = document.getElementById('pad').getBoundingClientRect();
          const row = element.closest('.row');
          return {
            text: element.textContent,
            shown: box.width > 0 && getComputedStyle(row).visibility === 'visible',
            fontPx: parseFloat(getComputedStyle(element).fontSize),
            inPad: box.top >= pad.top && box.bottom <= pad.bottom,
            hidden: element.getAttribute('aria-hidden'),
          };
        });
        const expected = ['', '1', '12', '1'];
        await waitForScreen(page, waits[0].pixels, 'menu');
        await waitForRest(page);
        await page.keyboard.press(keys[0]);
        for (let i = 0; i < keys.length; ++i) {
          await waitForScreen(page, waits[i + 1].pixels, `wait ${i + 2}`);
          if (i === 0) await page.waitForTimeout(100);
          const seen = await typed();
          assert.equal(seen.shown, shown, JSON.stringify(seen));
          assert.equal(seen.text, expected[i], `wait ${i + 2}`);
          assert.equal(seen.hidden, 'true');
          if (shown) assert.ok(seen.fontPx >= 24 && seen.inPad, JSON.stringify(seen));
          if (i + 1 < keys.length) {
            await page.keyboard.press(keys[i + 1] === '{BS}' ? 'Backspace' : keys[i + 1]);
          }
        }
      });
    });
  }

  test('the end prompt\'s "9 メニュー" button goes back to the menu', async () => {
    const keys = ['1', '1', '{Enter}', '{Enter}', '{Enter}', '9'];
    const waits = replayWaits(keys);
    await withSite(browser, siteDir, {hasTouch: true}, async (site) => {
      const {page} = site;
      for (let i = 0; i < keys.length - 1; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        await page.keyboard.press(keys[i] === '{Enter}' ? 'Enter' : keys[i]);
      }
      await waitForScreen(page, waits.at(-2).pixels, 'end prompt');
      await page.getByRole('button', {name: '9 メニュー'}).tap();
      await waitForScreen(page, waits.at(-1).pixels, 'the menu again');
    });
  });

  // Each case: the keydown a keyboard makes, and whether it chooses level 1 at the menu.
  const kMenuKeys = [
    {name: 'AZERTY\'s unshifted 1', init: {code: 'Digit1', key: '&'}, level1: true},
    {name: 'a shifted 1 on US keys', init: {code: 'Digit1', key: '!', shiftKey: true}, level1: true},
    {name: 'the keypad\'s 1, Num Lock on', init: {code: 'Numpad1', key: '1'}, level1: true},
    {name: 'the keypad\'s 1, Num Lock off', init: {code: 'Numpad1', key: 'End'}, level1: true},
    {name: 'AZERTY\'s 2 key with its "é"', init: {code: 'Digit2', key: 'é'}, level1: false},
    {name: 'Ctrl with 1', init: {code: 'Digit1', key: '1', ctrlKey: true}, level1: false},
  ];
  for (const {name, init, level1} of kMenuKeys) {
    test(`takes digits by their place: ${name}`, async () => {
      const [menu, count] = replayWaits(['1']);
      const level2 = replayWaits(['2'])[1];
      await withSite(browser, siteDir, {}, async (site) => {
        const {page} = site;
        await waitForScreen(page, menu.pixels, 'menu');
        await pressAs(page, init);
        if (level1) {
          await waitForScreen(page, count.pixels, 'level 1 chosen');
        } else if (init.code === 'Digit2') {
          await waitForScreen(page, level2.pixels, 'level 2 chosen');
        } else {
          await page.waitForTimeout(200);
          await waitForScreen(page, menu.pixels, 'still the menu', 100);
        }
      });
    });
  }

  test('takes the count as the layout types it, and the keypad by place', async () => {
    // At the count, AZERTY's shifted Digit2 types "2"; its unshifted Digit6 types "-", which the
    // count refuses as the replay tool's "-" does; the keypad's 3 with Num Lock off types "3".
    const waits = replayWaits(['1', '2', '-', '3']);
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      await waitForScreen(page, waits[0].pixels, 'menu');
      await pressAs(page, {code: 'Digit1', key: '&'});
      await waitForScreen(page, waits[1].pixels, 'count');
      await pressAs(page, {code: 'Digit2', key: '2', shiftKey: true});
      await waitForScreen(page, waits[2].pixels, '2 typed');
      await pressAs(page, {code: 'Digit6', key: '-'});
      await waitForScreen(page, waits[3].pixels, '- typed');
      await pressAs(page, {code: 'Numpad3', key: 'PageDown'});
      await waitForScreen(page, waits[4].pixels, '3 typed');
    });
  });
});

describe('the page\'s own controls', () => {
  test('the sound switch silences the beep and is remembered on the device', async () => {
    const keys = ['1', '1', '{Enter}', '{Enter}'];
    const waits = replayWaits(keys);
    assert.ok(waits.at(-1).beeps > 0);
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const mute = page.getByRole('button', {name: '音を消す'});
      await waitForRest(page);
      assert.equal(await mute.getAttribute('aria-pressed'), 'false');
      await mute.click();
      assert.equal(await mute.getAttribute('aria-pressed'), 'true');
      assert.equal(await page.evaluate(() => localStorage.getItem('factor-drill.muted')), '1');
      // Keys typed after the click still reach the drill; the answer's beep is not played.
      for (let i = 0; i < keys.length; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        await page.keyboard.press(keys[i] === '{Enter}' ? 'Enter' : keys[i]);
      }
      await waitForScreen(page, waits.at(-1).pixels, 'the answer');
      await page.waitForTimeout(200);
      assert.equal(await page.evaluate(() => window.tonesStarted), 0);
      // Opened again on the same device, the switch is still off; clicked, the beep is back.
      await page.reload();
      await waitForWait(page, 'key');
      await waitForRest(page);
      assert.equal(await mute.getAttribute('aria-pressed'), 'true');
      await mute.click();
      assert.equal(await page.evaluate(() => localStorage.getItem('factor-drill.muted')), '0');
    });
  });

  test('the legend is closed until "?" opens it', async () => {
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      await waitForWait(page, 'key');
      const legend = page.locator('#legend');
      assert.equal(await legend.isVisible(), false);
      const button = page.getByRole('button', {name: '使い方 / Help'});
      assert.equal(await button.textContent(), '?');
      assert.equal(await button.getAttribute('aria-expanded'), 'false');
      await button.click();
      assert.ok(await legend.isVisible());
      assert.equal(await button.getAttribute('aria-expanded'), 'true');
      const text = await legend.textContent();
      for (const words of ['たして', 'sum', 'かけて', 'product', '終了', 'メニュー', '○ / ×']) {
        assert.ok(text.includes(words), words);
      }
      // Japanese first, English below it.
      assert.equal(await legend.getByRole('heading').first().textContent(), '使い方');
      assert.ok(text.indexOf('２つの数をたすと') < text.indexOf('How to use'), text);
      assert.equal(await legend.locator('[lang="en"]').count() > 0, true);
      // Escape closes it and gives the focus back to "?"; the menu is still waiting.
      await page.keyboard.press('Escape');
      assert.equal(await legend.isVisible(), false);
      assert.ok(await button.evaluate((b) => b === document.activeElement));
      assert.deepEqual(await visibleButtons(page), kMenu);
    });
  });

  test('Escape reaches the page\'s controls where the drill does nothing with it', async () => {
    // The keys that reach the drill: Escape at the menu and at the count does not.
    const keys = ['1', '2', '{Enter}', '{Esc}', '{Enter}'];
    const waits = replayWaits(keys);
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const focused = () => page.evaluate(() => {
        const element = document.activeElement;
        return element === document.body ? null : element.id || element.textContent;
      });
      await waitForScreen(page, waits[0].pixels, 'menu');
      await waitForRest(page);
      // At the menu: the first control as they are seen (the set's link comes with the set, at
      // the count), then Tab from one to the next.
      await page.keyboard.press('Escape');
      const reached = [await focused()];
      while (reached.at(-1) !== 'legend-button' && reached.length < 10) {
        await page.keyboard.press('Tab');
        reached.push(await focused());
      }
      assert.equal(reached[0], 'set-sheet');
      assert.ok(reached.includes('mute') && reached.includes('fullscreen'), JSON.stringify(reached));
      assert.equal(new Set(reached).size, reached.length, JSON.stringify(reached));
      // Shift+Tab back to the sound switch, which Enter works; the menu still waits.
      while (await focused() !== 'mute') await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Enter');
      assert.equal(await page.getByRole('button', {name: '音を消す'}).getAttribute('aria-pressed'),
                   'true');
      await waitForScreen(page, waits[0].pixels, 'still the menu');
      // Escape there gives the keys back to the drill.
      await page.keyboard.press('Escape');
      assert.equal(await focused(), null);
      await page.keyboard.press('1');
      await waitForScreen(page, waits[1].pixels, 'the count');
      // At the count: Escape to the controls, and a digit typed there goes to the drill and
      // takes the focus back.
      await page.keyboard.press('Escape');
      assert.equal(await focused(), 'set-copy');
      await page.keyboard.press('2');
      assert.equal(await focused(), null);
      await waitForScreen(page, waits[2].pixels, 'the count typed');
      await page.keyboard.press('Enter');
      await waitForScreen(page, waits[3].pixels, 'the exercise');
      // Where any key goes on, Escape is the drill's: it shows the answer, the focus stays.
      await page.keyboard.press('Escape');
      await waitForScreen(page, waits[4].pixels, 'the answer');
      assert.equal(await focused(), null);
      // A click on the screen takes the focus back too.
      await page.getByRole('button', {name: '音を消す'}).focus();
      await page.locator('#screen').click();
      assert.equal(await focused(), null);
      await waitForScreen(page, waits[5].pixels, 'the next exercise');
    });
  });
});
