// The worksheet page in Debian's Chromium: its problems are those of the replay tool's drill for
// the same set and level, in order, each once, and its page is the desktop program's sheet file
// byte for byte; each form prints on A4 at 10 and 20 a page with its header, page numbers and
// answers on a page of their own, as the preview shows it; full-width digits are taken; bad
// values are refused with a message that quotes at most 24 characters; the drill's link carries
// the set, the level and the count. A round's missed exercises given in the address make their
// sheet, each problem once, the desktop's --missed file byte for byte, and a bad list is refused.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {PNG} from 'pngjs';

import {desktopMissedPage, desktopSheetPage, runKeys, sheetProblems} from './exercises.mjs';
import {
  keyboardName, launch, replayWaits, siteDir, waitForRest, waitForScreen, withSite,
} from './lib.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const kMinus = '\u2212';

// A number of the drill's ("-0.6", "0.81") as a sheet writes it ("−0.6").
const typeset = (text) => text.replace('-', kMinus);

// The expression x² + px + q as a textbook writes it, from the drill's texts of p and q.
function expressionOf(sum, product) {
  const p = Number(sum);
  const coefficient = Math.abs(p) === 1 ? '' : String(Math.abs(p));
  return `x² ${p < 0 ? kMinus : '+'} ${coefficient}x + ${Number(product)}`;
}

// The two roots' negatives, a and b, of factors written "(x + a)(x + b)" or "(x − a)²".
function pairOf(factors) {
  const terms = [...factors.matchAll(/\(x ([+−]) ([0-9.]+)\)(²?)/g)].map(
      (m) => (m[1] === kMinus ? -1 : 1) * Number(m[2]));
  return factors.endsWith('²') ? [terms[0], terms[0]] : terms;
}

// Opens the sheet page at `query` and gives what its sheet shows, once it does: the problems'
// numbers and texts and the answers' texts.
async function sheetOf(page, url, query) {
  await page.goto(`${url}sheet.html?${query}`);
  await page.waitForSelector('#sheet:not([hidden]) main.sheet');
  return page.evaluate(
      () => ({
        numbers:
            [...document.querySelectorAll('#sheet .problems li .no')].map((n) => n.textContent),
        questions: [...document.querySelectorAll('#sheet .problems li .question')].map(
            (q) => q.textContent),
        answers: [...document.querySelectorAll('#sheet .key li')].map(
            (li) => li.textContent.slice(li.querySelector('.no').textContent.length)),
      }));
}

// The problem box's text once it shows, whether a sheet shows with it, and its offer, if any.
async function refusalOf(page) {
  await page.waitForSelector('#problem:not([hidden])');
  const offer = page.locator('#offer');
  return {
    text: await page.locator('#problem-text').textContent(),
    sheetShown: await page.locator('#sheet').isVisible(),
    offer: await offer.isVisible() ? await offer.textContent() : null,
  };
}

// The page's sheet as a file, through its "ファイルに保存" link.
async function savedFile(page) {
  const [download] =
      await Promise.all([page.waitForEvent('download'), page.locator('#save').click()]);
  return fs.readFileSync(await download.path());
}

describe('the worksheet page', () => {
  test(
      'holds the drill\'s problems in its order, each once, and is the desktop\'s file',
      async () => {
        const kCases = [
          {set: 0, level: 1, count: 20, form: 'sum-product', perPage: 20},
          {set: 7, level: 2, count: 13, form: 'sum-product', perPage: 10},
          {set: 100, level: 3, count: 18, form: 'expression', perPage: 20},
          {set: 4321, level: 4, count: 40, form: 'expression', perPage: 10},
          {set: 86399, level: 4, count: 9, form: 'sum-product', perPage: 20},
          {set: 43210, level: 1, count: 7, form: 'expression', perPage: 10},
        ];
        await withSite(browser, siteDir, {}, async (site) => {
          for (const c of kCases) {
            const label = JSON.stringify(c);
            const query = `level=${c.level}&count=${c.count}&set=${c.set}&form=${c.form}&per-page=${
                c.perPage}`;
            const got = await sheetOf(site.page, site.server.url, query);
            const drill = sheetProblems(c.set, c.level, c.count);
            assert.equal(drill.length, c.count, label);
            assert.deepEqual(got.numbers, drill.map((e, i) => String(i + 1)), label);
            assert.equal(new Set(got.questions).size, c.count, `${label}: a problem twice`);
            assert.deepEqual(
                got.questions,
                drill.map(
                    (e) =>
                        (c.form === 'expression' ?
                             expressionOf(e.sum, e.product) :
                             `たして ${typeset(e.sum)}、かけて ${typeset(e.product)} となる２数`)),
                label);
            assert.equal(got.answers.length, c.count, label);
            got.answers.forEach((answer, i) => {
              const [a, b] = c.form === 'expression' ?
                  pairOf(answer) :
                  answer.split(' と ').map((n) => Number(n.replace(kMinus, '-')));
              const [p, q] = [drill[i].sum, drill[i].product].map(Number);
              assert.ok(
                  Math.abs(a + b - p) < 1e-6 && Math.abs(a * b - q) < 1e-6,
                  `${label}: ${answer} for ${p}, ${q}`);
            });
            // The file it offers is the desktop program's, byte for byte, and what it shows is
            // that file's sheet.
            const file = await savedFile(site.page);
            assert.ok(file.equals(desktopSheetPage(c)), `${label}: not the desktop's file`);
            assert.ok(await site.page.evaluate((text) => {
              const made = new DOMParser().parseFromString(text, 'text/html');
              return made.querySelector('main.sheet').outerHTML ===
                  document.querySelector('#sheet main.sheet').outerHTML;
            }, file.toString('utf8')), `${label}: the preview is not the file's sheet`);
          }
          // The form makes the same sheet, and puts its values into the address.
          const {page} = site;
          await page.goto(`${site.server.url}sheet.html`);
          await page.selectOption('#level', '4');
          await page.fill('#count', '40');
          await page.fill('#set', '4321');
          await page.selectOption('#form', 'sum-product');
          await page.selectOption('#per-page', '10');
          await page.getByRole('button', {name: '作る'}).click();
          await page.waitForSelector('#sheet:not([hidden]) main.sheet');
          assert.equal(
              new URL(page.url()).search,
              '?level=4&count=40&set=4321&form=sum-product&per-page=10');
          assert.equal(await page.locator('#sheet .problems li').count(), 40);
          assert.ok((await savedFile(page))
                        .equals(desktopSheetPage(
                            {set: 4321, level: 4, count: 40, form: 'sum-product', perPage: 10})));
          assert.deepEqual(site.errors, []);
        });
      });

  test(
      'prints each form at 10 and 20 a page as the preview shows it: header, page numbers, ' +
          'answers on a page of their own, nothing cut, black on white',
      async () => {
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-print-'));
        const kCount = 25;
        try {
          await withSite(browser, siteDir, {}, async (site) => {
            const {page} = site;
            for (const form of ['expression', 'sum-product']) {
              for (const perPage of [10, 20]) {
                const label = `${form}, ${perPage} a page`;
                const sheet = await sheetOf(
                    page, site.server.url,
                    `level=4&count=${kCount}&set=4321&form=${form}&per-page=${perPage}`);
                const questionPages = Math.ceil(kCount / perPage);
                const pages = questionPages + 1;
                // The preview: A4 pages, each with its problems in two columns numbered down the
                // left one and then the right, and everything inside the page's margins, on
                // screen and for print.
                const layout = async () => page.evaluate(() => {
                  const mm = (px) => px * 25.4 / 96;
                  return [...document.querySelectorAll('#sheet .page')].map((p) => {
                    const box = p.getBoundingClientRect();
                    const inside = [...p.querySelectorAll('li, li *, .head, .who, .instruction')]
                                       .map((e) => e.getBoundingClientRect())
                                       .every(
                                           (r) => r.top >= box.top + 10 / 0.2645 &&
                                               r.bottom <= box.bottom - 8 / 0.2645 &&
                                               r.left >= box.left && r.right <= box.right);
                    const items = [...p.querySelectorAll('.problems li')].map((li) => {
                      const r = li.getBoundingClientRect();
                      return {no: li.querySelector('.no').textContent, x: r.left, y: r.top};
                    });
                    items.sort((a, b) => (a.x - b.x) || (a.y - b.y));
                    return {
                      widthMm: Math.round(mm(box.width)),
                      heightMm: Math.round(mm(box.height)),
                      inside,
                      order: items.map((i) => i.no),
                    };
                  });
                });
                for (const media of ['screen', 'print']) {
                  await page.emulateMedia({media});
                  const shown = await layout();
                  assert.equal(shown.length, pages, `${label}, ${media}`);
                  shown.forEach((p, i) => {
                    assert.deepEqual([p.widthMm, p.heightMm], [210, 296], `${label}, ${media}`);
                    assert.ok(p.inside, `${label}, ${media}: page ${i + 1} spills over`);
                    const first = i * perPage;
                    const want =
                        i < questionPages ? sheet.numbers.slice(first, first + perPage) : [];
                    assert.deepEqual(p.order, want, `${label}, ${media}: page ${i + 1}`);
                  });
                }
                await page.emulateMedia({media: null});
                const file = path.join(dir, `${form}-${perPage}.pdf`);
                await page.pdf({path: file, preferCSSPageSize: true});
                const info = execFileSync('pdfinfo', [file], {encoding: 'utf8'});
                assert.match(info, /^Page size:.*\(A4\)$/m, label);
                assert.equal(Number(info.match(/^Pages:\s+(\d+)/m)[1]), pages, label);
                const text = (n) =>
                    execFileSync('pdftotext', ['-f', String(n), '-l', String(n), file, '-'], {
                      encoding: 'utf8'
                    }).replace(/\s+/g, '');
                const squeezed = (t) => t.replace(/\s+/g, '');
                for (let n = 1; n <= pages; ++n) {
                  const onPage = text(n);
                  const where = `${label}: page ${n}`;
                  assert.ok(onPage.includes(`${n}／${pages}`), `${where}: no page number`);
                  assert.ok(onPage.includes('因数分解の練習4．混合セット4321'), `${where}: title`);
                  for (const field of ['年', '組', '番', '名前', '日付', `／${kCount}`]) {
                    assert.equal(onPage.includes(field), n === 1, `${where}: ${field}`);
                  }
                  const instruction = form === 'expression' ? '次の式を因数分解しなさい。' :
                                                              '次の２数を求めなさい。';
                  assert.equal(onPage.includes(instruction), n === 1, `${where}: instruction`);
                  assert.ok(!onPage.includes('-'), `${where}: an ASCII hyphen`);
                  if (n < pages) {
                    // Its own problems, whole, each with its room to write, and no answer.
                    const own = sheet.questions.slice((n - 1) * perPage, n * perPage);
                    own.forEach(
                        (q, i) => assert.ok(
                            onPage.includes(`${(n - 1) * perPage + i + 1}.${squeezed(q)}`),
                            `${where}: ${q}`));
                    // "= (   )(   )" under each expression, "＿ と ＿" under each pair.
                    const times = (part) => onPage.split(part).length - 1;
                    const writes =
                        form === 'expression' ? times('=(') : times('と') - times('となる');
                    assert.equal(writes, own.length, `${where}: room to write`);
                    assert.ok(!onPage.includes('解答'), `${where}: answers`);
                    for (const other of sheet.questions.filter((q) => !own.includes(q))) {
                      assert.ok(!onPage.includes(squeezed(other)), `${where}: ${other}`);
                    }
                  } else {
                    assert.ok(onPage.startsWith('解答因数分解の練習4．混合セット4321'), where);
                    sheet.answers.forEach(
                        (a, i) => assert.ok(
                            onPage.includes(`${i + 1}.${squeezed(a)}`), `${where}: ${a}`));
                    for (const q of sheet.questions) {
                      assert.ok(!onPage.includes(squeezed(q)), `${where}: question ${q}`);
                    }
                  }
                }
                // The form stays off the paper; black on white, every dot a grey, the corners
                // white.
                assert.ok(!text(1).includes('作る') && !text(1).includes('印刷する'), label);
                const prefix = path.join(dir, `${form}-${perPage}`);
                execFileSync('pdftoppm', ['-r', '40', '-png', file, prefix]);
                for (const name of fs.readdirSync(dir).filter(
                         (n) => n.startsWith(`${form}-${perPage}-`) && n.endsWith('.png'))) {
                  const png = PNG.sync.read(fs.readFileSync(path.join(dir, name)));
                  let dark = 0;
                  for (let i = 0; i < png.data.length; i += 4) {
                    const [r, g, b] = png.data.subarray(i, i + 3);
                    assert.ok(Math.max(r, g, b) - Math.min(r, g, b) <= 8, `${name}: colour`);
                    if (r < 128) ++dark;
                  }
                  assert.deepEqual([...png.data.subarray(0, 3)], [255, 255, 255], name);
                  assert.ok(dark > 0, `${name}: something printed`);
                }
              }
            }
            assert.deepEqual(site.errors, []);
          });
        } finally {
          fs.rmSync(dir, {recursive: true, force: true});
        }
      });

  test('makes the sheet of a round\'s missed exercises, each once, as the desktop does', async () => {
    const kLists = [
      // Tenths, one listed twice: 0.9 × 0.9 is the drill's 0.81.
      {
        level: 3,
        list: '-0.6,0.09,-0.3,-0.3;1.8,0.81,0.9,0.9;-0.6,0.09,-0.3,-0.3',
        form: 'sum-product',
        perPage: 10,
        questions: [`たして ${kMinus}0.6、かけて 0.09 となる２数`, 'たして 1.8、かけて 0.81 となる２数'],
        answers: [`${kMinus}0.3 と ${kMinus}0.3`, '0.9 と 0.9'],
      },
      // Mixed: whole numbers and tenths.
      {
        level: 4,
        list: '5,6,2,3;-1.2,0.36,-0.6,-0.6;-17,72,-8,-9',
        form: 'expression',
        perPage: 20,
        questions: ['x² + 5x + 6', `x² ${kMinus} 1.2x + 0.36`, `x² ${kMinus} 17x + 72`],
        answers: ['(x + 2)(x + 3)', `(x ${kMinus} 0.6)²`, `(x ${kMinus} 8)(x ${kMinus} 9)`],
      },
      // The pair in the other order is the same problem.
      {
        level: 1,
        list: '5,6,2,3;5,6,3,2',
        form: 'expression',
        perPage: 20,
        questions: ['x² + 5x + 6'],
        answers: ['(x + 2)(x + 3)'],
      },
    ];
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      for (const c of kLists) {
        const label = c.list;
        const query = new URLSearchParams(
            {level: String(c.level), missed: c.list, form: c.form, 'per-page': String(c.perPage)});
        const got = await sheetOf(page, site.server.url, String(query));
        assert.deepEqual(got.questions, c.questions, label);
        assert.deepEqual(got.answers, c.answers, label);
        assert.equal(await page.title(), `因数分解の練習 ${c.level}．${
            ['基礎', '応用', '小数', '混合'][c.level - 1]} 間違えた問題`, label);
        assert.equal(await page.locator('#missed-note').textContent(),
                     `練習で間違えた問題 ${c.questions.length} 問のプリントです（同じ問題は一度だけ）。`);
        assert.equal(await page.locator('#count').isVisible(), false, label);
        assert.equal(await page.locator('#set').isVisible(), false, label);
        const file = await savedFile(page);
        assert.ok(file.equals(desktopMissedPage(c)), `${label}: not the desktop's file`);
      }
      // Another form made from the same list keeps the list in the address.
      await page.selectOption('#form', 'sum-product');
      await page.getByRole('button', {name: '作る'}).click();
      await page.waitForSelector('#sheet:not([hidden]) main.sheet');
      const address = new URL(page.url()).searchParams;
      assert.equal(address.get('missed'), '5,6,2,3;5,6,3,2');
      assert.equal(address.get('form'), 'sum-product');
      assert.equal(address.get('level'), '1');
      assert.deepEqual(await page.locator('#sheet .problems li .question').allTextContents(),
                       ['たして 5、かけて 6 となる２数']);
      assert.deepEqual(site.errors, []);
    });
  });

  test('refuses a bad missed list with a message quoting at most 24 characters', async () => {
    const entries = (n, make) => Array.from({length: n}, (_, i) => make(i)).join(';');
    // 41 different problems of level 2: 1 to 3, each with itself up to 16.
    const pairs = [1, 2, 3].flatMap((a) => Array.from({length: 17 - a}, (_, k) => [a, a + k]));
    const kBad = [
      {query: 'level=3&missed=', says: '問題のリストが空です'},
      {query: 'level=2&missed=5,7,2,3', says: '1 番目の問題「5,7,2,3」のたして・かけてが答えと合いません'},
      {query: 'level=1&missed=5,6,2,3;17,72,8,9', says: '2 番目の問題「17,72,8,9」の答えは、レベル 1 の問題にありません'},
      {query: 'level=3&missed=5,6,2,3', says: 'レベル 3 の問題にありません'},
      {query: 'level=2&missed=5,6,2', says: '「5,6,2」は、たして・かけて・答え・答えの四つの数ではありません'},
      {query: `level=2&missed=${'x'.repeat(6000)}`, says: `1 番目の問題「${'x'.repeat(24)}…」`},
      {query: 'level=7&missed=5,6,2,3', says: 'レベル「7」は使えません'},
      {query: 'level=2&missed=5,6,2,3&form=list', says: '問題の形「list」は使えません'},
      {query: 'level=2&missed=5,6,2,3&count=3', says: 'count や set と一緒には使えません'},
      {query: 'level=2&missed=5,6,2,3&set=3', says: 'count や set と一緒には使えません'},
      {query: 'missed=5,6,2,3', says: 'レベル（level）も書きます'},
      {query: 'level=2&missed=5,6,2,3&missed=5,6,2,3', says: '住所に missed がいくつも'},
      // At most 40 different problems, and 200 listed.
      {
        query: `level=2&missed=${entries(41, (i) => {
          const [a, b] = pairs[i];
          return `${a + b},${a * b},${a},${b}`;
        })}`,
        says: '違う問題は 40 までです',
      },
      {query: `level=2&missed=${entries(201, () => '5,6,2,3')}`, says: 'リストの問題は 200 までです'},
    ];
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      for (const bad of kBad) {
        await page.goto(`${site.server.url}sheet.html?${bad.query}`);
        const refusal = await refusalOf(page);
        const label = bad.query.slice(0, 80);
        assert.ok(refusal.text.includes(bad.says), `${label}: ${refusal.text.slice(0, 300)}`);
        assert.ok(!refusal.text.includes('x'.repeat(25)), `${label}: quoted whole`);
        assert.equal(refusal.sheetShown, false, label);
        assert.equal(await page.locator('#print').isDisabled(), true, label);
        assert.equal(await page.locator('#save').isVisible(), false, label);
      }
      assert.deepEqual(site.errors, []);
    });
  });

  test('takes full-width digits in the address and the form', async () => {
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const wide = await sheetOf(
          page, site.server.url,
          `level=${encodeURIComponent('２')}&count=${encodeURIComponent('１５')}&set=${
              encodeURIComponent('４３２１')}&per-page=${encodeURIComponent('１０')}`);
      assert.equal(wide.questions.length, 15);
      assert.deepEqual(
          wide.questions, sheetProblems(4321, 2, 15).map((e) => expressionOf(e.sum, e.product)));
      assert.equal(
          new URL(page.url()).search, '?level=2&count=15&set=4321&form=expression&per-page=10');
      await page.fill('#count', '２０');
      await page.fill('#set', '　１２ ');
      await page.getByRole('button', {name: '作る'}).click();
      await page.waitForFunction(() => new URL(location.href).searchParams.get('set') === '12');
      await page.waitForSelector('#sheet:not([hidden]) main.sheet');
      assert.equal(await page.locator('#sheet .problems li').count(), 20);
      assert.deepEqual(site.errors, []);
    });
  });

  test(
      'refuses bad values with a message quoting at most 24 characters, and makes no sheet',
      async () => {
        const long = 'x'.repeat(6000);
        const kBad = [
          {query: 'level=1&count=5&set=abc', says: 'セット番号「abc」は使えません'},
          {query: 'level=1&count=5&set=-1', says: 'セット番号「-1」は使えません'},
          {query: 'level=1&count=5&set=86400', says: 'セット番号「86400」は使えません'},
          {query: 'level=1&count=5&set=', says: 'セット番号が空です'},
          {query: 'level=1&count=5&set=%EF%BC%91%EF%BD%81', says: 'セット番号「１ａ」は使えません'},
          {query: 'level=1&count=0&set=5', says: '問題の数「0」は使えません'},
          {query: 'level=1&count=2.5&set=5', says: '問題の数「2.5」は使えません'},
          {query: 'level=1&count=&set=5', says: '問題の数が空です'},
          {query: 'level=5&count=3&set=5', says: 'レベル「5」は使えません'},
          {query: 'level=1&count=3&set=5&form=list', says: '問題の形「list」は使えません'},
          {
            query: 'level=1&count=3&set=5&per-page=15',
            says: '１ページの問題の数「15」は使えません'
          },
          {query: 'level=1&count=5&set=5&set=6', says: '住所に set がいくつも書かれています'},
          {query: 'level=1&count=5&set=5&form=a&form=b', says: '住所に form がいくつも'},
          // A bad value is refused even before the other two are given.
          {query: 'set=x1', says: 'セット番号「x1」は使えません'},
          // A long value is quoted cut short, whichever it is.
          ...['level', 'count', 'set', 'form', 'per-page'].map(
              (name) => ({
                query: `level=1&count=5&set=1&${name}=${long}`.replace(
                    new RegExp(`(^|&)${name}=[^&]*&`), '$1'),
                says: `「${'x'.repeat(24)}…」は使えません`,
              })),
          // More than the level has, or than a sheet holds: the most there is, offered.
          {
            query: 'level=1&count=30&set=5',
            says: '１．基礎の問題は 20 通りです',
            offer: '20 問で作る'
          },
          {
            query: 'level=3&count=19&set=5',
            says: '３．小数の問題は 18 通りです',
            offer: '18 問で作る'
          },
          {
            query: 'level=2&count=100&set=5',
            says: '問題の数「100」は使えません',
            offer: '40 問で作る'
          },
          {
            query: 'level=1&count=41&set=5',
            says: '問題の数「41」は使えません',
            offer: '20 問で作る'
          },
        ];
        await withSite(browser, siteDir, {}, async (site) => {
          const {page} = site;
          for (const bad of kBad) {
            await page.goto(`${site.server.url}sheet.html?${bad.query}`);
            const refusal = await refusalOf(page);
            const label = bad.query.slice(0, 80);
            assert.ok(refusal.text.includes(bad.says), `${label}: ${refusal.text.slice(0, 200)}`);
            assert.ok(!refusal.text.includes('x'.repeat(25)), `${label}: quoted whole`);
            assert.equal(refusal.sheetShown, false, label);
            assert.equal(await page.locator('#print').isDisabled(), true, label);
            assert.equal(await page.locator('#save').isVisible(), false, label);
            assert.equal(refusal.offer, bad.offer ?? null, label);
          }
          // The offer makes the sheet with the most there is.
          await page.goto(`${site.server.url}sheet.html?level=1&count=30&set=5`);
          await page.getByRole('button', {name: '20 問で作る'}).click();
          await page.waitForSelector('#sheet:not([hidden]) main.sheet');
          assert.equal(await page.locator('#sheet .problems li').count(), 20);
          assert.equal(await page.inputValue('#count'), '20');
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

  test('is linked from the drill with the set, the level chosen and the count typed', async () => {
    await withSite(browser, siteDir, {}, async (site) => {
      const {page} = site;
      const kSet = 4321;
      await page.goto(`${site.server.url}?set=${kSet}`);
      const keys = runKeys(2, 3);
      const waits = replayWaits(keys, kSet);
      const link = page.locator('#set-sheet');
      // Before the round, the set alone; at its first exercise, the level and the count too.
      for (let i = 0; i < 3; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        if (i === 0) await waitForRest(page);
        assert.equal(await link.getAttribute('href'), `sheet.html?set=${kSet}`);
        await page.keyboard.press(keyboardName(keys[i]));
      }
      await waitForScreen(page, waits[3].pixels, 'the first exercise');
      assert.equal(await link.getAttribute('href'), `sheet.html?level=2&count=3&set=${kSet}`);
      await link.click();
      await page.waitForSelector('#sheet:not([hidden]) main.sheet');
      const questions = await page.locator('#sheet .problems li .question').allTextContents();
      assert.deepEqual(
          questions, sheetProblems(kSet, 2, 3).map((e) => expressionOf(e.sum, e.product)));
      assert.equal(await page.inputValue('#level'), '2');
      assert.deepEqual(site.errors, []);
    });
  });

  test('shows and saves a sheet under the site\'s strict policy with no violation', async () => {
    const kPolicy = 'default-src \'self\'; script-src \'self\' \'wasm-unsafe-eval\'';
    await withSite(
        browser, siteDir, {serveOptions: {headers: {'Content-Security-Policy': kPolicy}}},
        async (site) => {
          const {page} = site;
          await site.context.addInitScript(() => {
            window.policyViolations = [];
            document.addEventListener('securitypolicyviolation', (event) => {
              window.policyViolations.push(`${event.violatedDirective} ${event.blockedURI}`);
            });
          });
          const shown = await sheetOf(page, site.server.url, 'level=3&count=6&set=8');
          assert.equal(shown.questions.length, 6);
          const file = await savedFile(page);
          assert.ok(file.equals(desktopSheetPage({set: 8, level: 3, count: 6})));
          assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
          // The policy was in force: an inline style is refused.
          await page.evaluate(() => {
            const style = document.createElement('style');
            style.textContent = 'body { color: red; }';
            document.head.append(style);
          });
          await page.waitForFunction(() => window.policyViolations.length > 0);
          assert.deepEqual(site.errors, []);
        });
  });

  test('says so when its program does not load, and makes no sheet', async () => {
    for (const missing of ['factor-drill-sheet.js', 'factor-drill-sheet.wasm']) {
      await withSite(browser, siteDir, {serveOptions: {missing: [missing]}}, async (site) => {
        const {page} = site;
        await page.goto(`${site.server.url}sheet.html?level=1&count=5&set=5`);
        const refusal = await refusalOf(page);
        assert.ok(
            refusal.text.includes('プリントを作るプログラムを読み込めませんでした'),
            `${missing}: ${refusal.text}`);
        assert.equal(refusal.sheetShown, false, missing);
      });
    }
  });
});
