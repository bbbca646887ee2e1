// The worksheet page in Debian's Chromium: its exercises are those of the replay tool's drill and
// of the desktop program's sheet file for the same set, level and count; it prints on A4 as
// question pages and an answer page, black on white; bad values are refused with a message.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {PNG} from 'pngjs';

import {desktopSheet, replayExercises} from './exercises.mjs';
import {launch, siteDir, withSite} from './lib.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Opens the sheet page at `query` and gives its exercises, once it shows them.
async function sheetOf(page, url, query) {
  await page.goto(`${url}sheet.html?${query}`);
  await page.waitForSelector('#sheet:not([hidden])');
  return page.evaluate(() => {
    const questions = [...document.querySelectorAll('#questions li')].map((li) => li.textContent);
    const answers = [...document.querySelectorAll('#answers li')].map((li) => li.textContent);
    return questions.map((q, i) => {
      const question = q.match(/^たして (.+)、かけて (.+) となる２数$/);
      const answer = answers[i].match(/^(.+) と (.+)$/);
      return {sum: question[1], product: question[2], first: answer[1], second: answer[2]};
    });
  });
}

// The problem line's text once it shows, and whether a sheet shows with it.
async function refusalOf(page) {
  await page.waitForSelector('#problem:not([hidden])');
  return {
    text: await page.locator('#problem').textContent(),
    sheetShown: await page.locator('#sheet').isVisible(),
  };
}

describe('the worksheet page', () => {
  test('holds the drill\'s exercises for a set, level and count, as the desktop\'s file does',
       async () => {
         const kCases = [
           {set: 0, level: 1, count: 1},
           {set: 7, level: 2, count: 13},
           {set: 100, level: 3, count: 20},
           {set: 4321, level: 4, count: 40},
           {set: 86399, level: 4, count: 9},
           {set: 43210, level: 2, count: 40},
         ];
         await withSite(browser, siteDir, {}, async (site) => {
           for (const c of kCases) {
             const label = `set ${c.set}, level ${c.level}, count ${c.count}`;
             const got = await sheetOf(
                 site.page, site.server.url, `level=${c.level}&count=${c.count}&set=${c.set}`);
             const drill = replayExercises(c.set, c.level, c.count);
             assert.equal(drill.length, c.count, label);
             assert.deepEqual(got.map((e) => ({sum: e.sum, product: e.product})), drill, label);
             assert.deepEqual(got, desktopSheet(c.set, c.level, c.count), label);
             for (const e of got) {
               const [a, b, p, q] = [e.first, e.second, e.sum, e.product].map(Number);
               assert.ok(Math.abs(a + b - p) < 1e-6 && Math.abs(a * b - q) < 1e-6,
                         `${label}: ${e.first} と ${e.second} for ${p}, ${q}`);
             }
           }
           // Numbers as the drill shows them: a zero before the point, a minus, no blank.
           const decimals = await sheetOf(site.page, site.server.url, 'level=3&count=5&set=100');
           assert.deepEqual(
               decimals[0], {sum: '1.8', product: '0.81', first: '0.9', second: '0.9'});
           assert.deepEqual(
               decimals[3], {sum: '-0.6', product: '0.09', first: '-0.3', second: '-0.3'});
           // The form makes the same sheet, and puts its values into the address.
           const {page} = site;
           await page.goto(`${site.server.url}sheet.html`);
           await page.selectOption('#level', '4');
           await page.fill('#count', '40');
           await page.fill('#set', '4321');
           await page.getByRole('button', {name: '作る'}).click();
           await page.waitForSelector('#sheet:not([hidden])');
           assert.equal(new URL(page.url()).search, '?level=4&count=40&set=4321');
           assert.equal(await page.locator('#questions li').count(), 40);
           assert.deepEqual(site.errors, []);
         });
       });

  test('prints on A4 as question pages and an answer page, black on white', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-print-'));
    try {
      await withSite(browser, siteDir, {}, async (site) => {
        const list = await sheetOf(site.page, site.server.url, 'level=4&count=20&set=4321');
        assert.equal(list.length, 20);
        const file = path.join(dir, 'sheet.pdf');
        await site.page.pdf({path: file, format: 'A4'});
        const info = execFileSync('pdfinfo', [file], {encoding: 'utf8'});
        const pages = Number(info.match(/^Pages:\s+(\d+)/m)[1]);
        assert.match(info, /^Page size:.*\(A4\)$/m);
        assert.ok(pages >= 2, `${pages} pages`);
        const text = (first, last) =>
            execFileSync('pdftotext', ['-f', String(first), '-l', String(last), file, '-'],
                         {encoding: 'utf8'})
                .replace(/\s+/g, '');
        const questions = text(1, pages - 1);
        const answers = text(pages, pages);
        for (const e of list) {
          assert.ok(questions.includes(`たして${e.sum}、かけて${e.product}となる２数`),
                    `question ${e.sum}, ${e.product}`);
          assert.ok(answers.includes(`${e.first}と${e.second}`), `answer ${e.first} と ${e.second}`);
        }
        assert.ok(answers.startsWith('解答因数分解の練習4．混合セット4321'), answers.slice(0, 40));
        assert.ok(!answers.includes('たして'), 'no question on the answer page');
        assert.ok(!questions.includes('解答'), 'no answer on the question pages');
        // The form stays off the paper.
        assert.ok(!questions.includes('作る') && !questions.includes('印刷する'));
        // Black on white: every dot of the pages is a grey, the corners white.
        execFileSync('pdftoppm', ['-r', '40', '-png', file, path.join(dir, 'page')]);
        for (const name of fs.readdirSync(dir).filter((n) => n.endsWith('.png'))) {
          const png = PNG.sync.read(fs.readFileSync(path.join(dir, name)));
          let dark = 0;
          for (let i = 0; i < png.data.length; i += 4) {
            const [r, g, b] = png.data.subarray(i, i + 3);
            assert.ok(Math.max(r, g, b) - Math.min(r, g, b) <= 8, `${name}: colour at ${i / 4}`);
            if (r < 128) ++dark;
          }
          assert.deepEqual([...png.data.subarray(0, 3)], [255, 255, 255], `${name}: corner`);
          assert.ok(dark > 0, `${name}: something printed`);
        }
      });
    } finally {
      fs.rmSync(dir, {recursive: true, force: true});
    }
  });

  test('refuses bad levels, counts and set numbers with a message, and makes no sheet',
       async () => {
         const kBad = [
           {query: 'level=1&count=5&set=abc', says: 'セット番号「abc」は使えません'},
           {query: 'level=1&count=5&set=-1', says: 'セット番号「-1」は使えません'},
           {query: 'level=1&count=5&set=86400', says: 'セット番号「86400」は使えません'},
           {query: 'level=1&count=5&set=', says: 'セット番号が空です'},
           {query: 'level=1&count=5&set=%EF%BC%91%EF%BC%92', says: 'セット番号「１２」は使えません'},
           {query: 'level=1&count=0&set=5', says: '問題の数「0」は使えません'},
           {query: 'level=1&count=41&set=5', says: '問題の数「41」は使えません'},
           {query: 'level=1&count=2.5&set=5', says: '問題の数「2.5」は使えません'},
           {query: 'level=1&count=&set=5', says: '問題の数が空です'},
           {query: 'level=5&count=3&set=5', says: 'レベル「5」は使えません'},
           {query: 'level=1&count=5&set=5&set=6', says: '住所に set がいくつも書かれています'},
           // A bad value is refused even before the other two are given.
           {query: 'set=x1', says: 'セット番号「x1」は使えません'},
         ];
         await withSite(browser, siteDir, {}, async (site) => {
           const {page} = site;
           for (const bad of kBad) {
             await page.goto(`${site.server.url}sheet.html?${bad.query}`);
             const refusal = await refusalOf(page);
             assert.ok(refusal.text.includes(bad.says), `${bad.query}: ${refusal.text}`);
             assert.equal(refusal.sheetShown, false, bad.query);
             assert.equal(await page.locator('#print').isDisabled(), true, bad.query);
           }
           // From the form too, after a good sheet: the sheet goes away with the message.
           await sheetOf(page, site.server.url, 'level=2&count=3&set=5');
           await page.fill('#set', '99999');
           await page.getByRole('button', {name: '作る'}).click();
           const refusal = await refusalOf(page);
           assert.ok(refusal.text.includes('0 から 86399'), refusal.text);
           assert.equal(refusal.sheetShown, false);
           assert.deepEqual(site.errors, []);
         });
       });

  test('says so when its program does not load, and makes no sheet', async () => {
    for (const missing of ['factor-drill-sheet.js', 'factor-drill-sheet.wasm']) {
      await withSite(browser, siteDir, {serveOptions: {missing: [missing]}}, async (site) => {
        const {page} = site;
        await page.goto(`${site.server.url}sheet.html?level=1&count=5&set=5`);
        const refusal = await refusalOf(page);
        assert.ok(refusal.text.includes('プリントを作るプログラムを読み込めませんでした'),
                  `${missing}: ${refusal.text}`);
        assert.equal(refusal.sheetShown, false, missing);
      });
    }
  });
});
