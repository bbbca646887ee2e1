// Answer mode on the page: the learner types or taps the two numbers at the hint line, and the
// program marks them (the marking is the C++ host's, web_host.cpp, shared with the desktop and
// the replay tool). Switched on by "答え" beside the sound switch (remembered on the device), or
// by a teacher's link with ?answers=1. Under the screen: the entry, ○ or × with the learner's
// answer beside the right one, and at the end the round's ○ and ×, its time and its missed
// exercises, with 「結果をコピー」 (one line for a learning platform), and the round's progress
// ("3／10　○2 ×1") above the entry. Each finished round, and each round of the self-check tally,
// is kept on the device (records.js) for the きろく view.

import {copyText} from './copy.js';
import {printMissed} from './missed_sheet.js';

const kOnKey = 'factor-drill.answers';
// The pad's わからない: a key of its own, which the C++ host gives up on.
const kGiveUp = 'わからない';

function element(tag, properties = {}, children = []) {
  const e = document.createElement(tag);
  Object.assign(e, properties);
  e.append(...children);
  return e;
}

// The switch's first state: the address's ?answers= (1 on, 0 off), else the device's memory.
export function startsOn() {
  const asked = new URLSearchParams(location.search).get('answers');
  if (asked === '1' || asked === '0') return asked === '1';
  try {
    return window.localStorage.getItem(kOnKey) === '1';
  } catch (e) {
    return false;
  }
}

// Makes answer mode's parts: the switch in the tools, the panel before the pad, the pad's row
// for the hint line. `parts`: the pad, the input (for the pad's わからない), the records and the
// record view.
export function makeAnswers({pad, input, records, recordView}) {
  let on = startsOn();
  let state = {};
  let announcedPlace = 0;  // the exercise whose mark was read out last
  let notKeptSaid = false;

  // The switch and the きろく button beside the sound switch, and again in the legend, where a
  // narrow screen has them.
  const toggles = [...document.querySelectorAll('.answers-switch')];
  const recordButtons = [...document.querySelectorAll('.record-button')];

  const first = element('output', {className: 'number'});
  const second = element('output', {className: 'number'});
  const entry = element('p', {id: 'answers-entry'}, ['答え ', first, ' と ', second]);
  const mark = element('p', {id: 'answers-mark'});
  const score = element('p', {id: 'answers-progress'});
  const missed = element('ul', {id: 'answers-missed'});
  const copy = element('button', {type: 'button', id: 'answers-copy', textContent: '結果をコピー'});
  const print = element('button', {type: 'button', id: 'answers-print',
                                   textContent: '間違えた問題をプリント'});
  const copied = element('input', {id: 'answers-line', readOnly: true, hidden: true});
  copied.setAttribute('aria-label', '結果');
  const summaryText = element('p', {id: 'answers-score'});
  const summary = element('div', {id: 'answers-summary', hidden: true},
                          [summaryText, missed, copy, print, copied]);
  let lastRound = null;
  const status = element('div', {id: 'answers-status', className: 'visually-hidden'});
  status.setAttribute('role', 'status');
  const panel = document.getElementById('answers');
  panel.append(score, entry, mark, summary, status);

  // The hint line's row of the pad: digits, −, ., ←, the step to the second number, 決定 and
  // わからない.
  input.addKey(kGiveUp, kGiveUp);
  const row = document.createElement('div');
  const keys = [['1'], ['2'], ['3'], ['4'], ['5'], ['6'], ['7'], ['8'], ['9'], ['0'],
                ['−', '-', 'マイナス'], ['.', '.', '小数点'], ['←', 'Backspace', '一字消す'],
                ['次の数', ' '], ['決定', 'Enter'], [kGiveUp, kGiveUp]];
  for (const [label, key = label, name] of keys) {
    const b = element('button', {type: 'button', tabIndex: -1, textContent: label});
    b.dataset.key = key;
    if (label.length > 1) b.className = 'wide';
    if (name) b.setAttribute('aria-label', name);
    row.append(b);
  }
  pad.addRow('answer', row);

  function showSwitch() {
    for (const toggle of toggles) toggle.setAttribute('aria-pressed', String(on));
    panel.hidden = !on;
  }
  const switched = (event) => {
    on = !on;
    try {
      window.localStorage.setItem(kOnKey, on ? '1' : '0');
    } catch (e) {
      // Kept for this page only.
    }
    showSwitch();
    // The page's address says the mode too, so that the set's copied address carries it to a
    // class (?answers=1), and a reload keeps it.
    const url = new URL(location.href);
    url.searchParams.set('answers', on ? '1' : '0');
    history.replaceState(history.state, '', url.href);
    show(state);
    window.Page.showPrompt(state.prompt || '');
    if (event.detail > 0) event.currentTarget.blur();
  };
  for (const toggle of toggles) toggle.addEventListener('click', switched);
  for (const button of recordButtons) {
    button.addEventListener('click', (event) => {
      recordView.open();
      if (event.detail > 0) event.currentTarget.blur();
    });
  }
  showSwitch();

  const pair = (numbers) => `${numbers[0] || '？'} と ${numbers[1] || '？'}`;
  const say = (text) => {
    status.textContent = text;
  };

  // Shows the session's state as the C++ host sends it (answers::session_json).
  function show(s) {
    state = s;
    const during = s.place !== undefined && s.prompt !== 'end';
    if (!on) return;
    score.textContent = during ? `${s.progress}　○${s.right} ×${s.wrong}` : '';
    const taking = s.taking === true;
    entry.hidden = !taking;
    first.textContent = s.entry[0] + (taking && s.active === 0 ? '▏' : '');
    second.textContent = s.entry[1] + (taking && s.active === 1 ? '▏' : '');
    if (s.mark === undefined) {
      mark.textContent = '';
      mark.className = '';
    } else {
      const right = s.mark === '○';
      mark.className = right ? 'right' : 'wrong';
      mark.textContent = right ?
          `○ 正解　${pair(s.pair)}` :
          `× ${s.gave_up ? 'わからない' : `あなたの答え ${pair(s.answer)}`}　正しい答え ${pair(s.pair)}`;
      // Read out once, when the exercise is marked.
      if (announcedPlace !== s.place) {
        announcedPlace = s.place;
        say(mark.textContent);
      }
    }
    if (s.prompt === 'menu' || s.prompt === 'count') {
      summary.hidden = true;
      announcedPlace = 0;
    }
  }

  // A round has ended (answers::round_json): kept on the device, and in answer mode summed up.
  async function roundEnded(round) {
    const kept = await records.add(round);
    if (!kept && !notKeptSaid) {
      notKeptSaid = true;
      const note = document.getElementById('note');
      note.textContent = 'このブラウザーでは、きろくを残せません。';
      note.hidden = false;
    }
    if (!on) return;
    summaryText.textContent = `○${round.right} ×${round.wrong}　${round.count}問　${round.duration}`;
    missed.replaceChildren(...round.missed.map((m) => element('li', {
      textContent: `${m.place}．たして ${m.sum}、かけて ${m.product}：${pair(m.pair)}（${
          m.answer[0] === '' && m.answer[1] === '' ? 'わからない' : `あなたの答え ${pair(m.answer)}`}）`,
    })));
    copy.dataset.line = round.line;
    lastRound = round;
    print.hidden = round.missed.length === 0;
    copied.hidden = true;
    summary.hidden = false;
    entry.hidden = true;
    mark.textContent = '';
    say(`おわり。${summaryText.textContent}。まちがえた問題 ${round.missed.length}`);
  }

  copy.addEventListener('click', () => copyText(copy.dataset.line || '', copy, copied));

  // The worksheet of the round's missed exercises.
  print.addEventListener('click', () => {
    if (lastRound) printMissed(lastRound);
  });

  return {
    // True while answer mode is on.
    on() { return on; },
    show,
    roundEnded,
    // The pad's row for a key wait at `prompt`: the answer's keys at the hint line, the plain
    // "次へ" once it is marked (the program marks; the self-check's ○ and × are not offered).
    padPrompt(prompt) {
      if (!on) return prompt;
      if (prompt === 'hint') return 'answer';
      if (prompt === 'continue') return 'key';
      return prompt;
    },
  };
}
