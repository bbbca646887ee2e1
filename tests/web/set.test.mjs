// A class's shared set on the drill's page in Debian's Chromium: with ?set=N the drill's screens
// are the replay tool's with its clock at N, whatever the browser's clock, through "9" and a
// reload; without it the set the clock gave is shown and its address copied; bad values are
// refused with a message and the drill does not start.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {runKeys} from './exercises.mjs';
import {
  fixedClockContext,
  kClockS,
  keyboardName,
  launch,
  replayWaits,
  repoRoot,
  serve,
  siteDir,
  waitForRest,
  waitForScreen,
  waitForWait,
  withSite,
} from './lib.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});


// Presses `keys` on `page`, checking each wait's screen against `waits` from `first` on.
async function pressThrough(page, keys, waits, first, label) {
  for (let i = 0; i < keys.length; ++i) {
    await waitForScreen(page, waits[first + i].pixels, `${label}, wait ${first + i + 1}`);
    await page.keyboard.press(keyboardName(keys[i]));
  }
  await waitForScreen(page, waits[first + keys.length].pixels, `${label}, after the keys`);
}

// The set number's cases of tests/set_numbers.txt, which sheet::parse_set is held to as well:
// [{text, set}], set null where the text is refused.
function setNumberCases() {
  const lines = fs.readFileSync(path.join(repoRoot, 'tests/set_numbers.txt'), 'utf8').split('\n');
  return lines.filter((line) => line !== '' && !line.startsWith('#')).map((line) => {
    const open = line.indexOf('"');
    const close = line.lastIndexOf('"');
    assert.ok(open >= 0 && close > open, `set_numbers.txt: ${line}`);
    const result = line.slice(close + 1).trim();
    return {text: line.slice(open + 1, close), set: result === 'refused' ? null : Number(result)};
  });
}

describe('a shared set', () => {
  test('reads set numbers from the address by the same rule as the desktop program', async () => {
    const cases = setNumberCases();
    assert.ok(cases.length > 10);
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const got = [];
      for (const c of cases) {
        await page.goto(`${site.server.url}?set=${encodeURIComponent(c.text)}`);
        // The set shown beside the screen, or the refusal in place of the drill.
        const shown = page.locator('#set-number:has-text("セット"), [role="alert"]').first();
        await shown.waitFor();
        const text = await shown.textContent();
        const number = text.match(/^セット (\d+)$/);
        got.push({text: c.text, set: number ? Number(number[1]) : null});
        if (!number) assert.ok(text.includes('0 から 86399'), `${c.text}: ${text}`);
      }
      assert.deepEqual(got, cases);
      assert.deepEqual(site.errors, []);
    });
  });

  test('gives the replay tool\'s exercises for the set, not the browser\'s clock', async () => {
    // The page's clock reads kClockS (43210): the set must win over it.
    const kCases = [
      {set: 0, level: 2, count: 2},
      {set: 4321, level: 4, count: 3},
      {set: 86399, level: 3, count: 2},
    ];
    for (const c of kCases) {
      await withSite(browser, siteDir, {}, async (site) => {
        const {page} = site;
        await page.goto(`${site.server.url}?set=${c.set}`);
        const keys = runKeys(c.level, c.count);
        const waits = replayWaits(keys, c.set);
        await pressThrough(page, keys, waits, 0, `set ${c.set}`);
        await waitForRest(page);
        assert.equal(await page.locator('#set-number').textContent(), `セット ${c.set}`);
        assert.deepEqual(site.errors, []);
      });
    }
  });

  test('keeps the set through "9" back to the menu and through a reload', async () => {
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const kSet = 777;
      await page.goto(`${site.server.url}?set=${kSet}`);
      // Two rounds of level 1, two exercises, with "9" between them: the replay tool's clock at
      // the set seeds both from it, as the page must.
      const round = runKeys(1, 2);
      const keys = [...round, '9', ...round];
      const waits = replayWaits(keys, kSet);
      await pressThrough(page, keys, waits, 0, 'two rounds');
      // The second round's exercises are the first's.
      assert.deepEqual(waits[round.length + 1].pixels, waits[0].pixels, 'menu again');
      await page.reload();
      await pressThrough(page, round, waits, 0, 'after the reload');
      await waitForRest(page);
      assert.equal(await page.locator('#set-number').textContent(), `セット ${kSet}`);
      assert.deepEqual(site.errors, []);
    });
  });

  test('without a set, shows the one the clock gave and copies its address', async () => {
    const server = await serve(siteDir);
    // The clock three quarters of a second past a whole second: the set is the whole second.
    const context = await fixedClockContext(browser, {clockS: kClockS + 0.75});
    try {
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: server.url});
      const page = await context.newPage();
      await page.goto(server.url);
      const keys = runKeys(3, 1);
      const waits = replayWaits(keys, kClockS);
      await waitForScreen(page, waits[0].pixels, 'menu');
      await waitForRest(page);
      // Before a level is chosen there is no set yet to show.
      assert.equal(await page.locator('#set-number').textContent(), '');
      assert.equal(await page.locator('#set-copy').isVisible(), false);
      await pressThrough(page, keys, waits, 0, 'the clock\'s set');
      assert.equal(await page.locator('#set-number').textContent(), `セット ${kClockS}`);
      assert.equal(
          await page.locator('#set-sheet').getAttribute('href'),
          `sheet.html?level=3&count=1&set=${kClockS}`);
      await page.locator('#set-copy').click();
      await page.waitForFunction(
          () => document.getElementById('set-copy').textContent === 'コピーしました');
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      assert.equal(copied, `${server.url}?set=${kClockS}`);
      // The copied address gives the same exercises on another clock.
      const other = await context.newPage();
      await other.goto(copied);
      await pressThrough(other, keys, waits, 0, 'the copied address');
    } finally {
      await context.close();
      await server.stop();
    }
  });

  // The bar's button and link: named in plain words, large enough for a finger where the page
  // has the room (a phone held sideways keeps its side column's height for the pad), and laid
  // out from the first paint, so that neither the screen nor the pad moves when the set shows.
  const kLayouts = [
    {width: 360, height: 640, fingerSized: true},
    {width: 1024, height: 768, fingerSized: true},
    {width: 1366, height: 768, fingerSized: true},
    {width: 640, height: 360, fingerSized: false},
    {width: 740, height: 360, fingerSized: false},
  ];
  for (const {width, height, fingerSized} of kLayouts) {
    test(`keeps its bar's size from the first paint at ${width} x ${height}`, async () => {
      const options = {viewport: {width, height}, hasTouch: true};
      await withSite(browser, siteDir, options, async (site) => {
        const {page} = site;
        const boxes = () => page.evaluate(() => {
          const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
          return {
            screen: box('screen'), pad: box('pad'), copy: box('set-copy'), sheet: box('set-sheet'),
          };
        });
        await waitForWait(page, 'key');
        const before = await boxes();
        await page.keyboard.press('1');
        await waitForWait(page, 'line');
        await page.waitForFunction(() => document.getElementById('set-number').textContent !== '');
        const after = await boxes();
        assert.deepEqual(after.screen, before.screen, 'the screen stays');
        assert.deepEqual(after.pad, before.pad, 'the pad stays');
        assert.equal(await page.locator('#set-copy').textContent(), 'リンクをコピー');
        if (fingerSized) {
          for (const name of ['copy', 'sheet']) {
            assert.ok(after[name].height >= 44, `${name}: ${after[name].height} CSS px high`);
          }
        }
      });
    });
  }

  test('refuses a bad set number with a message, and does not start the drill', async () => {
    const kBad = [
      {value: 'abc', says: 'セット番号「abc」は使えません'},
      {value: '-1', says: 'セット番号「-1」は使えません'},
      {value: '86400', says: 'セット番号「86400」は使えません'},
      {value: '123456', says: 'セット番号「123456」は使えません'},
      {value: '', says: 'セット番号が空です'},
      {value: '1.5', says: 'セット番号「1.5」は使えません'},
      {value: '+5', says: 'セット番号「+5」は使えません'},
      {value: ' 5', says: 'セット番号「 5」は使えません'},
      {value: '１２', says: 'セット番号「１２」は使えません'},
    ];
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const queries = kBad.map((bad) => ({...bad, query: `set=${encodeURIComponent(bad.value)}`}));
      queries.push({query: 'set=1&set=2', says: 'セット番号がいくつも書かれています'});
      for (const bad of queries) {
        await page.goto(`${site.server.url}?${bad.query}`);
        const alert = page.getByRole('alert');
        await alert.waitFor();
        const text = await alert.textContent();
        assert.ok(text.includes(bad.says), `${bad.query}: ${text}`);
        if (bad.value !== undefined) assert.ok(text.includes('0 から 86399'), text);
        // The drill's program does not run, so no other set can take the set's place.
        await page.waitForLoadState('load');
        assert.equal(
            await page.evaluate(() => document.querySelector('script[src="factor-drill.js"]')),
            null, bad.query);
        assert.equal(await page.evaluate(() => Page.waiting()), null, bad.query);
      }
      // The way out: the same page without a set, which starts the drill.
      await page.getByRole('link', {name: 'セット番号なしで始める'}).click();
      await waitForWait(page, 'key');
      assert.equal(new URL(page.url()).search, '');
      assert.deepEqual(site.errors, []);
    });
  });
});
