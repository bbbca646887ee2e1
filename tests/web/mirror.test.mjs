// The screen in words in Debian's Chromium, as assistive technology finds it in the
// accessibility tree (CDP Accessibility.getFullAXTree): a polite live region that holds what the
// replay tool reads off the same screens for the same clock, each thing once (the big digits,
// which the hint line under them says again, are left out while they stay), the count being
// typed with its label, the labelled canvas, and the pad's buttons by what they do.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {launch, replayWaits, siteDir, waitForScreen, withSite} from './lib.mjs';

// The clock at which the first decimal exercise is "たして -0.6 かけて 0.09".
const kNegativeDecimalClockS = 40011;

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// The accessibility tree: its nodes by id, and the lines of the live region (the texts of its
// paragraphs, in order).
async function accessibility(cdp) {
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const property = (node, name) => (node.properties || []).find((p) => p.name === name)?.value.value;
  // The region itself, not one of its descendants, which carry its liveness too in some versions.
  const region = nodes.find((node) => property(node, 'live') === 'polite' && !node.ignored &&
                                      property(byId.get(node.parentId), 'live') === undefined);
  const texts = (node) => {
    if (node.role?.value === 'StaticText') return [node.name.value];
    return (node.childIds || []).flatMap((id) => (byId.has(id) ? texts(byId.get(id)) : []));
  };
  const lines = region ? (region.childIds || []).map((id) => texts(byId.get(id)).join('')) : null;
  return {nodes, lines};
}

// Waits until the live region holds `expected`, line for line.
async function waitForLines(cdp, expected, label) {
  let lines = null;
  for (let tries = 0; tries < 50; ++tries) {
    ({lines} = await accessibility(cdp));
    if (JSON.stringify(lines) === JSON.stringify(expected)) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.deepEqual(lines, expected, label);
}

describe('the screen in words', () => {
  test('reads the menu and the end prompt, with a labelled canvas and named buttons', async () => {
    const keys = ['1', '1', '{Enter}', '{Enter}', '{Enter}'];
    const waits = replayWaits(keys);
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const cdp = await site.context.newCDPSession(page);
      await waitForScreen(page, waits[0].pixels, 'menu');
      await waitForLines(cdp, waits[0].reading, 'menu');
      assert.equal(waits[0].reading[0], '因数分解の練習');
      assert.ok(waits[0].reading.includes('１．基礎 基礎的な因数分解をしよう。'));
      // Seen by assistive technology only.
      const regionBox = await page.locator('#reading').boundingBox();
      assert.ok(regionBox.width <= 1 && regionBox.height <= 1, JSON.stringify(regionBox));
      const {nodes} = await accessibility(cdp);
      const names = (role) => nodes.filter((n) => n.role?.value === role && !n.ignored)
                                  .map((n) => n.name?.value);
      assert.ok(names('image').includes('練習の画面'), JSON.stringify(names('image')));
      for (const name of ['1 基礎', '2 応用', '3 小数', '4 混合', '音を消す', '使い方 / Help']) {
        assert.ok(names('button').includes(name), `button ${name}`);
      }
      for (let i = 0; i < keys.length; ++i) {
        await page.keyboard.press(keys[i] === '{Enter}' ? 'Enter' : keys[i]);
        await waitForScreen(page, waits[i + 1].pixels, `wait ${i + 2}`);
      }
      // (The exercise's big digits were said by its hint line, and stay left out.)
      await waitForLines(cdp, waits.at(-1).reading.slice(1), 'end prompt');
      assert.equal(waits.at(-1).reading.at(-1), '終了しますか。（Ｙ＝１，メニュー＝９）');
      const atEnd = await accessibility(cdp);
      const buttons = atEnd.nodes.filter((n) => n.role?.value === 'button' && !n.ignored)
                          .map((n) => n.name?.value);
      assert.ok(buttons.includes('1 終了') && buttons.includes('9 メニュー'), JSON.stringify(buttons));
    });
  });

  test('reads each thing once, in the order it is seen, and says the end', async () => {
    const keys = ['1', '1', '{Enter}', '{Enter}', '{Enter}', '1'];
    const waits = replayWaits(keys);
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const cdp = await site.context.newCDPSession(page);
      await waitForScreen(page, waits[0].pixels, 'menu');
      await waitForLines(cdp, waits[0].reading, 'menu');
      const {nodes} = await accessibility(cdp);
      const byId = new Map(nodes.map((node) => [node.nodeId, node]));
      // The tree in reading order: the names of its buttons, images and texts.
      const order = [];
      const walk = (node) => {
        const role = node.role?.value;
        if (!node.ignored && ['button', 'image', 'StaticText'].includes(role)) {
          order.push(`${role}:${node.name?.value}`);
        }
        for (const id of node.childIds || []) if (byId.has(id)) walk(byId.get(id));
      };
      walk(nodes[0]);
      const at = (entry) => order.findIndex((e) => e.startsWith(entry));
      // (The set bar's number shows from the first level chosen; its link is there at once.)
      const setNumber = at('StaticText:プリント');
      const mute = at('button:音を消す');
      const screen = at('image:練習の画面');
      const firstLine = at(`StaticText:${waits[0].reading[0]}`);
      const pad = at('button:1 基礎');
      assert.ok(setNumber >= 0 && setNumber < mute && mute < screen && screen < firstLine &&
                    firstLine < pad,
                JSON.stringify(order));
      // The screen's image is named, not described by the whole text once more.
      const image = nodes.find((n) => n.role?.value === 'image' && n.name?.value === '練習の画面');
      assert.equal(image.description?.value || '', '');
      for (const line of waits[0].reading) {
        assert.equal(order.filter((e) => e === `StaticText:${line}`).length, 1, line);
      }
      for (let i = 0; i < keys.length; ++i) {
        await page.keyboard.press(keys[i] === '{Enter}' ? 'Enter' : keys[i]);
        if (i + 1 < waits.length) await waitForScreen(page, waits[i + 1].pixels, `wait ${i + 2}`);
      }
      // After "1" at the end prompt: the end is said, and the way to start again has the focus.
      await waitForLines(cdp, ['終了しました。'], 'the end');
      assert.equal(await page.evaluate(() => document.activeElement.textContent), 'もう一度');
    });
  });

  test('reads a negative decimal exercise before and after the key', async () => {
    const keys = ['3', '1', '{Enter}', '{Enter}'];
    const waits = replayWaits(keys, kNegativeDecimalClockS);
    const exercise = waits[3];
    const answer = waits[4];
    // The board's fix-ups read as they look.
    assert.equal(exercise.reading[0], 'たして -0.6 かけて 0.09');
    assert.deepEqual(answer.reading.slice(0, 3),
                     ['たして -0.6 かけて 0.09', '解答は、次の２数です。', '-0.3 と -0.3']);
    await withSite(browser, siteDir, {clockS: kNegativeDecimalClockS}, async (site) => {
      const {page} = site;
      const cdp = await site.context.newCDPSession(page);
      for (let i = 0; i < 3; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        await page.keyboard.press(keys[i] === '{Enter}' ? 'Enter' : keys[i]);
      }
      await waitForScreen(page, exercise.pixels, 'the exercise');
      // The numbers once: the hint line says them, so the big digits are left out. The round's
      // progress comes first, with them.
      await waitForLines(cdp, ['1問中 1問目', ...exercise.reading.slice(1)], 'the exercise');
      assert.match(exercise.reading[1], /^たして ?-0\.6 、かけて 0\.09 ?となる/);
      await page.evaluate(() => {
        window.progressLine = document.querySelector('#reading > p');
      });
      await page.keyboard.press('Enter');
      await waitForScreen(page, answer.pixels, 'the answer');
      // The answer, not the exercise once more; the progress stays as it was, unchanged, so that
      // a reader does not say it again.
      await waitForLines(cdp, ['1問中 1問目', ...answer.reading.slice(1)], 'the answer');
      assert.ok(await page.evaluate(() => document.querySelector('#reading > p') === progressLine));
    });
  });

  test('says the count being typed with its label', async () => {
    const keys = ['1', '1', '2', '{BS}'];
    const waits = replayWaits(keys);
    // The replay tool reads the typed digits as a line of their own.
    assert.deepEqual(waits[3].reading, [waits[1].reading[0], '12']);
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const cdp = await site.context.newCDPSession(page);
      const expected = [[], ['1'], ['12'], ['1']];
      for (let i = 0; i < keys.length; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        if (i >= 1) {
          const count = expected[i - 1].map((typed) => `練習する回数 ${typed}`);
          await waitForLines(cdp, [waits[1].reading[0], ...count], `wait ${i + 1}`);
        }
        await page.keyboard.press(keys[i] === '{BS}' ? 'Backspace' : keys[i]);
      }
      await waitForScreen(page, waits[4].pixels, 'after Backspace');
      await waitForLines(cdp, [waits[1].reading[0], '練習する回数 1'], 'after Backspace');
    });
  });
});
