// A class's shared set. The drill seeds its exercises from the clock, in seconds since midnight,
// once after every level choice; a set is one such number, 0 to 86399. The page's address may
// carry one (index.html?set=43210): the clock that the drill reads then gives it at every level
// choice, so that everyone who opens the address, and every pass back through the menu, has the
// same exercises in the same order for the same level and count. Without it the clock gives the
// time of day in whole seconds (a fraction would give exercises that no set number can name
// again), and the set that it gave is shown, so that a teacher can take a learner's set.
//
// On the drill's page the number is shown in small type beside the screen, with a button that
// copies the page's address with the set in it, and a link to the worksheet of the set. A bad
// number in the address (text, negative, too large, empty) is refused with a message that says
// why, and the drill does not start: it never runs with another set in its place. The worksheet
// page (sheet.js) reads set numbers with the same rules.

import {copyText} from './copy.js';

const kLastSet = 86399;
// A refused value is quoted in the message up to this many characters.
const kQuotedChars = 24;

// The set number that `text` names, or null: ASCII digits only, 0 to 86399 ("007" is 7).
// "12a", "-1", "+5", "86400", "1.5", "１２" and "" are not set numbers.
export function parse(text) {
  if (!/^[0-9]{1,5}$/.test(text)) return null;
  const value = Number(text);
  return value <= kLastSet ? value : null;
}

// Why `text` is not a set number, in the learner's words.
export function refusal(text) {
  const chars = Array.from(text);
  const quoted = chars.length > kQuotedChars ? `${chars.slice(0, kQuotedChars).join('')}…` : text;
  const what = text === '' ? 'セット番号が空です。' : `セット番号「${quoted}」は使えません。`;
  return `${what}\nセット番号は 0 から 86399 までの整数を半角数字で書きます。`;
}

// The class's set on the drill's page: the bar beside the screen, or the refusal in place of the
// drill, and the clock that the drill reads.
export function makeSharedSet() {
  // The set that the address asks for: {set: N}, {problem: message}, or {} when it asks for none.
  function fromAddress(search) {
    const values = new URLSearchParams(search).getAll('set');
    if (values.length === 0) return {};
    if (values.length > 1) {
      return {problem: 'セット番号がいくつも書かれています。一つだけにしてください。'};
    }
    const set = parse(values[0]);
    return set === null ? {problem: refusal(values[0])} : {set};
  }

  // The address of this page with set `set`, for a class to share.
  function addressWith(set) {
    const url = new URL(location.href);
    url.searchParams.set('set', String(set));
    url.hash = '';
    return url.href;
  }

  const asked = fromAddress(location.search);
  // The set the drill's exercises come from: the address's, else the one the clock gave last.
  let current = asked.set === undefined ? null : asked.set;

  // The parts beside the drill's screen; none on other pages.
  const onDrillPage = document.getElementById('screen') !== null;
  let label = null;
  let copyButton = null;
  let sheetLink = null;
  let copied = null;

  // Brings the bar to life: its markup is index.html's (first on the page, as it is seen first,
  // top left: a screen reader reads it before the screen), laid out from the first paint, so that
  // the work of showing it can wait until after the program's first frame.
  function makeBar() {
    label = document.getElementById('set-number');
    copyButton = document.getElementById('set-copy');
    sheetLink = document.getElementById('set-sheet');
    copied = document.getElementById('set-address');
    copyButton.addEventListener('click', copyAddress);
    show();
  }

  // The level and the count of the round under way, once its first exercise has come: the
  // worksheet's link takes them with the set.
  let round = null;

  function show() {
    const known = current !== null;
    label.textContent = known ? `セット ${current}` : '';
    label.title = asked.set !== undefined ? 'リンクで決めたセット' : '時計で決まったセット';
    // (Kept in the layout while there is nothing to copy, so that the bar has its size from the
    // first paint and nothing moves when the set is known.)
    copyButton.classList.toggle('unknown', !known);
    const sheetQuery = new URLSearchParams();
    if (round !== null) sheetQuery.set('level', String(round.level));
    if (round !== null) sheetQuery.set('count', String(round.count));
    if (known) sheetQuery.set('set', String(current));
    const query = sheetQuery.toString();
    sheetLink.href = query === '' ? 'sheet.html' : `sheet.html?${query}`;
  }

  // Copies the address, or shows it selected where the browser refuses.
  function copyAddress() {
    if (current === null) return;
    copyText(addressWith(current), copyButton, copied);
  }

  // The refusal in place of the drill, with the way to start without a set.
  function showRefusal(problem) {
    const box = document.createElement('div');
    box.id = 'set-refused';
    box.setAttribute('role', 'alert');
    const text = document.createElement('p');
    text.textContent = problem;
    const url = new URL(location.href);
    url.searchParams.delete('set');
    const link = document.createElement('a');
    link.href = url.href;
    link.textContent = 'セット番号なしで始める';
    box.append(text, link);
    document.body.append(box);
  }

  // A refused set is said at once, in place of the drill, which does not start; its bar goes.
  if (onDrillPage && asked.problem) {
    document.getElementById('set-bar').remove();
    showRefusal(asked.problem);
  }

  return {
    // Shows the set in its bar, once the program's first frame is up (main.js).
    showBar() {
      if (onDrillPage && !asked.problem && label === null) makeBar();
    },
    // True when the address's set was refused: the drill is not to start.
    refused() { return asked.problem !== undefined; },
    // The level chosen and the count typed for the round whose first exercise has come (a count
    // typed as 2.9 gives 2 exercises).
    noteRound(level, count) {
      round = {level, count: Math.floor(count)};
      if (label) show();
    },
    // The clock that the drill reads: the address's set, or the local time of day in whole
    // seconds, which becomes the set shown.
    clockSeconds() {
      if (asked.set !== undefined) return asked.set;
      const now = new Date();
      current = now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds();
      if (label) show();
      return current;
    },
  };
}
