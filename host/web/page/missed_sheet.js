// The worksheet of a round's missed exercises: the worksheet page (sheet.html) opened beside the
// drill with the round's list in its address, each problem once, as many as a sheet holds; or,
// where that page cannot be opened (its files not kept for offline use and the server out of
// reach, or a new window refused), the missed exercises printed from the drill's page itself,
// numbered with room to write and their answers on a page of their own.

// The most exercises a worksheet holds.
const kMostOnSheet = 40;
// The worksheet page's files, which the service worker keeps once asked (page/worker.js).
const kSheetFiles =
    ['sheet.html', 'sheet.css', 'sheet.js', 'factor-drill-sheet.js', 'factor-drill-sheet.wasm'];

function element(tag, properties = {}, children = []) {
  const e = document.createElement(tag);
  Object.assign(e, properties);
  e.append(...children);
  return e;
}

const pair = (numbers) => `${numbers[0]} と ${numbers[1]}`;

// The worksheet page of the round's missed exercises as the drill showed them:
// "sheet.html?level=3&missed=-0.6,0.09,-0.3,-0.3;…&form=sum-product".
function sheetAddress(round) {
  const seen = new Set();
  const list = [];
  for (const m of round.missed) {
    const key = `${m.sum},${m.product}`;
    if (seen.has(key) || list.length === kMostOnSheet) continue;
    seen.add(key);
    list.push(`${key},${m.pair[0]},${m.pair[1]}`);
  }
  const query = new URLSearchParams(
      {level: String(round.level), missed: list.join(';'), form: 'sum-product'});
  return new URL(`sheet.html?${query}`, location.href).href;
}

// Whether the worksheet page can be opened: its files kept for offline use, or the first one that
// is not kept within reach of the server. The server is asked with a HEAD request, which the
// service worker leaves to the network (it answers GETs alone): a GET would be answered from the
// files kept, and a worksheet whose program was never kept would open offline and stay empty.
async function sheetReachable() {
  let notKept = kSheetFiles;
  try {
    const kept = await Promise.all(
        kSheetFiles.map((name) => caches.match(new URL(name, location.href).href)));
    notKept = kSheetFiles.filter((name, i) => kept[i] === undefined);
    if (notKept.length === 0) return true;
  } catch (e) {
    // No cache to look in: the server is asked.
  }
  try {
    return (await fetch(notKept[0], {method: 'HEAD', cache: 'no-store'})).ok;
  } catch (e) {
    return false;
  }
}

// The missed exercises printed from this page, which shows them only in print (answers.css).
function printHere(round) {
  let sheet = document.getElementById('missed-sheet');
  if (sheet === null) {
    sheet = element('section', {id: 'missed-sheet'});
    sheet.setAttribute('aria-hidden', 'true');
    document.body.append(sheet);
  }
  const title = `因数分解の練習 ${round.level_name} まちがえた問題 ${round.started.slice(0, 16)}`;
  const list = (items) => element('ol', {}, items);
  sheet.replaceChildren(
      element('h1', {textContent: title}),
      list(round.missed.map((m) => element(
          'li', {}, [`たして ${m.sum}、かけて ${m.product} となる２数`,
                     element('span', {className: 'write'})]))),
      element('h1', {className: 'answers', textContent: `解答 ${title}`}),
      list(round.missed.map((m) => element('li', {textContent: pair(m.pair)}))));
  window.print();
}

// Makes the worksheet of `round`'s missed exercises (a round as kept, answers::round_json). The
// new window is opened at once, while the click allows one, and sent to the worksheet page once
// it is known to load; else it is closed and the exercises print from this page.
export async function printMissed(round) {
  const opened = window.open('', '_blank');
  if (opened === null) {
    printHere(round);
    return;
  }
  opened.opener = null;
  if (await sheetReachable()) {
    opened.location.href = sheetAddress(round);
  } else {
    opened.close();
    printHere(round);
  }
}
