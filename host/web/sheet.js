// The worksheet page's script: reads the level, the count and the set number from the form (or
// from the address, sheet.html?level=3&count=20&set=43210, which it keeps up to date so that a
// sheet can be shared), asks the sheet program (factor-drill-sheet.js, the drill played headless
// with its clock at the set) for the exercises, and lays them out: numbered questions with room
// to write, then the answers on a page of their own. Bad values are refused with a message that
// says which and why; no sheet is shown for them.
import {parse, refusal} from './page/set.js';

(() => {

  const kLevelNames = ['基礎', '応用', '小数', '混合'];
  const kMostExercises = 40;

  const form = document.getElementById('request');
  const levelField = document.getElementById('level');
  const countField = document.getElementById('count');
  const setField = document.getElementById('set');
  const printButton = document.getElementById('print');
  const problemLine = document.getElementById('problem');
  const sheet = document.getElementById('sheet');

  // The sheet program, loaded once; null when it could not be.
  let program = null;
  function sheetProgram() {
    if (program === null && typeof FactorDrillSheet !== 'function') {
      console.error('factor-drill: factor-drill-sheet.js did not load');
      program = Promise.resolve(null);
    }
    if (program === null) {
      program = FactorDrillSheet().catch((error) => {
        console.error(`factor-drill: the sheet program did not start: ${error}`);
        return null;
      });
    }
    return program;
  }

  // The request the fields make, or the reason they make none.
  function readFields(levelText, countText, setText) {
    if (!/^[1-4]$/.test(levelText)) {
      return {problem: `レベル「${levelText}」は使えません。\nレベルは 1 から 4 です。`};
    }
    const count = /^[0-9]{1,2}$/.test(countText) ? Number(countText) : 0;
    if (count < 1 || count > kMostExercises) {
      const what = countText === '' ? '問題の数が空です。' : `問題の数「${countText}」は使えません。`;
      return {
        problem: `${what}\n問題の数は 1 から ${kMostExercises} までの整数を半角数字で書きます。`,
      };
    }
    const set = parse(setText);
    if (set === null) return {problem: refusal(setText)};
    return {request: {level: Number(levelText), count, set}};
  }

  function refuse(problem) {
    problemLine.textContent = problem;
    problemLine.hidden = false;
    sheet.hidden = true;
    printButton.disabled = true;
  }

  // The exercises of `request` from the sheet program: [{sum, product, first, second}], or a
  // string saying why there are none.
  async function exercises(request) {
    const module = await sheetProgram();
    if (module === null) {
      return 'プリントを作るプログラムを読み込めませんでした。ページを読み込み直してください。';
    }
    let text;
    try {
      const made = module._sheet_exercises(request.level, request.count, request.set);
      text = module.UTF8ToString(made);
    } catch (error) {
      console.error(`factor-drill: the sheet program stopped: ${error}`);
      return 'プリントを作るプログラムが思わぬ問題で止まりました。ページを読み込み直してください。';
    }
    if (text.startsWith('!')) return text.slice(1).trim();
    return text.split('\n').filter((line) => line !== '').map((line) => {
      const parts = line.split('\t');
      return {sum: parts[0], product: parts[1], first: parts[2], second: parts[3]};
    });
  }

  function listItems(list, items) {
    list.replaceChildren(...items.map((content) => {
      const item = document.createElement('li');
      item.append(...content);
      return item;
    }));
  }

  function show(request, list) {
    // The same title as the desktop program's sheet file: "因数分解の練習 3．小数 セット 43210".
    const title = `因数分解の練習 ${request.level}．${kLevelNames[request.level - 1]} セット ${
        request.set}`;
    document.getElementById('questions-title').textContent = title;
    document.getElementById('answers-title').textContent = `解答 ${title}`;
    listItems(document.getElementById('questions'), list.map((e) => {
      const write = document.createElement('span');
      write.className = 'write';
      // "となる２数" is kept whole where the line has to break.
      const tail = document.createElement('span');
      tail.className = 'tail';
      tail.textContent = 'となる２数';
      return [`たして ${e.sum}、かけて ${e.product} `, tail, write];
    }));
    listItems(document.getElementById('answers'), list.map((e) => [`${e.first} と ${e.second}`]));
    document.title = title;
    problemLine.hidden = true;
    sheet.hidden = false;
    printButton.disabled = false;
  }

  async function make(levelText, countText, setText) {
    const read = readFields(levelText, countText, setText);
    if (read.problem) {
      refuse(read.problem);
      return;
    }
    const {request} = read;
    const list = await exercises(request);
    if (typeof list === 'string') {
      refuse(list);
      return;
    }
    history.replaceState(
        null, '', `?level=${request.level}&count=${request.count}&set=${request.set}`);
    show(request, list);
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    make(levelField.value, countField.value.trim(), setField.value.trim());
  });
  printButton.addEventListener('click', () => window.print());
  document.getElementById('from-clock').addEventListener('click', () => {
    const now = new Date();
    setField.value = String(now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds());
  });
  // A change of the fields takes the sheet away until it is made again, so that what prints is
  // always what the fields say.
  form.addEventListener('input', () => {
    sheet.hidden = true;
    printButton.disabled = true;
  });

  // The address's values fill the fields; with all three the sheet is made at once, and a bad
  // one among fewer is refused at once.
  const params = new URLSearchParams(location.search);
  const given = (name, otherwise) => (params.has(name) ? params.get(name) : otherwise);
  if (/^[1-4]$/.test(given('level', ''))) levelField.value = params.get('level');
  if (params.has('count')) countField.value = params.get('count');
  if (params.has('set')) setField.value = params.get('set');
  const repeated = ['level', 'count', 'set'].find((name) => params.getAll(name).length > 1);
  if (repeated) {
    refuse(`住所に ${repeated} がいくつも書かれています。一つだけにしてください。`);
  } else if (params.has('level') && params.has('count') && params.has('set')) {
    make(params.get('level'), params.get('count'), params.get('set'));
  } else {
    const read = readFields(given('level', '1'), given('count', '20'), given('set', '0'));
    if (read.problem) refuse(read.problem);
  }
  // Loaded ahead, so that the first sheet comes at once.
  sheetProgram();

  // The service worker keeps this page's files once it has been opened, so that it opens
  // without a network from then on (the drill's page alone is kept when the site is first
  // visited).
  if (self.origin !== 'null' && 'serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(() => {});
      navigator.serviceWorker.ready
          .then((registration) => {
            if (registration.active) registration.active.postMessage('keep-sheet');
          })
          .catch(() => {});
    });
  }
})();
