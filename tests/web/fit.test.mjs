// The page's layout on phones, tablets and laptops in Debian's Chromium: the screen and every
// button inside the visible viewport, upright and sideways and after rotating, the pad beside the
// screen on a phone held sideways, pinch-zoom left to the browser, browser zoom that never shrinks
// the screen, and a run by touch alone on a phone.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';
import {PNG} from 'pngjs';

import {
  canvasPixels, kHeightPx, kWidthPx, launch, replayWaits, rgbHash, siteDir, visibleButtons,
  waitForRest, waitForScreen, waitForWait, withSite,
} from './lib.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const kPhones = [[360, 740], [375, 667], [390, 844], [412, 915]];
const kPhone = {isMobile: true, hasTouch: true, deviceScaleFactor: 3};

// The boxes of the canvas and of every button that can be seen, in CSS pixels of the visible
// viewport, with the viewport's size.
function layout(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
    };
    const seen = (element) => {
      const style = getComputedStyle(element);
      return style.visibility === 'visible' && style.display !== 'none' &&
          element.getClientRects().length > 0;
    };
    const view = window.visualViewport;
    return {
      width: view.width,
      height: view.height,
      canvas: box(document.getElementById('screen')),
      buttons: [...document.querySelectorAll('button')].filter(seen).map((b) => ({
                                                                          name: b.textContent,
                                                                          pad: b.closest('#pad') !== null,
                                                                          ...box(b),
                                                                        })),
      sideways: matchMedia('(orientation: landscape) and (max-height: 560px)').matches,
      caption: document.body.classList.contains('small-text') ?
          box(document.getElementById('caption')) : null,
    };
  });
}

// Every box of `seen` inside its viewport, and no button over the canvas.
function assertInside(seen, label) {
  const inside = (b) => b.left >= -0.5 && b.top >= -0.5 && b.right <= seen.width + 0.5 &&
      b.bottom <= seen.height + 0.5;
  const {canvas} = seen;
  assert.ok(inside(canvas), `${label}: canvas ${JSON.stringify(canvas)} in ${seen.width} x ${seen.height}`);
  assert.ok(Math.abs((canvas.right - canvas.left) / (canvas.bottom - canvas.top) - 640 / 500) < 0.01,
            `${label}: aspect ratio`);
  for (const b of seen.buttons) {
    assert.ok(inside(b), `${label}: button ${b.name} ${JSON.stringify(b)}`);
    const overlaps = b.left < canvas.right && b.right > canvas.left && b.top < canvas.bottom &&
        b.bottom > canvas.top;
    assert.ok(!overlaps, `${label}: button ${b.name} covers the screen`);
    if (seen.sideways && b.pad) assert.ok(b.left >= canvas.right, `${label}: ${b.name} beside`);
    if (!seen.sideways && b.pad) assert.ok(b.top >= canvas.bottom, `${label}: ${b.name} below`);
  }
}

// The layout at the menu (the key row) and at the count (the keypad), checked by assertInside.
async function checkBothRows(page, label) {
  await waitForWait(page, 'key');
  await page.waitForTimeout(100);
  assertInside(await layout(page), `${label}, menu`);
  await page.getByRole('button', {name: '1 基礎', exact: true}).tap();
  await waitForWait(page, 'line');
  await page.waitForTimeout(100);
  assertInside(await layout(page), `${label}, count`);
}

describe('the layout', () => {
  for (const [width, height] of kPhones) {
    for (const [w, h, how] of [[width, height, 'upright'], [height, width, 'sideways']]) {
      test(`fits a phone of ${w} x ${h} held ${how}`, async () => {
        await withSite(browser, siteDir, {viewport: {width: w, height: h}, ...kPhone}, async (site) => {
          await checkBothRows(site.page, `${w} x ${h}`);
          const seen = await layout(site.page);
          assert.equal(seen.sideways, how === 'sideways');
          // Sideways, the screen takes nearly the whole height, or, where its text is too small
          // to read there and its words stand beside it, nearly the width that they leave it.
          if (how === 'sideways') {
            const {canvas, caption} = seen;
            const tall = canvas.bottom - canvas.top >= 0.9 * (h - 16);
            if (caption) {
              const pad = Math.min(...seen.buttons.filter((b) => b.pad).map((b) => b.left));
              assert.ok(caption.left >= canvas.right && caption.right <= pad, JSON.stringify(seen));
              assert.ok(tall || canvas.right - canvas.left >= 0.9 * (caption.left - 16),
                        JSON.stringify(seen));
            } else {
              assert.ok(tall, JSON.stringify(canvas));
            }
          }
          assert.deepEqual(site.errors, []);
        });
      });
    }
  }

  for (const [from, to] of [[[768, 1024], [1024, 768]], [[1024, 768], [768, 1024]]]) {
    test(`fits a tablet rotated from ${from.join(' x ')} to ${to.join(' x ')}`, async () => {
      const viewport = {width: from[0], height: from[1]};
      await withSite(browser, siteDir, {viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 2}, async (site) => {
        const {page} = site;
        await waitForWait(page, 'key');
        assertInside(await layout(page), 'before');
        await page.setViewportSize({width: to[0], height: to[1]});
        await checkBothRows(page, 'rotated');
        // Back again: the same boxes as before the turn.
        await page.setViewportSize(viewport);
        await page.waitForTimeout(100);
        assertInside(await layout(page), 'rotated back');
      });
    });
  }

  test('fits a 1366 x 768 laptop, with a screen that fills most of the height', async () => {
    await withSite(browser, siteDir, {viewport: {width: 1366, height: 768}}, async (site) => {
      await waitForWait(site.page, 'key');
      const seen = await layout(site.page);
      assertInside(seen, '1366 x 768');
      assert.ok(seen.canvas.bottom - seen.canvas.top >= 600, JSON.stringify(seen.canvas));
    });
  });

  test('leaves pinch-zoom to the browser', async () => {
    await withSite(browser, siteDir, {viewport: {width: 390, height: 844}, ...kPhone}, async (site) => {
      const {page} = site;
      await waitForWait(page, 'key');
      const actions = await page.evaluate(() => ['html', 'body', '#frame', '#screen', '#pad', '#pad button']
          .map((selector) => getComputedStyle(document.querySelector(selector)).touchAction));
      for (const action of actions) assert.ok(['auto', 'manipulation'].includes(action), action);
      const viewport = await page.locator('meta[name="viewport"]').getAttribute('content');
      assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
      // Two fingers spreading apart over the screen zoom the page in.
      const box = await page.locator('#screen').boundingBox();
      const x = box.x + box.width / 2;
      const y = box.y + box.height / 2;
      const cdp = await site.context.newCDPSession(page);
      const fingers = (apart) => [{x: x - apart, y}, {x: x + apart, y}];
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(15)});
      for (let step = 1; step <= 10; ++step) {
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(15 + 8 * step)});
      }
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      await page.waitForFunction(() => window.visualViewport.scale > 1.5);
    });
  });

  test('takes a pinch or a drag over the screen for the browser, a tap for Enter', async () => {
    await withSite(browser, siteDir, {viewport: {width: 390, height: 844}, ...kPhone}, async (site) => {
      const {page} = site;
      // Level 1, a count of 1: the hint line, where a tap shows the answer.
      const keys = ['1', '1', '{Enter}', '{Enter}'];
      const waits = replayWaits(keys);
      for (let i = 0; i < 3; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        await page.keyboard.press(keys[i] === '{Enter}' ? 'Enter' : keys[i]);
      }
      await waitForScreen(page, waits[3].pixels, 'the hint line');
      const box = await page.locator('#screen').boundingBox();
      const x = box.x + box.width / 2;
      const y = box.y + box.height / 2;
      const cdp = await site.context.newCDPSession(page);
      const touch = async (...moves) => {
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: moves[0]});
        for (const points of moves.slice(1)) {
          await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: points});
        }
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      };
      // One finger dragging, and two fingers spreading apart: neither is a key.
      await touch([{x, y}], [{x, y: y + 40}], [{x, y: y + 80}]);
      await touch([{x: x - 20, y}, {x: x + 20, y}], [{x: x - 60, y}, {x: x + 60, y}]);
      await page.waitForTimeout(500);
      const after = await canvasPixels(page);
      assert.ok(rgbHash(after) === rgbHash(waits[3].pixels),
                'a pinch or a drag over the screen was taken for a key');
      // A tap, one still finger, is Enter: the answer.
      await touch([{x, y}]);
      await waitForScreen(page, waits[4].pixels, 'the answer after a tap');
    });
  });

  // Browser zoom on a laptop, and on a PC screen where the page then scrolls to the pad.
  const kZooms = [{width: 1366, height: 768, zoom: 2}, {width: 1920, height: 1080, zoom: 1.5}];
  for (const {width, height, zoom} of kZooms) {
    test(`keeps the screen as large in device pixels at ${zoom * 100} % zoom in ${width} x ${height}`, async () => {
      await withSite(browser, siteDir, {viewport: {width, height}}, async (site) => {
        const {page} = site;
        await waitForWait(page, 'key');
        const devicePx = () => page.evaluate(() => {
          const box = document.getElementById('screen').getBoundingClientRect();
          return {width: box.width * devicePixelRatio, height: box.height * devicePixelRatio};
        });
        const atFull = await devicePx();
        // Zoom as the browser does it: the window keeps its size on the screen, the page gets
        // 1 / zoom of the CSS pixels at zoom times the device pixels each.
        const cdp = await site.context.newCDPSession(page);
        await cdp.send('Emulation.setDeviceMetricsOverride', {
          width: Math.round(width / zoom),
          height: Math.round(height / zoom),
          deviceScaleFactor: zoom,
          mobile: false,
        });
        await page.waitForFunction((z) => devicePixelRatio === z, zoom);
        await page.waitForTimeout(200);
        const atZoom = await devicePx();
        assert.ok(atZoom.width >= atFull.width - 1 && atZoom.height >= atFull.height - 1,
                  `${JSON.stringify(atZoom)} zoomed against ${JSON.stringify(atFull)}`);
        // The buttons can be reached, scrolled to where the page scrolls, and the drill takes them.
        const menuKey = page.getByRole('button', {name: '1 基礎', exact: true});
        await menuKey.scrollIntoViewIfNeeded();
        await menuKey.click();
        await waitForWait(page, 'line');
      });
    });
  }

  // Viewports and whether the screen is drawn at a whole scale there.
  const kScales = [
    {viewport: {width: 1366, height: 768}, deviceScaleFactor: 1, whole: false},  // 1.28
    {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, whole: false},   // 1.75
    {viewport: {width: 768, height: 1024}, deviceScaleFactor: 2, whole: false},  // 2.35
    {viewport: {width: 1300, height: 1200}, deviceScaleFactor: 1, whole: true},  // 2
    {viewport: {width: 700, height: 1000}, deviceScaleFactor: 2, whole: true},   // 2.14
  ];
  for (const {viewport, deviceScaleFactor, whole} of kScales) {
    test(`draws the screen ${whole ? 'pixel-exact' : 'sharp'} in ${viewport.width} x ${viewport.height} at ${deviceScaleFactor} device pixels per CSS pixel`, async () => {
      const waits = replayWaits(['1', '1', '{Enter}', '{Enter}']);
      const picture = waits.at(-1).pixels;
      await withSite(browser, siteDir, {viewport, deviceScaleFactor}, async (site) => {
        const {page} = site;
        await waitForScreen(page, waits[0].pixels, 'menu');
        await waitForRest(page);
        for (const key of ['1', '1', 'Enter']) {
          await page.keyboard.press(key);
        }
        await page.keyboard.press('Enter');
        await waitForScreen(page, picture, 'the answer');
        await page.waitForTimeout(200);
        const box = await page.evaluate(() => ({
          ...document.getElementById('screen').getBoundingClientRect().toJSON(),
          fractional: document.body.classList.contains('fractional'),
        }));
        assert.equal(box.fractional, !whole);
        const shot = PNG.sync.read(await page.screenshot());
        const scale = box.width * deviceScaleFactor / kWidthPx;
        if (whole) assert.equal(scale, Math.round(scale));
        const same = (a, b) => picture[a] === picture[b] && picture[a + 1] === picture[b + 1] &&
            picture[a + 2] === picture[b + 2];
        let checked = 0;
        const wrong = [];
        for (let y = 1; y < kHeightPx - 1; ++y) {
          for (let x = 1; x < kWidthPx - 1; ++x) {
            const at = (y * kWidthPx + x) * 4;
            // At a whole scale every pixel; else those whose 3 x 3 neighbourhood is one colour,
            // whose centres must show exactly that colour.
            let alike = true;
            for (let dy = -1; dy <= 1 && alike && !whole; ++dy) {
              for (let dx = -1; dx <= 1 && alike; ++dx) alike = same(at, at + (dy * kWidthPx + dx) * 4);
            }
            if (!alike) continue;
            const sx = Math.floor(box.x * deviceScaleFactor + (x + 0.5) * scale);
            const sy = Math.floor(box.y * deviceScaleFactor + (y + 0.5) * scale);
            const k = (sy * shot.width + sx) * 4;
            ++checked;
            if (shot.data[k] !== picture[at] || shot.data[k + 1] !== picture[at + 1] ||
                shot.data[k + 2] !== picture[at + 2]) {
              wrong.push(`(${x}, ${y})`);
            }
          }
        }
        assert.ok(checked > 100000, `only ${checked} pixels checked`);
        assert.deepEqual(wrong.slice(0, 10), [], `${wrong.length} of ${checked} pixels differ`);
      });
    });
  }

  test('reaches the end prompt and the end by touch alone on a phone', async () => {
    // Level 1, a count of 1, the answer, the end prompt, "1 終了".
    const taps = [
      {key: '1', button: '1 基礎'}, {key: '1', button: '1'}, {key: '{Enter}', button: '決定'},
      {key: '{Enter}', button: '次へ'}, {key: '{Enter}', canvas: true}, {key: '1', button: '1 終了'},
    ];
    const waits = replayWaits(taps.map((tap) => tap.key));
    await withSite(browser, siteDir, {viewport: {width: 390, height: 844}, ...kPhone}, async (site) => {
      const {page} = site;
      for (let i = 0; i < taps.length; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        if (i === taps.length - 1) {
          assert.deepEqual(await visibleButtons(page), ['1 終了', '9 メニュー']);
          assertInside(await layout(page), 'end prompt');
        }
        await (taps[i].canvas ? page.locator('#screen').tap() :
                                page.getByRole('button', {name: taps[i].button, exact: true}).tap());
      }
      await page.waitForSelector('body.ended');
      assert.deepEqual(site.errors, []);
    });
  });
});
