// Answer mode on the drill's page in Debian's Chromium: the two numbers typed by keyboard and
// tapped on the pad at phone and laptop sizes, marked by the module as the replay tool marks
// them, the round's progress, the end's summary and its result line copied, the mirror reading each mark
// once, the rounds kept across a reload (IndexedDB, localStorage where it is missing, neither in
// a private window), and the きろく view's figures equal to the rounds played. The drill's
// screens stay the replay tool's all the way.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {
  kClockS, launch, replayWaits, siteDir, visibleButtons, waitForRest, waitForScreen, waitForWait,
  withSite,
} from './lib.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const kLaptop = {viewport: {width: 1366, height: 768}};
const kPhone = {viewport: {width: 360, height: 640}, hasTouch: true, isMobile: true};
const kAnswerRow = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '−', '.', '←', '次の数',
                    '決定', 'わからない'];

// The pairs of a round of `count` at `level`, as the answer shows them: ["0.8", "0.8"] for
// "0.8 と 0.8" at each continue wait.
function pairsOf(level, count) {
  const keys = [String(level), String(count), '{Enter}'];
  for (let i = 0; i < count; ++i) keys.push('x', 'x');
  return replayWaits(keys)
      .map((wait) => (wait.reading || []).find((l) => / と /.test(l) && !l.startsWith('たして')))
      .filter((line, i, lines) => line && lines[i - 1] === undefined)
      .map((line) => line.split(' と '));
}

// Resolves once the menu waits and answer mode's panel, which comes with the rest of the page
// after the first screen, is there.
async function menuAndPanel(page) {
  await waitForWait(page, 'key');
  await waitForRest(page);
}

// Opens the page with answer mode on, and every mark the mirror's status reads out in
// window.marksRead, and resolves at the menu with answer mode's panel there.
async function openAnswering(site) {
  await site.page.addInitScript(() => {
    window.marksRead = [];
    new MutationObserver((changes) => {
      const status = document.getElementById('answers-status');
      if (!status || !changes.some((c) => status.contains(c.target))) return;
      if (status.textContent) window.marksRead.push(status.textContent);
    }).observe(document, {subtree: true, childList: true, characterData: true});
  });
  await site.page.goto(`${site.server.url}?answers=1`);
  await menuAndPanel(site.page);
}

const text = (page, selector) => page.locator(selector).innerText();
// A number of the drill's ("-0.6") as a worksheet writes it ("−0.6").
const typeset = (n) => n.replaceAll('-', '\u2212');

// Clicks 「間違えた問題をプリント」 (or the button `selector`) and gives what the worksheet page it
// opens shows: its title, its problems and their answers; the page is closed.
async function openedMissedSheet(page, selector = '#answers-print') {
  const [sheet] = await Promise.all([page.context().waitForEvent('page'),
                                     page.locator(selector).click()]);
  await sheet.waitForURL(/sheet\.html\?/);
  await sheet.waitForSelector('#sheet:not([hidden]) main.sheet');
  const shown = await sheet.evaluate(() => ({
    title: document.title,
    questions: [...document.querySelectorAll('#sheet .problems .question')].map((q) => q.textContent),
    answers: [...document.querySelectorAll('#sheet .key li')].map(
        (li) => li.textContent.slice(li.querySelector('.no').textContent.length)),
  }));
  await sheet.close();
  return shown;
}
// Opens the きろく view and waits until it shows the rounds.
const openRecord = async (page) => {
  await page.locator('#record-button').click();
  await page.locator('#record[open]').waitFor();
};
const typeKeys = async (page, keys) => {
  for (const k of keys) await page.keyboard.press(k);
};

describe('answer mode', () => {
  test('marks typed answers, shows the progress and the summary, copies the line', async () => {
    await withSite(browser, siteDir, kLaptop, async (site) => {
      const {page, errors} = site;
      await site.context.grantPermissions(['clipboard-read', 'clipboard-write']);
      await openAnswering(site);
      const [p1, p2, p3] = pairsOf(3, 3);
      const replay = replayWaits(['3', '3', '{Enter}', '{Enter}', 'x', '{Enter}', 'x', '{Enter}',
                                  'x']);
      await typeKeys(page, ['3', '3', 'Enter']);
      await waitForScreen(page, replay[3].pixels, 'the first exercise');
      assert.deepEqual(await visibleButtons(page), kAnswerRow);
      assert.equal(await text(page, '#answers-progress'), '1／3　○0 ×0');
      // Right, typed without the zero, with Space between and the second in full-width digits:
      // "-.8" and "－０．８" for -0.8 (or ".8" and "０．８").
      const short = p1[0].replace(/^(-?)0\./, '$1.');
      await typeKeys(page, [...short, ' ']);
      // (As an input method's direct input gives them: key events of the full-width characters.)
      const fullWidth = p1[1].replace(/-/g, '－').replace(/\./g, '．')
                            .replace(/[0-9]/g, (d) => String.fromCharCode(0xFF10 + Number(d)));
      for (const key of fullWidth) {
        await page.evaluate((k) => window.dispatchEvent(new KeyboardEvent('keydown', {key: k})), key);
      }
      assert.match(await text(page, '#answers-entry'), new RegExp(`答え\\s*${short.replace('.', '\\.')}\\s*と`));
      await page.keyboard.press('Enter');
      await waitForScreen(page, replay[4].pixels, 'the first answer');
      assert.equal(await text(page, '#answers-mark'), `○ 正解　${p1[0]} と ${p1[1]}`);
      assert.equal(await text(page, '#answers-progress'), '1／3　○1 ×0');
      assert.deepEqual(await visibleButtons(page), ['次へ']);
      // Wrong: the pair swapped in sign, after Backspace across the two numbers.
      await page.keyboard.press('x');
      await waitForScreen(page, replay[5].pixels, 'the second exercise');
      await typeKeys(page, ['9', ',', '9', 'Backspace', 'Backspace', 'Backspace']);
      const negated = (n) => (n.startsWith('-') ? n.slice(1) : `-${n}`);
      await typeKeys(page, [...p2[0], 'Tab', ...negated(p2[1]), 'Enter']);
      await waitForScreen(page, replay[6].pixels, 'the second answer');
      assert.equal(await text(page, '#answers-mark'),
                   `× あなたの答え ${p2[0]} と ${negated(p2[1])}　正しい答え ${p2[0]} と ${p2[1]}`);
      // Enter on an empty entry is わからない.
      await page.keyboard.press('x');
      await waitForScreen(page, replay[7].pixels, 'the third exercise');
      await page.keyboard.press('Enter');
      await waitForScreen(page, replay[8].pixels, 'the third answer');
      assert.equal(await text(page, '#answers-mark'), `× わからない　正しい答え ${p3[0]} と ${p3[1]}`);
      await page.keyboard.press('x');
      await waitForScreen(page, replay[9].pixels, 'the end prompt');
      await page.waitForFunction(() => !document.getElementById('answers-summary').hidden);
      assert.match(await text(page, '#answers-score'), /^○1 ×2　3問　\d+秒$/);
      const missed = await page.locator('#answers-missed li').allInnerTexts();
      assert.equal(missed.length, 2);
      assert.match(missed[0], new RegExp(`^2．たして .+、かけて .+：${p2[0]} と ${p2[1]}（あなたの答え ${p2[0]} と ${negated(p2[1])}）$`));
      assert.match(missed[1], /^3．たして .+（わからない）$/);
      assert.equal(await text(page, '#answers-progress'), '');
      // The missed exercises' worksheet: the worksheet page opens beside the drill with the
      // missed ones, each problem once, and their answers on a page of their own.
      const [q2, q3] = missed.map((m) => m.match(/たして (.+)、かけて (.+)：/).slice(1));
      const sheet = await openedMissedSheet(page);
      const once = [[q2, p2], [q3, p3]].filter(
          ([q], i, all) => all.findIndex(([other]) => other.join() === q.join()) === i);
      assert.deepEqual(sheet.questions,
                       once.map(([q]) => `たして ${typeset(q[0])}、かけて ${typeset(q[1])} となる２数`));
      assert.deepEqual(sheet.answers, once.map(([, p]) => `${typeset(p[0])} と ${typeset(p[1])}`));
      assert.equal(sheet.title, '因数分解の練習 3．小数 間違えた問題');
      // The drill's page keeps its round.
      assert.equal(await page.locator('#answers-summary').isVisible(), true);
      await page.locator('#answers-copy').click();
      const line = await page.evaluate(() => navigator.clipboard.readText());
      assert.match(line, new RegExp(`^因数分解の練習 3．小数 セット ${kClockS} 3問 ○1 ×2 2024-04-01 12:00 \\d+秒$`));
      // Each mark read out once, and the end once.
      const reads = await page.evaluate(() => window.marksRead);
      assert.equal(reads.filter((r) => r.startsWith('○')).length, 1, reads.join('\n'));
      assert.equal(reads.filter((r) => r.startsWith('×')).length, 2, reads.join('\n'));
      assert.equal(reads.filter((r) => r.startsWith('おわり')).length, 1, reads.join('\n'));
      assert.deepEqual(errors, []);
      // The round is kept across a reload, and the きろく view shows it.
      await page.reload();
      await menuAndPanel(page);
      await openRecord(page);
      const rows = await page.locator('#record-table tbody tr').allInnerTexts();
      assert.equal(rows.length, 1);
      assert.deepEqual(rows[0].split('\t'),
                       ['2024-04-01 12:00', '3．小数', String(kClockS), '3', '1', '2',
                        rows[0].split('\t')[6], '答え', '2問をプリント']);
      assert.equal(await page.locator('#record-chart g.level[data-level="3"] circle').count(), 1);
      // The kept round's missed exercises print from the きろく view as from the end.
      const again = await openedMissedSheet(page, '#record-table .record-print');
      assert.deepEqual(again, sheet);
    });
  });

  test('takes the pad\'s taps on a phone', async () => {
    await withSite(browser, siteDir, kPhone, async (site) => {
      const {page, errors} = site;
      await openAnswering(site);
      const [p1, p2] = pairsOf(1, 2);
      const tap = (name) => page.locator(`#pad .row.shown button`, {hasText: name}).first().tap();
      const tapExact = (name) => page.getByRole('button', {name, exact: true}).tap();
      await tapExact('1 基礎');
      await tapExact('2');
      await tapExact('決定');
      await page.waitForFunction(() => document.getElementById('answers-progress').textContent !== '');
      for (const [i, n] of [p1[0], p1[1]].entries()) {
        if (i === 1) await tap('次の数');
        for (const c of n) await (c === '-' ? tapExact('マイナス') : tap(c));
      }
      await tap('決定');
      await page.waitForFunction(() => document.getElementById('answers-mark').textContent !== '');
      assert.match(await text(page, '#answers-mark'), /^○ 正解/);
      await tap('次へ');
      await page.waitForFunction(
          () => document.getElementById('answers-progress').textContent.startsWith('2／2'));
      await tap('わからない');
      await page.waitForFunction(() => /わからない/.test(document.getElementById('answers-mark').textContent));
      assert.equal(await text(page, '#answers-mark'), `× わからない　正しい答え ${p2[0]} と ${p2[1]}`);
      assert.equal(await text(page, '#answers-progress'), '2／2　○1 ×1');
      // The panel and the pad stay on the phone's screen.
      const box = await page.locator('#answers').boundingBox();
      assert.ok(box.y + box.height <= 640, `the panel ends at ${box.y + box.height}`);
      assert.deepEqual(errors, []);
    });
  });

  // Plays a round of one at level 1 with a wrong answer, then waits for its end.
  async function playOne(page) {
    await typeKeys(page, ['1', '1', 'Enter']);
    await page.waitForFunction(() => document.getElementById('answers-progress').textContent !== '');
    await typeKeys(page, ['9', ',', '9', 'Enter', 'x']);
    await page.waitForFunction(() => !document.getElementById('answers-summary').hidden);
  }

  // The missed exercise of playOne as the end's list and the worksheet show it.
  async function missedOfOne(page) {
    const [line] = await page.locator('#answers-missed li').allInnerTexts();
    const [, sum, product, first, second] = line.match(/たして (.+)、かけて (.+)：(.+) と (.+)（/);
    return {question: `たして ${typeset(sum)}、かけて ${typeset(product)} となる２数`,
            answer: `${typeset(first)} と ${typeset(second)}`};
  }

  // Waits until the worksheet's files named `names` are kept in the Cache API and the others of
  // `all` are not.
  async function waitForKept(page, all, names) {
    const deadline = Date.now() + 20000;
    for (;;) {
      const kept = await page.evaluate(
          (all) => Promise.all(
              all.map(async (n) => (await caches.match(new URL(n, location.href).href)) !== undefined)),
          all);
      if (kept.every((hit, i) => hit === names.includes(all[i]))) return;
      assert.ok(Date.now() < deadline, `kept ${all.filter((n, i) => kept[i])}, not ${names}`);
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  }

  test('prints the missed worksheet offline once its files are kept, else from the page', async () => {
    await withSite(browser, siteDir, kLaptop, async (site) => {
      const {page, server, context, errors} = site;
      await openAnswering(site);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await playOne(page);
      const one = await missedOfOne(page);
      await page.evaluate(() => {
        window.print = () => {
          window.printed = true;
        };
      });
      // Prints from the drill's page, and closes the window it had opened at the click.
      const printsHere = async () => {
        await page.evaluate(() => {
          window.printed = false;
        });
        const [opened] = await Promise.all([context.waitForEvent('page'),
                                            page.locator('#answers-print').dispatchEvent('click')]);
        await page.waitForFunction(() => window.printed === true);
        assert.deepEqual(await page.locator('#missed-sheet li').allInnerTexts(),
                         [one.question.replaceAll('\u2212', '-'), one.answer.replaceAll('\u2212', '-')]);
        if (!opened.isClosed()) await opened.waitForEvent('close');
        assert.equal(context.pages().length, 1, 'a window was left open');
      };
      // With the worksheet out of reach and its files not kept, the missed exercises print from
      // the drill's page (clicked without a pointer or focus, which would ask for the files).
      const kSheetFiles = ['sheet.html', 'sheet.css', 'sheet.js', 'factor-drill-sheet.js',
                           'factor-drill-sheet.wasm'];
      server.state.missing = kSheetFiles;
      await printsHere();
      // The pointer on the button keeps the worksheet's files; its program could not be had, and
      // with the server out of reach again the exercises print from the page, not on a worksheet
      // that would stay empty.
      server.state.missing = ['factor-drill-sheet.wasm'];
      await page.locator('#answers-print').hover();
      await waitForKept(page, kSheetFiles, kSheetFiles.slice(0, 4));
      server.state.missing = kSheetFiles;
      await printsHere();
      // Opened once online, the worksheet keeps its program; then it opens with the missed exercise
      // with the server gone.
      server.state.missing = [];
      const online = await openedMissedSheet(page);
      assert.deepEqual(online.questions, [one.question]);
      await waitForKept(page, kSheetFiles, kSheetFiles);
      await server.stop();
      const sheet = await openedMissedSheet(page);
      assert.deepEqual(sheet.questions, [one.question]);
      assert.deepEqual(sheet.answers, [one.answer]);
      assert.deepEqual(errors, []);
    });
  });

  test('keeps the rounds in localStorage where IndexedDB is missing', async () => {
    await withSite(browser, siteDir, kLaptop, async (site) => {
      const {page, errors} = site;
      await page.addInitScript(() => {
        delete window.indexedDB;
      });
      await openAnswering(site);
      await playOne(page);
      await page.keyboard.press('9');
      await playOne(page);
      await page.reload();
      await menuAndPanel(page);
      const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('factor-drill.rounds')));
      assert.equal(kept.length, 2);
      await openRecord(page);
      assert.equal(await page.locator('#record-table tbody tr').count(), 2);
      assert.equal(await page.locator('#record-chart circle').count(), 2);
      // Cleared after asking: refused first, then accepted.
      page.once('dialog', (dialog) => dialog.dismiss());
      await page.locator('#record-clear').click();
      assert.equal(await page.locator('#record-table tbody tr').count(), 2);
      page.once('dialog', (dialog) => dialog.accept());
      await page.locator('#record-clear').click();
      await page.waitForFunction(() => document.getElementById('record-table').hidden);
      assert.equal(await page.evaluate(() => localStorage.getItem('factor-drill.rounds')), null);
      assert.deepEqual(errors, []);
    });
  });

  test('says once that a private window keeps no rounds, and goes on', async () => {
    await withSite(browser, siteDir, kLaptop, async (site) => {
      const {page, errors} = site;
      await page.addInitScript(() => {
        delete window.indexedDB;
        Storage.prototype.setItem = () => {
          throw new DOMException('private', 'QuotaExceededError');
        };
      });
      await openAnswering(site);
      await playOne(page);
      await page.waitForFunction(() => !document.getElementById('note').hidden);
      assert.equal(await text(page, '#note'), 'このブラウザーでは、きろくを残せません。');
      await page.keyboard.press('9');
      await playOne(page);
      assert.equal(await text(page, '#note'), 'このブラウザーでは、きろくを残せません。');
      assert.deepEqual(errors, []);
    });
  });

  test('keeps a self-check round, and the switch is remembered', async () => {
    await withSite(browser, siteDir, kLaptop, async (site) => {
      const {page, errors} = site;
      await page.waitForFunction(() => window.Page && Page.waiting() === 'key');
      assert.equal(await page.locator('#answers').isVisible(), false);
      await typeKeys(page, ['1', '2', 'Enter', 'Enter']);
      await page.getByRole('button', {name: 'できた'}).click();
      await page.keyboard.press('Enter');
      await page.getByRole('button', {name: 'できなかった'}).click();
      await page.waitForFunction(() => !document.getElementById('tally-score').hidden);
      await openRecord(page);
      const rows = await page.locator('#record-table tbody tr').allInnerTexts();
      assert.equal(rows.length, 1);
      assert.deepEqual(rows[0].split('\t').slice(1, 6), ['1．基礎', String(kClockS), '2', '1', '1']);
      assert.equal(rows[0].split('\t')[7], '自己採点');
      assert.equal(await page.locator('#record-table .record-print').count(), 0);
      await page.locator('#record-close').click();
      // Switched on, answer mode stays on after a reload, and the address that a class is given
      // carries it.
      await page.locator('#answers-switch').click();
      assert.equal(new URL(page.url()).searchParams.get('answers'), '1');
      await page.reload();
      await menuAndPanel(page);
      assert.equal(await page.locator('#answers-switch').getAttribute('aria-pressed'), 'true');
      assert.deepEqual(errors, []);
    });
  });
});
