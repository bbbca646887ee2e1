// The page's behaviour in each browser engine, Chromium, Firefox and WebKit, through one driver
// layer (engines.mjs): the menu pixel for pixel, whole runs by keyboard and by touch (by pointer
// where the engine's driver has no touch), the count's keypad, the fit on a phone and a tablet
// upright and turned, the offline start, the fault dialog and the beep before a gesture.
//
// The checks are one table, run in every engine: a check of the page added to kChecks runs in all
// three. Each check opens the site in a tab of its own, from a copy whose first script fixes the
// clock and counts the tones and errors (instrumentedSite in lib.mjs), on a server of its own.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {PNG} from 'pngjs';

import {
  engineNames, startEngine, tabCanvasPixels, waitForTabRest, waitForTabScreen,
} from './engines.mjs';
import {
  faultSiteDir,
  instrumentedSite,
  kClockS,
  kFaultLine,
  keyboardName,
  kModuleName,
  kProgressSeen,
  kRun,
  replayTool,
  replayWaits,
  rgbHash,
  serve,
  siteDir,
} from './lib.mjs';

// Opens `dir`'s instrumented copy in a tab of `engine` at `viewport` (the engine's default unless
// told), with `query` after its URL and the server's `serveOptions` (see serve in lib.mjs), runs
// `body` with the tab and the server, then closes both.
async function withTab(engine, dir, viewport, body, {query = '', serveOptions} = {}) {
  const server = await serve(instrumentedSite(dir), serveOptions);
  let tab = null;
  try {
    tab = await engine.open(server.url + query, viewport);
    await body(tab, server);
  } finally {
    await tab?.close();
    await server.stop();
  }
}

// The selector of the button labelled `label` that the pad shows (the row of the wait in
// progress; at the continue prompt the tally's row), once it does: the pad comes with the rest of
// the page, just after the program's first frame. The button is marked for the selector.
async function buttonSelector(tab, label) {
  await tab.waitFor(`(() => {
    for (const b of document.querySelectorAll('#pad button[data-tap]')) delete b.dataset.tap;
    const button = [...document.querySelectorAll('#pad button')].find((b) => {
      const box = b.getBoundingClientRect();
      return b.textContent === ${JSON.stringify(label)} && box.width > 0 && box.height > 0 &&
          getComputedStyle(b).visibility === 'visible';
    });
    if (!button) return false;
    button.dataset.tap = '';
    return true;
  })()`, {label: `the button "${label}"`});
  return '#pad button[data-tap]';
}

const kVisibleButtons = `[...document.querySelectorAll('#pad button')]
    .filter((b) => getComputedStyle(b).visibility === 'visible').map((b) => b.textContent)`;

// Whether the element `selector` takes room on the page.
const isShown = (selector) =>
    `(() => { const box = document.querySelector(${JSON.stringify(selector)})` +
    `.getBoundingClientRect(); return box.width > 0 && box.height > 0; })()`;

// Numbers from 0 to 1 from `seed`, the same ones every run (mulberry32).
function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The replay tool's name for a key of the browser's.
function replayName(key) {
  return {Enter: '{Enter}', Backspace: '{BS}', Escape: '{Esc}', Tab: '{Tab}'}[key] || key;
}

// The last wait that the replay tool reaches with `tokens`: its mode, whether it is the end
// prompt, and with `picture` its screen's pixels.
function finalWait(tokens, {picture = false} = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-storm-'));
  try {
    let output;
    try {
      output = execFileSync(
          replayTool,
          ['--clock', String(kClockS), '--final', ...(picture ? ['--png', dir] : []), ...tokens],
          {stdio: ['ignore', 'pipe', 'inherit'], encoding: 'utf8'});
    } catch (error) {
      if (error.status !== 3) throw error;
      output = error.stdout;
    }
    const wait = JSON.parse(output.split('\n').find((line) => line.startsWith('{"wait"')));
    const file = path.join(dir, `wait-${String(wait.wait).padStart(4, '0')}.png`);
    return {
      mode: wait.mode,
      endPrompt: Array.isArray(wait.keys) && wait.keys.some((k) => k.meaning === '終了'),
      pixels: picture ? PNG.sync.read(fs.readFileSync(file)).data : null,
    };
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// A real paste of `text`: it goes to the clipboard from a key's handler (WebKit lets a page write
// it only there), then Control+V. (Firefox gives a script-made paste event no text.)
async function paste(tab, text) {
  await tab.evaluate(`(() => {
    window.addEventListener('keydown', (event) => {
      if (event.key !== 'Shift') return;
      window.copied = navigator.clipboard.writeText(${JSON.stringify(text)});
    }, {once: true});
    return true;
  })()`);
  await tab.press('Shift');
  await tab.evaluate('window.copied.then(() => true)');
  await tab.press('Control+v');
}

async function assertNoErrors(tab) {
  assert.deepEqual(await tab.evaluate('window.pageErrors'), [], `${tab.engine}: page errors`);
}

// Whether the tab's audio can play: an audio context made after a key resumes within a second.
// A machine without a sound device (Firefox finds none on a server without a sound server) never
// resumes one, and the page then skips its beeps, as before a gesture.
async function audioRuns(tab) {
  return tab.evaluate(`(async () => {
    const context = new (window.AudioContext || window.webkitAudioContext)();
    await Promise.race([context.resume(), new Promise((done) => setTimeout(done, 1000))]);
    const running = context.state === 'running';
    context.close().catch(() => {});
    return running;
  })()`);
}

// Counts the drill's beeps in window.beepCalls, whether or not they are heard.
const kCountBeeps = `(() => {
  const beep = Page.beep;
  window.beepCalls = 0;
  Page.beep = function(...args) {
    ++window.beepCalls;
    return beep.apply(this, args);
  };
  return true;
})()`;

// Gives each step through `give` and checks the screen and the beeps at every wait against the
// replay tool's: the drill's beeps always, and the tones started where the audio plays. The last
// step ends the drill at its end view. Resolves to whether the tones played.
async function runThrough(tab, steps, give) {
  const waits = replayWaits(steps.map((step) => step.key));
  assert.equal(waits.length, steps.length, 'one wait per key');
  let playing = null;
  for (let i = 0; i < steps.length; ++i) {
    await waitForTabScreen(tab, waits[i].pixels, `wait ${i + 1}`);
    if (i === 0) {
      await tab.evaluate(kCountBeeps);
    } else {
      playing ??= await audioRuns(tab);
      assert.equal(
          await tab.evaluate('window.beepCalls'), waits[i].beeps, `beeps at wait ${i + 1}`);
      assert.equal(
          await tab.evaluate('window.tonesStarted'), playing ? waits[i].beeps : 0,
          `tones at wait ${i + 1}`);
    }
    await give(steps[i]);
  }
  if (!playing) console.log(`# ${tab.engine}: no audio output here; the tones were not counted`);
  await tab.waitFor('document.body.classList.contains("ended")', {label: 'the end view'});
  await waitForTabScreen(tab, waits.at(-1).pixels, 'the end');
  assert.equal(await tab.evaluate('document.getElementById("fault").open'), false);
  assert.ok(await tab.evaluate(isShown('#again')), 'もう一度 is shown');
  assert.deepEqual(await tab.evaluate(kVisibleButtons), []);
  return playing;
}

// The layout at the tab's viewport: the canvas at its aspect ratio, across the middle, as large as
// the room left by the buttons allows, with the buttons of the wait below it, or beside it on a
// phone held sideways (a landscape viewport at most 560 px high); nothing outside the viewport
// and nothing to scroll.
async function assertFits(tab, viewport) {
  const layout = await tab.evaluate(`(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return {left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width,
              height: r.height};
    };
    const buttons = [...document.querySelectorAll('#pad button')]
        .filter((b) => getComputedStyle(b).visibility === 'visible');
    return {
      inner: {width: window.innerWidth, height: window.innerHeight},
      canvas: box(document.getElementById('screen')),
      rows: [...document.querySelectorAll('#pad > .row')].map(box),
      pad: box(document.getElementById('pad')),
      caption: document.body.classList.contains('small-text') ?
          box(document.getElementById('caption')) : null,
      buttons: buttons.map(box),
      scrolls: document.documentElement.scrollHeight > window.innerHeight ||
          document.documentElement.scrollWidth > window.innerWidth,
      rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
    };
  })()`);
  const where = `${tab.engine} at ${viewport.width} x ${viewport.height}, ` +
      `canvas ${JSON.stringify(layout.canvas)}`;
  assert.deepEqual(layout.inner, viewport, `${where}: the viewport`);
  const {canvas} = layout;
  assert.ok(Math.abs(canvas.width / canvas.height - 640 / 500) < 0.01, `${where}: aspect ratio`);
  assert.ok(canvas.left >= 0 && canvas.right <= viewport.width, `${where}: fits across`);
  assert.ok(canvas.top >= 0, `${where}: fits from the top`);
  const sideways = viewport.width > viewport.height && viewport.height <= 560;
  // The room across: the viewport's width, or on a phone held sideways what the pad leaves, and
  // the screen's words beside it where its text is too small to read.
  const roomRightPx = sideways ? (layout.caption || layout.pad).left : viewport.width;
  if (sideways && layout.caption) {
    assert.ok(layout.caption.left >= canvas.right && layout.caption.right <= layout.pad.left,
              `${where}: the words beside the screen ${JSON.stringify(layout.caption)}`);
  }
  assert.ok(Math.abs(canvas.left - (roomRightPx - canvas.right)) <= 1, `${where}: centred`);
  // As large as the width allows, or the height above (or beside) the buttons.
  const roomWidthPx = sideways ? roomRightPx - 16 : viewport.width;
  const roomHeightPx = sideways ? viewport.height - 16 : viewport.height - layout.pad.height - 16;
  assert.ok(
      canvas.width >= Math.min(roomWidthPx, 640) * 0.8 ||
          canvas.height >= Math.min(roomHeightPx, 500) * 0.8,
      `${where}: uses the room it has (${canvas.width} x ${canvas.height})`);
  for (const row of layout.rows) {
    if (sideways) {
      assert.ok(row.left >= canvas.right - 0.5, `${where}: buttons beside the screen`);
    } else {
      assert.ok(row.top >= canvas.bottom - 0.5, `${where}: buttons below the screen`);
    }
    assert.ok(row.bottom <= viewport.height + 0.5, `${where}: buttons inside the viewport`);
  }
  assert.ok(layout.buttons.length > 0, `${where}: buttons shown`);
  for (const button of layout.buttons) {
    assert.ok(
        button.left >= 0 && button.right <= viewport.width + 0.5 &&
            button.bottom <= viewport.height + 0.5,
        `${where}: a button outside the viewport at ${JSON.stringify(button)}`);
    assert.ok(
        Math.min(button.width, button.height) >= 48,
        `${where}: a button is only ${Math.min(button.width, button.height)} CSS px`);
  }
  assert.equal(layout.scrolls, false, `${where}: scrolls`);
  assert.equal(layout.rendering, 'pixelated', `${where}: image-rendering`);
}

// Resizes the tab's viewport to `viewport`, and waits for the page to have seen it: browsers
// change innerWidth at once but fire "resize" at the next frame, so the check waits two frames.
async function turn(tab, viewport) {
  await tab.resize(viewport.width, viewport.height);
  await tab.waitFor(
      `window.innerWidth === ${viewport.width} && window.innerHeight === ${viewport.height}`,
      {label: `the viewport at ${viewport.width} x ${viewport.height}`});
  await tab.evaluate(`new Promise(
      (done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))`);
}

// Phone and tablet sizes, each upright and then turned in the same tab.
const kTurns = [
  {name: 'a phone', upright: {width: 360, height: 640}},
  {name: 'a tablet', upright: {width: 768, height: 1024}},
];

// The checks that run in every engine: each is a name and a function of the engine.
const kChecks = [
  {
    name: 'shows the menu exactly as the replay tool draws it',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      const [menu] = replayWaits([]);
      await waitForTabScreen(tab, menu.pixels, 'menu');
      assert.equal(rgbHash(await tabCanvasPixels(tab)), rgbHash(menu.pixels));
      await assertNoErrors(tab);
    }),
  },
  {
    name: 'goes through a level, a count, two exercises and the end prompt by keyboard',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      await runThrough(tab, kRun, (step) => tab.press(keyboardName(step.key)));
      // "もう一度" starts the program afresh.
      await tab.click('#again');
      await waitForTabScreen(tab, replayWaits([])[0].pixels, 'menu again');
      assert.equal(await tab.evaluate('document.body.classList.contains("ended")'), false);
      await assertNoErrors(tab);
    }),
  },
  {
    name: 'names the menu\'s levels, reaches the controls by Escape and labels the count',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      const waits = replayWaits(['1', '2']);
      await waitForTabScreen(tab, waits[0].pixels, 'menu');
      await waitForTabRest(tab);
      if (tab.buttonsNamed) {
        for (const name of ['1 基礎', '2 応用', '3 小数', '4 混合']) {
          assert.equal(await tab.buttonsNamed(name), 1, `${engine.name}: button ${name}`);
        }
        assert.equal(await tab.buttonsNamed('1'), 0, `${engine.name}: a button named "1"`);
      }
      // Escape at the menu, where the drill does nothing with it, reaches the page's controls,
      // and gives the keys back to the drill the second time.
      const focused = 'document.activeElement === document.body ? null : document.activeElement.id';
      await tab.press('Escape');
      assert.equal(await tab.evaluate(focused), 'set-sheet', `${engine.name}: Escape`);
      await tab.press('Escape');
      assert.equal(await tab.evaluate(focused), null, `${engine.name}: Escape again`);
      await tab.press('1');
      await tab.press('2');
      await waitForTabScreen(tab, waits[2].pixels, 'count typed');
      const lines = JSON.stringify([waits[2].reading[0], '練習する回数 2']);
      await tab.waitFor(`JSON.stringify([...document.querySelectorAll('#reading > p')].map(
          (p) => p.textContent)) === ${JSON.stringify(lines)}`, {label: 'the count with its label'});
      await assertNoErrors(tab);
    }),
  },
  {
    name: 'goes through the same run with taps on the screen and its buttons only',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      await tab.evaluate(`(() => {
        window.pointerTypes = new Set();
        window.addEventListener(
            'pointerdown', (event) => window.pointerTypes.add(event.pointerType), true);
        return true;
      })()`);
      await runThrough(
          tab, kRun,
          async (step) => tab.tap(
              step.touch.canvas ? '#screen' : await buttonSelector(tab, step.touch.button)));
      // Touch where the engine's driver has it (WebKitGTK's gives the mouse).
      assert.deepEqual(
          await tab.evaluate('[...window.pointerTypes]'), [engine.touch ? 'touch' : 'mouse']);
      await tab.tap('#again');
      await tab.waitFor('window.Page !== undefined && Page.waiting() === "key"', {
        label: 'the menu again',
      });
      await assertNoErrors(tab);
    }),
  },
  {
    name: 'edits the count with the keypad and takes digits of the numeric keypad',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      const tapButton = async (label) => tab.tap(await buttonSelector(tab, label));
      // "3", "." and "←" on the keypad, then "1" from the keyboard's numeric keypad (made as an
      // event: drivers press the numeric keypad as with Num Lock off).
      const steps = [
        {key: '1', give: () => tapButton('1 基礎')},
        {key: '3', give: () => tapButton('3')},
        {key: '.', give: () => tapButton('.')},
        {key: '{BS}', give: () => tapButton('←')},
        {
          key: '1',
          give: () => tab.evaluate(`window.dispatchEvent(new KeyboardEvent(
              'keydown', {key: '1', code: 'Numpad1', location: 3, bubbles: true}))`),
        },
        {key: '{Esc}', give: () => tab.press('Escape')},
      ];
      const waits = replayWaits(steps.map((step) => step.key));
      for (let i = 0; i < steps.length; ++i) {
        await waitForTabScreen(tab, waits[i].pixels, `wait ${i + 1}`);
        await steps[i].give();
      }
      await waitForTabScreen(tab, waits.at(-1).pixels, 'after Escape');
      await assertNoErrors(tab);
    }),
  },
  {
    name: 'marks answers typed and tapped in answer mode, sums up the round and keeps it',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      const keys = ['1', '2', '{Enter}', '{Enter}', 'x', '{Enter}', 'x'];
      const waits = replayWaits(keys);
      const pairs = [4, 6].map((i) => waits[i].reading.find((l) => / と /.test(l) &&
                                                            !l.startsWith('たして')).split(' と '));
      const text = (selector) =>
          tab.evaluate(`document.querySelector(${JSON.stringify(selector)}).textContent`);
      await waitForTabScreen(tab, waits[0].pixels, 'menu');
      await waitForTabRest(tab);
      for (const key of ['1', '2', 'Enter']) await tab.press(key);
      await waitForTabScreen(tab, waits[3].pixels, 'the first exercise');
      // Typed: the two numbers with "," between, then Enter.
      for (const c of `${pairs[0][0]},${pairs[0][1]}`) await tab.press(c);
      await tab.press('Enter');
      await waitForTabScreen(tab, waits[4].pixels, 'the first answer');
      assert.equal(await text('#answers-mark'), `○ 正解　${pairs[0][0]} と ${pairs[0][1]}`);
      await tab.press('x');
      await waitForTabScreen(tab, waits[5].pixels, 'the second exercise');
      // Tapped: わからない.
      await tab.tap(await buttonSelector(tab, 'わからない'));
      await waitForTabScreen(tab, waits[6].pixels, 'the second answer');
      assert.equal(await text('#answers-mark'),
                   `× わからない　正しい答え ${pairs[1][0]} と ${pairs[1][1]}`);
      assert.equal(await text('#answers-progress'), '2／2　○1 ×1');
      await tab.press('x');
      await tab.waitFor('!document.getElementById("answers-summary").hidden', {label: 'the summary'});
      assert.match(await text('#answers-score'), /^○1 ×1　2問　\d+秒$/);
      await tab.click('#record-button');
      await tab.waitFor('document.getElementById("record").open', {label: 'the きろく view'});
      assert.equal(await tab.evaluate('document.querySelectorAll("#record-table tbody tr").length'),
                   1);
      await tab.click('#record-close');
      await assertNoErrors(tab);
      // 「間違えた問題をプリント」 sends the window it opens to the worksheet of the missed one
      // (the window caught, for drivers that cannot follow a new one), which shows it.
      await tab.evaluate(`(() => {
        window.openedSheet = {location: {}, close() {}};
        window.open = () => window.openedSheet;
        return true;
      })()`);
      await tab.click('#answers-print');
      await tab.waitFor('window.openedSheet.location.href !== undefined',
                        {label: 'the missed worksheet\'s address'});
      await tab.goto(await tab.evaluate('window.openedSheet.location.href'));
      await tab.waitFor('!document.getElementById("sheet").hidden', {label: 'the missed worksheet'});
      const typeset = (n) => n.replaceAll('-', '\u2212');
      assert.equal(await tab.evaluate('document.querySelector("#sheet .key li").textContent'),
                   `1${typeset(pairs[1][0])} と ${typeset(pairs[1][1])}`);
    }, {query: '?answers=1'}),
  },
  {
    name: 'shows the round\'s progress beside or under the screen on a phone and a laptop',
    run: (engine) => withTab(engine, siteDir, {width: 360, height: 640}, async (tab) => {
      const keys = ['1', '2', '{Enter}', '{Enter}', '{Enter}', '{Enter}', '{Enter}'];
      const waits = replayWaits(keys);
      // At each wait: what it says ('' out of sight), and the viewport to look at it in.
      const kLaptop = {width: 1366, height: 768};
      const expected = ['', '', '1／2', '1／2', '2／2', '2／2', ''];
      await waitForTabScreen(tab, waits[0].pixels, 'menu');
      await waitForTabRest(tab);
      assert.equal((await tab.evaluate(kProgressSeen)).text, '', `${engine.name}: at the menu`);
      for (const key of ['1', '2']) await tab.press(key);
      for (let i = 2; i < keys.length; ++i) {
        await tab.press(keyboardName(keys[i]));
        await waitForTabScreen(tab, waits[i + 1].pixels, `wait ${i + 2}`);
        if (i === 4) await turn(tab, kLaptop);
        await tab.waitFor(`(${kProgressSeen}).text === ${JSON.stringify(expected[i])}`,
                          {label: `${engine.name}: the progress ${expected[i]}`});
        const seen = await tab.evaluate(kProgressSeen);
        const where = `${engine.name}, wait ${i + 2}: ${JSON.stringify(seen)}`;
        if (expected[i] !== '') {
          assert.ok(seen.inside && seen.clear, where);
          assert.ok(seen.fontPx >= 20 && seen.contrast >= 7, where);
        }
      }
      await assertNoErrors(tab);
    }),
  },
  ...kTurns.map(({name, upright}) => ({
    name: `fits the screen and its buttons into ${name} upright and turned`,
    run: (engine) => withTab(engine, siteDir, upright, async (tab) => {
      await tab.waitFor('window.Page !== undefined && Page.waiting() === "key"', {
        label: 'the menu\'s buttons',
      });
      await assertFits(tab, upright);
      const turned = {width: upright.height, height: upright.width};
      await turn(tab, turned);
      // The line input's buttons are the most: the count prompt.
      await tab.press('1');
      await tab.waitFor('window.Page !== undefined && Page.waiting() === "line"', {
        label: 'the count\'s buttons',
      });
      await assertFits(tab, turned);
      await turn(tab, upright);
      await assertFits(tab, upright);
    }),
  })),
  {
    name: 'opens from its cache once the server is gone',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab, server) => {
      const [menu] = replayWaits([]);
      await waitForTabScreen(tab, menu.pixels, 'menu online');
      await tab.evaluate('navigator.serviceWorker.ready.then(() => true)');
      await server.stop();
      await tab.reload();
      await waitForTabScreen(tab, menu.pixels, 'menu offline');
      assert.ok(await tab.evaluate('navigator.serviceWorker.controller !== null'));
      await assertNoErrors(tab);
    }),
  },
  {
    name: 'keeps the worksheet page for offline use once it has been opened, not before',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab, server) => {
      const [menu] = replayWaits([]);
      const sheet = `${server.url}sheet.html?level=2&count=5&set=7`;
      // How many of the worksheet's five files the cache holds.
      const kept = `(async () => {
        const cache = await caches.open((await caches.keys())[0]);
        const names = ['sheet.html', 'sheet.css', 'sheet.js', 'factor-drill-sheet.js',
                       'factor-drill-sheet.wasm'];
        const hits =
            await Promise.all(names.map((name) => cache.match(new URL(name, location.href).href)));
        return hits.filter((hit) => hit !== undefined).length;
      })()`;
      await waitForTabScreen(tab, menu.pixels, 'menu online');
      await tab.evaluate('navigator.serviceWorker.ready.then(() => true)');
      assert.equal(await tab.evaluate(kept), 0, 'the worksheet kept at the first visit');
      await assertNoErrors(tab);
      await tab.goto(sheet);
      await tab.waitFor('!document.getElementById("sheet").hidden', {label: 'the sheet online'});
      await tab.waitFor(`${kept}.then((count) => count === 5)`,
                        {label: 'the worksheet\'s files kept', timeoutMs: 10000});
      await server.stop();
      await tab.goto(sheet);
      await tab.waitFor('!document.getElementById("sheet").hidden', {label: 'the sheet offline'});
      assert.equal(await tab.evaluate('document.querySelectorAll("#sheet .problems li").length'), 5);
    }),
  },
  {
    name: 'shows a fault in a dialog with the fault text, the title and OK',
    run: (engine) => withTab(engine, faultSiteDir, undefined, async (tab) => {
      await tab.waitFor('document.getElementById("fault").open', {label: 'the fault dialog'});
      const text = await tab.evaluate('document.getElementById("fault-text").textContent');
      assert.ok(
          text.startsWith(`続行不可能なエラーが発生しました ${kModuleName} [${kFaultLine}行]\n`),
          `fault text: ${JSON.stringify(text)}`);
      assert.equal(await tab.evaluate('document.getElementById("fault-title").textContent'),
                   '因数分解の練習');
      assert.ok(await tab.evaluate(isShown('#fault svg[aria-label="エラー"]')), 'the error icon');
      // The drill stays stopped under its last screen, the menu: keys go nowhere, and OK leaves
      // the way to start again.
      await tab.press('1');
      await tab.click('#fault-ok');
      await tab.waitFor('!document.getElementById("fault").open', {label: 'the dialog closed'});
      await tab.press('1');
      await new Promise((resolve) => setTimeout(resolve, 200));
      await waitForTabScreen(tab, replayWaits([])[0].pixels, 'the menu under the fault', 100);
      assert.ok(await tab.evaluate(isShown('#again')), 'もう一度 is shown');
      await assertNoErrors(tab);
    }),
  },
  {
    name: 'runs and beeps without streamed compiling, TransformStream and copyToChannel',
    // As WebKit before Safari 15 (iPadOS 14) has it.
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      assert.deepEqual(
          await tab.evaluate(`[typeof WebAssembly.instantiateStreaming, typeof TransformStream,
                               typeof AudioBuffer.prototype.copyToChannel]`),
          ['undefined', 'undefined', 'undefined']);
      const playing = await runThrough(tab, kRun, (step) => tab.press(keyboardName(step.key)));
      // The runtime's tone peaks at 0.3 of full scale (runtime/tone.h).
      const peaks = await tab.evaluate('window.tonePeaks');
      assert.equal(peaks.length > 0, playing);
      for (const peak of peaks) assert.ok(Math.abs(peak - 0.3) < 0.01, `peak ${peak}`);
      await assertNoErrors(tab);
    }, {
      query: '?without=WebAssembly.instantiateStreaming,TransformStream,' +
          'AudioBuffer.prototype.copyToChannel',
    }),
  },
  {
    name: 'ignores held-key repeats and leaves browser shortcuts to the browser',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      const [menu] = replayWaits([]);
      await waitForTabScreen(tab, menu.pixels, 'menu');
      const cases = [
        {init: {key: 'F5'}, taken: false},
        {init: {key: 'F12'}, taken: false},
        {init: {key: 'r', ctrlKey: true}, taken: false},
        {init: {key: 'r', metaKey: true}, taken: false},
        {init: {key: 'Shift'}, taken: false},
        // A repeat of "1" is kept from the browser but not passed on: the menu stays.
        {init: {key: '1', repeat: true}, taken: true},
      ];
      for (const {init, taken} of cases) {
        const prevented = await tab.evaluate(`(() => {
          const event = new KeyboardEvent(
              'keydown', {...${JSON.stringify(init)}, bubbles: true, cancelable: true});
          window.dispatchEvent(event);
          return event.defaultPrevented;
        })()`);
        assert.equal(prevented, taken, JSON.stringify(init));
      }
      await new Promise((resolve) => setTimeout(resolve, 200));
      await waitForTabScreen(tab, menu.pixels, 'menu after the keys', 100);
    }),
  },
  {
    name: 'takes a pasted count, full-width digits too, and Tab as the desktop does',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      // Level 1, then "１2" pasted as the count, Enter, and Tab at the first exercise.
      const waits = replayWaits(['1', '１', '2', '{Enter}', '{Tab}']);
      await waitForTabScreen(tab, waits[0].pixels, 'menu');
      await tab.press('1');
      await waitForTabScreen(tab, waits[1].pixels, 'count prompt');
      await paste(tab, '１2');
      await waitForTabScreen(tab, waits[3].pixels, 'the pasted count');
      await tab.press('Enter');
      await waitForTabScreen(tab, waits[4].pixels, 'the first exercise');
      await tab.press('Tab');
      await waitForTabScreen(tab, waits[5].pixels, 'the answer after Tab');
      await assertNoErrors(tab);
    }),
  },
  {
    name: 'keeps up with a storm of random keys, taps and pastes, ending where the replay tool does',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      await waitForTabScreen(tab, replayWaits([])[0].pixels, 'menu');
      // (The page's controls work from when the rest of the page has come: the storm's Escape and
      // Tab reach them, and its Enter works them.)
      await waitForTabRest(tab);
      // A storm from a fixed seed: keys that mean something somewhere and keys that mean nothing,
      // taps on the screen (Enter) and pastes, given as fast as the driver gives them. `tokens`
      // are the same actions as the replay tool's keys: a paste is the typing of its text at the
      // count and nothing at a key wait, which takes no text. The end prompt's "1" would end the
      // drill: there "9" goes back to the menu instead, so the storm runs the drill throughout.
      const random = seededRandom(20270101);
      const pick = (list) => list[Math.floor(random() * list.length)];
      const keys = ['1', '2', '3', '4', '5', '9', '0', 'a', '.', '-', 'Enter', 'Backspace',
                    'Escape', 'Tab'];
      const pastes = ['12', '３', '1e1', 'x9', '😀', '0.5'];
      const tokens = [];
      let typedPastes = 0;
      for (let i = 0; i < 240; ++i) {
        const roll = random();
        if (roll < 0.8) {
          let key = pick(keys);
          if (key === '1' && finalWait(tokens).endPrompt) key = '9';
          await tab.press(key);
          tokens.push(replayName(key));
        } else if (roll < 0.95) {
          await tab.tap('#screen');
          tokens.push('{Enter}');
        } else {
          const text = pick(pastes);
          await paste(tab, text);
          if (finalWait(tokens).mode === 'line') {
            tokens.push(...Array.from(text));
            ++typedPastes;
          }
        }
      }
      console.log(`# ${tab.engine}: ${tokens.length} keys in the storm, ${typedPastes} pastes typed`);
      assert.ok(typedPastes > 0, 'no paste reached the count');
      const end = finalWait(tokens, {picture: true});
      await waitForTabScreen(tab, end.pixels, `the end of the storm (${tokens.join(' ')})`, 10000);
      assert.equal(await tab.evaluate('document.getElementById("fault").open'), false);
      await assertNoErrors(tab);
    }),
  },
  {
    name: 'runs a session of 3,000 exercises and is back at its menu with the elements it began with',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      await waitForTabScreen(tab, replayWaits([])[0].pixels, 'menu');
      const kCount = 3000;
      const tokens = ['1', ...String(kCount), '{Enter}', ...Array(2 * kCount).fill('x'), '9'];
      const elements = 'document.getElementsByTagName("*").length';
      // (Counted once the rest of the page has come after the first frame.)
      await waitForTabRest(tab);
      const before = await tab.evaluate(elements);
      // The keys as the page's own events, one a turn of the event loop (a message, which no
      // timer's clamping slows), so that the drill takes each before the next comes.
      await tab.evaluate(`(async () => {
        const channel = new MessageChannel();
        const turn = () => new Promise((resolve) => {
          channel.port1.onmessage = resolve;
          channel.port2.postMessage(0);
        });
        const keys = ['1', ...${JSON.stringify(String(kCount))}, 'Enter'];
        for (let i = 0; i < ${2 * kCount}; ++i) keys.push('x');
        keys.push('9');
        for (const key of keys) {
          window.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
          window.dispatchEvent(new KeyboardEvent('keyup', {key, bubbles: true}));
          await turn();
        }
        return true;
      })()`);
      assert.ok(finalWait(tokens.slice(0, -1)).endPrompt, 'the replay tool reaches the end prompt');
      const menu = finalWait(tokens, {picture: true});
      await waitForTabScreen(tab, menu.pixels, 'the menu after 3,000 exercises', 30000);
      assert.equal(await tab.evaluate(elements), before, 'elements on the page');
      await assertNoErrors(tab);
    }),
  },
  {
    name: 'says so in the dialog when the program cannot be loaded',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      await tab.waitFor('document.getElementById("fault").open', {label: 'the fault dialog'});
      const text = await tab.evaluate('document.getElementById("fault-text").textContent');
      assert.ok(
          text.startsWith('プログラムを続けられません。'), `fault text: ${JSON.stringify(text)}`);
      assert.ok(await tab.evaluate(isShown('#fault-retry')), 'もう一度 in the dialog');
    }, {serveOptions: {missing: ['factor-drill.wasm']}}),
  },
  {
    name: 'skips a beep before the first key or tap without an error',
    run: (engine) => withTab(engine, siteDir, undefined, async (tab) => {
      await waitForTabScreen(tab, replayWaits([])[0].pixels, 'menu');
      const outcome = await tab.evaluate(`(() => {
        try {
          Page.beep();
          return 'beeped';
        } catch (error) {
          return String(error);
        }
      })()`);
      assert.equal(outcome, 'beeped');
      await new Promise((resolve) => setTimeout(resolve, 100));
      assert.equal(await tab.evaluate('window.tonesStarted'), 0);
      await assertNoErrors(tab);
    }),
  },
];

for (const name of engineNames()) {
  describe(`the page in ${name}`, () => {
    let engine = null;
    before(async () => {
      engine = await startEngine(name);
    });
    after(async () => {
      // (WebKit's version is known once a tab has opened.)
      if (engine) console.log(`# ${name}: ${engine.version}`);
      await engine?.close();
    });
    for (const check of kChecks) {
      test(check.name, () => check.run(engine));
    }
  });
}
