// The round's progress beside or under the screen in Debian's Chromium, in self-check mode and in
// answer mode: "2／3" from the drill's statement of each exercise, on phones upright and
// sideways, a tablet, a laptop and a laptop zoomed to 200 %, inside the page and clear of the
// screen, its buttons and the caption's words, large and of a high contrast; it takes no room
// from the screen, so nothing moves when it shows; out of sight at the menu, the count and the
// end; and the mirror reads it with the exercise, once.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {
  countLayoutShifts, kProgressSeen, launch, replayWaits, siteDir, waitForRest, waitForScreen,
  withSite,
} from './lib.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// The live region's lines.
const readingLines = (page) =>
    page.evaluate(() => [...document.querySelectorAll('#reading > p')].map((p) => p.textContent));

// Level 1, a count of 3, two exercises, then the third's answer and the end prompt.
const kKeys =
    ['1', '3', '{Enter}', '{Enter}', '{Enter}', '{Enter}', '{Enter}', '{Enter}', '{Enter}'];
// What the progress says at each wait of kKeys ('' where it is out of sight).
const kShown = ['', '', '', '1／3', '1／3', '2／3', '2／3', '3／3', '3／3', ''];
const kPhone = {isMobile: true, hasTouch: true};

// Plays kKeys on `page`, checking the progress at every wait; `zoom` first zooms the page as the
// browser does (the window keeps its size, the page gets 1 / zoom of the CSS pixels).
async function playRound(site, label, {zoom = 1, answers = false} = {}) {
  const {page} = site;
  const waits = replayWaits(kKeys);
  await waitForScreen(page, waits[0].pixels, `${label}: menu`);
  await waitForRest(page);
  if (zoom !== 1) {
    const viewport = page.viewportSize();
    const cdp = await site.context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride', {
      width: Math.round(viewport.width / zoom),
      height: Math.round(viewport.height / zoom),
      deviceScaleFactor: zoom,
      mobile: false,
    });
    await page.waitForFunction((z) => devicePixelRatio === z, zoom);
    await page.waitForTimeout(200);
  }
  let screenBefore = null;
  for (let i = 0; i < waits.length; ++i) {
    await waitForScreen(page, waits[i].pixels, `${label}: wait ${i + 1}`);
    // In answer mode the panel under the screen shows it, with the marks.
    const expected = answers ? '' : kShown[i];
    await page.waitForFunction(
        (want) => {
          const e = document.getElementById('progress');
          return (getComputedStyle(e).visibility === 'visible' ? e.textContent : '') === want;
        },
        expected);
    // (A frame later, when a size has changed and the page has placed it again.)
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
    const seen = await page.evaluate(kProgressSeen);
    const where = `${label}, wait ${i + 1}: ${JSON.stringify(seen)}`;
    assert.equal(seen.text, expected, where);
    if (expected !== '') {
      assert.ok(seen.inside, `${where}: outside the page`);
      assert.ok(seen.clear, `${where}: over the screen, a button or the caption`);
      assert.ok(seen.fontPx >= 20, `${where}: too small`);
      assert.ok(seen.contrast >= 7, `${where}: contrast`);
    }
    if (answers) {
      const panel =
          await page.evaluate(() => document.getElementById('answers-progress').textContent);
      assert.equal(panel.split('　')[0], kShown[i], where);
    }
    // Read first, with the exercise it belongs to, in every mode; never outside a round.
    const lines = await readingLines(page);
    if (kShown[i] === '') {
      assert.ok(!lines.some((line) => /問中/.test(line)), `${where}: ${JSON.stringify(lines)}`);
    } else {
      const [place, count] = kShown[i].split('／');
      assert.equal(lines[0], `${count}問中 ${place}問目`, where);
    }
    // The screen keeps its place and size from the count's prompt on (in answer mode the entry
    // under the screen takes its room at the hint line, which is answer mode's own).
    if (i === 2) screenBefore = seen.canvas;
    if (i > 2 && !answers) {
      assert.deepEqual(seen.canvas, screenBefore, `${where}: the screen moved`);
    }
    if (i < kKeys.length) {
      await page.keyboard.press(kKeys[i] === '{Enter}' ? 'Enter' : kKeys[i]);
    }
  }
  if (!answers) {
    assert.ok(await page.evaluate(() => window.layoutShift) < 0.05, `${label}: layout shift`);
  }
  assert.deepEqual(site.errors, []);
}

// The site's options with the layout shifts counted.
const counted = (options) =>
    ({...options, beforeGoto: (page) => page.addInitScript(countLayoutShifts)});

describe('the round\'s progress', () => {
  const kSizes = [
    ['a phone upright', 360, 640, 2], ['a tall phone upright', 390, 844, 3],
    ['a phone sideways', 640, 360, 2], ['a tall phone sideways', 844, 390, 3],
    ['a large phone sideways', 915, 412, 2], ['a tablet', 768, 1024, 2],
  ];
  for (const [name, width, height, deviceScaleFactor] of kSizes) {
    test(`shows beside or under the screen on ${name}, moving nothing`, async () => {
      const options = {viewport: {width, height}, deviceScaleFactor, ...kPhone};
      await withSite(browser, siteDir, counted(options), (site) => playRound(site, name));
    });
  }

  for (const zoom of [1, 2]) {
    test(`shows beside the screen on a 1366 x 768 laptop at ${zoom * 100} % zoom`, async () => {
      await withSite(browser, siteDir, counted({viewport: {width: 1366, height: 768}}),
                     (site) => playRound(site, `${zoom * 100} %`, {zoom}));
    });
  }

  test('leaves it to the answer panel in answer mode, and shows when that is off', async () => {
    // (Enter on an empty entry is わからない, so the same keys play the round.)
    await withSite(browser, siteDir, {viewport: {width: 1366, height: 768}}, async (site) => {
      const {page} = site;
      await page.goto(`${site.server.url}?answers=1`);
      await playRound(site, 'answer mode', {answers: true});
      // Switched off in a round: at once.
      for (const key of ['9', '1', '2', 'Enter']) await page.keyboard.press(key);
      await page.waitForFunction(
          () => document.getElementById('answers-progress').textContent !== '');
      assert.equal((await page.evaluate(kProgressSeen)).text, '');
      await page.locator('#answers-switch').click();
      assert.equal((await page.evaluate(kProgressSeen)).text, '1／2');
    });
  });

  test('finds its room again when the phone is turned in a round of twelve', async () => {
    const options = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, ...kPhone};
    await withSite(browser, siteDir, options, async ({page, errors}) => {
      const waits = replayWaits(['1', '1', '2', '{Enter}']);
      for (const key of ['1', '1', '2', 'Enter']) await page.keyboard.press(key);
      await waitForScreen(page, waits.at(-1).pixels, 'the first of twelve');
      await waitForRest(page);
      for (const viewport of [{width: 844, height: 390}, {width: 390, height: 844}]) {
        await page.setViewportSize(viewport);
        await page.waitForTimeout(300);
        const seen = await page.evaluate(kProgressSeen);
        assert.equal(seen.text, '1／12');
        assert.ok(seen.inside && seen.clear, JSON.stringify({viewport, seen}));
      }
      assert.deepEqual(errors, []);
    });
  });
});
