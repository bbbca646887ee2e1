// The screen's words, large, on a phone in Debian's Chromium: where the screen's text rows come
// out below 12 CSS px, the caption under the screen (beside it on a phone held sideways) shows the
// lines of each prompt as the replay tool reads them off the same screens, at 16 CSS px or more,
// without covering the screen; where the screen is large enough there is none.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {launch, replayWaits, siteDir, waitForScreen, withSite} from './lib.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// The caption as it shows: its lines (null when it does not show), its smallest font size and
// whether it stays clear of the screen.
function caption(page) {
  return page.evaluate(() => {
    const element = document.getElementById('caption');
    if (getComputedStyle(element).display === 'none') return {lines: null};
    const rows = [...element.children];
    const screen = document.getElementById('screen').getBoundingClientRect();
    const box = element.getBoundingClientRect();
    return {
      lines: rows.map((row) => row.textContent),
      fontPx: Math.min(...rows.map((row) => parseFloat(getComputedStyle(row).fontSize))),
      clear: box.top >= screen.bottom || box.bottom <= screen.top || box.left >= screen.right,
      beside: box.left >= screen.right,
      hidden: element.getAttribute('aria-hidden'),
    };
  });
}

describe('the caption', () => {
  // Level 1, a count of 3 typed, the exercise and its answer.
  const keys = ['1', '3', '{Enter}', '{Enter}'];
  const waits = replayWaits(keys);
  // What each wait's caption holds: the lines that came with its prompt.
  const kExpected = [
    waits[0].reading,
    waits[1].reading,
    waits[2].reading,
    waits[3].reading,
    waits[4].reading.filter((line) => !waits[3].reading.includes(line)),
  ];

  for (const viewport of [{width: 360, height: 640}, {width: 412, height: 915},
                          {width: 640, height: 360}, {width: 740, height: 360}]) {
    test(`shows each prompt's words at ${viewport.width} x ${viewport.height}`, async () => {
      await withSite(browser, siteDir, {viewport, hasTouch: true}, async (site) => {
        const {page} = site;
        for (let i = 0; i < waits.length; ++i) {
          await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
          await page.waitForFunction(
              (expected) => JSON.stringify([...document.querySelectorAll('#caption > p')].map(
                                (p) => p.textContent)) === expected,
              JSON.stringify(kExpected[i]));
          const shown = await caption(page);
          assert.deepEqual(shown.lines, kExpected[i], `wait ${i + 1}`);
          assert.ok(shown.fontPx >= 16, `${shown.fontPx} CSS px`);
          assert.ok(shown.clear, 'the caption leaves the screen clear');
          // Sideways, beside the screen, which keeps the height.
          assert.equal(shown.beside, viewport.width > viewport.height);
          // Screen readers have the screen's words in the live region already.
          assert.equal(shown.hidden, 'true');
          if (i < keys.length) await page.keyboard.press(keys[i] === '{Enter}' ? 'Enter' : keys[i]);
        }
      });
    });
  }

  // (Sideways at 915 x 412 the screen's rows are 12.7 CSS px.)
  for (const viewport of [{width: 1024, height: 768}, {width: 915, height: 412}]) {
    test(`does not show at ${viewport.width} x ${viewport.height}`, async () => {
      await withSite(browser, siteDir, {viewport, hasTouch: true}, async (site) => {
        await waitForScreen(site.page, waits[0].pixels, 'menu');
        assert.equal((await caption(site.page)).lines, null);
      });
    });
  }
});
