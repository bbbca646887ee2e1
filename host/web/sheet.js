// The worksheet page's script: reads the level, the count, the set number, the form and the number
// to a page from the form (or from the address, sheet.html?level=3&count=18&set=43210&form=
// sum-product&per-page=10, which it keeps up to date so that a sheet can be shared), asks the
// sheet program (factor-drill-sheet.js, the drill played headless with its clock at the set) for
// the sheet's page, and shows that page's sheet as it prints, page by page, and offers the page
// itself as a file: the same bytes as factor-drill --sheet writes. Digits may be typed full-width
// ("２０"). Bad values are refused with a message that says which and why, quoting at most 24
// characters of them; no sheet is shown for them.
// With missed= in the address (sheet.html?level=3&missed=-0.6,0.09,-0.3,-0.3;…&form=sum-product,
// as the drill's 「間違えた問題をプリント」 opens it), the sheet is of a round's missed exercises,
// each "p,q,a,b" as the drill showed them, in place of a set and a count: the sheet program checks
// each against what the drill gives at the level, as factor-drill --sheet --missed does.
import {parse, refusal} from './page/set.js';

(() => {

  const kMostExercises = 40;
  const kQuotedChars = 24;
  const kLevelNames = ['１．基礎', '２．応用', '３．小数', '４．混合'];
  // The forms by their names in the address, in the sheet program's order.
  const kForms = ['expression', 'sum-product'];
  const kParameters = ['level', 'count', 'set', 'form', 'per-page'];

  const form = document.getElementById('request');
  const fields = {
    level: document.getElementById('level'),
    count: document.getElementById('count'),
    set: document.getElementById('set'),
    form: document.getElementById('form'),
    'per-page': document.getElementById('per-page'),
  };
  const mostLabel = document.getElementById('most');
  const printButton = document.getElementById('print');
  const saveLink = document.getElementById('save');
  const problemBox = document.getElementById('problem');
  const problemText = document.getElementById('problem-text');
  const offerButton = document.getElementById('offer');
  const sheet = document.getElementById('sheet');
  const missedNote = document.getElementById('missed-note');
  const setFields = document.getElementById('set-fields');

  // The round's missed exercises that the address lists, or null for a sheet of a set.
  const params = new URLSearchParams(location.search);
  const missedList = params.has('missed') ? params.get('missed') : null;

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

  // `text` with full-width digits made ASCII and the blanks around it dropped: "２０ " is "20".
  function halfWidth(text) {
    return text.replace(/[０-９]/g, (d) => String.fromCharCode(d.charCodeAt(0) - 0xFEE0)).trim();
  }

  // `text` as a message quotes it: cut at kQuotedChars characters, with "…".
  function quoted(text) {
    const chars = Array.from(text);
    return chars.length > kQuotedChars ? `${chars.slice(0, kQuotedChars).join('')}…` : text;
  }

  // The request that the texts `given` (level, count, set, form, per-page) make, or the reason
  // they make none.
  function readFields(given) {
    const level = halfWidth(given.level);
    if (!/^[1-4]$/.test(level)) {
      return {problem: `レベル「${quoted(given.level)}」は使えません。\nレベルは 1 から 4 です。`};
    }
    if (missedList !== null) return readChoices(given, {level: Number(level), missed: missedList});
    const countText = halfWidth(given.count);
    const count = /^[0-9]{1,2}$/.test(countText) ? Number(countText) : 0;
    if (count < 1 || count > kMostExercises) {
      const what = countText === '' ? '問題の数が空です。' :
                                      `問題の数「${quoted(given.count)}」は使えません。`;
      return {
        problem: `${what}\n問題の数は 1 から ${kMostExercises} までの整数で書きます。`,
        // A count beyond the sheet's (a drill's round of 100) is offered the most there is.
        offerMost: /^[0-9]+$/.test(countText) && Number(countText) > kMostExercises,
        level: Number(level),
      };
    }
    const set = parse(halfWidth(given.set));
    if (set === null) return {problem: refusal(given.set)};
    return readChoices(given, {level: Number(level), count, set});
  }

  // The request of `chosen` (the level and the set and count, or the missed list) with the form
  // and the number to a page that the texts `given` name, or the reason they make none.
  function readChoices(given, chosen) {
    if (!kForms.includes(given.form)) {
      return {
        problem:
            `問題の形「${quoted(given.form)}」は使えません。\n形は ${kForms.join(' か ')} です。`,
      };
    }
    const perPage = halfWidth(given['per-page']);
    if (perPage !== '10' && perPage !== '20') {
      return {
        problem:
            `１ページの問題の数「${quoted(given['per-page'])}」は使えません。\n10 か 20 です。`,
      };
    }
    return {request: {...chosen, form: given.form, perPage: Number(perPage)}};
  }

  // The fields' texts; a missed sheet's level stays the address's, the round's.
  function fieldTexts() {
    const texts = Object.fromEntries(kParameters.map((name) => [name, fields[name].value]));
    return missedList === null ? texts : {...texts, level: params.get('level') ?? ''};
  }

  function hideSheet() {
    sheet.hidden = true;
    printButton.disabled = true;
    saveLink.hidden = true;
  }

  // Shows why no sheet is made; with `offer`, a button that makes the sheet with that count.
  function refuse(problem, offer) {
    problemText.textContent = problem;
    offerButton.hidden = offer === undefined;
    if (offer !== undefined) offerButton.textContent = `${offer} 問で作る`;
    offerButton.dataset.count = offer === undefined ? '' : String(offer);
    problemBox.hidden = false;
    hideSheet();
  }

  // The sheet's page for `request` from the sheet program, {page}, or {problem} and perhaps
  // {offer}, the most exercises its level has.
  async function sheetPage(request) {
    const module = await sheetProgram();
    if (module === null) {
      return {
        problem: 'プリントを作るプログラムを読み込めませんでした。ページを読み込み直してください。',
      };
    }
    let text;
    try {
      if (request.missed !== undefined) {
        text = missedPage(module, request);
        return text.startsWith('!') ? {problem: text.slice(1).trim()} : {page: text};
      }
      const most = module._sheet_most_exercises(request.level);
      mostLabel.textContent = String(most);
      if (request.count > most) {
        return {
          problem: `${kLevelNames[request.level - 1]}の問題は ${
                       most} 通りです。同じ問題は一度だけ出すので、` +
              `問題の数は 1 から ${most} です。`,
          offer: most,
        };
      }
      const made = module._sheet_page(
          request.level, request.count, request.set, kForms.indexOf(request.form), request.perPage);
      text = module.UTF8ToString(made);
    } catch (error) {
      console.error(`factor-drill: the sheet program stopped: ${error}`);
      return {
        problem:
            'プリントを作るプログラムが思わぬ問題で止まりました。ページを読み込み直してください。',
      };
    }
    if (text.startsWith('!')) return {problem: text.slice(1).trim()};
    return {page: text};
  }

  // The missed sheet's page for `request` from the sheet program, or "!" and why.
  function missedPage(module, request) {
    const list = module.allocateUTF8(request.missed);
    try {
      return module.UTF8ToString(module._sheet_missed_page(
          request.level, list, kForms.indexOf(request.form), request.perPage));
    } finally {
      module._free(list);
    }
  }

  // Shows the sheet of the page `page` (what prints is exactly what shows), and offers the page
  // as a file.
  let fileAddress = null;
  function show(request, page) {
    // Read without its stylesheet, which sheet.css brings here: an inline one would break the
    // site's Content-Security-Policy.
    const made =
        new DOMParser().parseFromString(page.replace(/<style>[^]*?<\/style>/, ''), 'text/html');
    const pages = made.querySelector('main.sheet');
    sheet.replaceChildren(document.importNode(pages, true));
    document.title = made.title;
    if (fileAddress !== null) URL.revokeObjectURL(fileAddress);
    fileAddress = URL.createObjectURL(new Blob([page], {type: 'text/html;charset=utf-8'}));
    saveLink.href = fileAddress;
    const what = request.missed !== undefined ? 'missed' :
                                                `count${request.count}-set${request.set}`;
    saveLink.download =
        `sheet-level${request.level}-${what}-${request.form}-${request.perPage}.html`;
    if (request.missed !== undefined) {
      missedNote.textContent = `練習で間違えた問題 ${
          pages.querySelectorAll('.problems li').length} 問のプリントです（同じ問題は一度だけ）。`;
    }
    problemBox.hidden = true;
    sheet.hidden = false;
    printButton.disabled = false;
    saveLink.hidden = false;
  }

  // The address that makes the sheet of `request` again.
  function addressOf(request) {
    if (request.missed === undefined) {
      return `?level=${request.level}&count=${request.count}&set=${request.set}&form=${
          request.form}&per-page=${request.perPage}`;
    }
    const query = new URLSearchParams({level: String(request.level), missed: request.missed,
                                       form: request.form, 'per-page': String(request.perPage)});
    return `?${query}`;
  }

  async function make(given) {
    const read = readFields(given);
    if (read.problem && read.offerMost) {
      const module = await sheetProgram();
      refuse(read.problem, module === null ? undefined : module._sheet_most_exercises(read.level));
      return;
    }
    if (read.problem) {
      refuse(read.problem);
      return;
    }
    const {request} = read;
    const made = await sheetPage(request);
    if (made.problem) {
      refuse(made.problem, made.offer);
      return;
    }
    history.replaceState(null, '', addressOf(request));
    show(request, made.page);
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    make(fieldTexts());
  });
  offerButton.addEventListener('click', () => {
    fields.count.value = offerButton.dataset.count;
    make(fieldTexts());
  });
  printButton.addEventListener('click', () => window.print());
  document.getElementById('from-clock').addEventListener('click', () => {
    const now = new Date();
    fields.set.value = String(now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds());
    hideSheet();
  });
  // A change of the fields takes the sheet away until it is made again, so that what prints is
  // always what the fields say.
  form.addEventListener('input', hideSheet);
  fields.level.addEventListener('change', async () => {
    const module = await sheetProgram();
    if (module !== null) {
      mostLabel.textContent = String(module._sheet_most_exercises(Number(fields.level.value)));
    }
  });

  // The address's values fill the fields; with the level, the count and the set (or the level and
  // a missed list) the sheet is made at once, and a bad value among fewer is refused at once.
  const given = Object.fromEntries(kParameters.map((name) => {
    const field = fields[name];
    return [name, params.has(name) ? params.get(name) : field.value];
  }));
  for (const name of ['level', 'form', 'per-page']) {
    const value = name === 'form' ? given[name] : halfWidth(given[name]);
    if ([...fields[name].options].some((option) => option.value === value)) {
      fields[name].value = value;
    }
  }
  for (const name of ['count', 'set']) {
    if (params.has(name)) fields[name].value = params.get(name);
  }
  // A missed sheet is of its list's level, and has no set or count to choose.
  if (missedList !== null) {
    setFields.hidden = true;
    missedNote.hidden = false;
    fields.level.disabled = true;
  }
  const repeated = [...kParameters, 'missed'].find((name) => params.getAll(name).length > 1);
  if (repeated) {
    refuse(`住所に ${repeated} がいくつも書かれています。一つだけにしてください。`);
  } else if (missedList !== null && (params.has('count') || params.has('set'))) {
    refuse('住所の missed（間違えた問題）は、count や set と一緒には使えません。');
  } else if (missedList !== null && !params.has('level')) {
    refuse('住所の missed（間違えた問題）には、レベル（level）も書きます。');
  } else if (missedList !== null) {
    make(given);
  } else if (params.has('level') && params.has('count') && params.has('set')) {
    make(given);
  } else {
    const read = readFields({...given, set: params.has('set') ? given.set : '0'});
    if (read.problem) refuse(read.problem);
  }
  // Loaded ahead, so that the first sheet comes at once; the count's limit follows the level.
  sheetProgram().then((module) => {
    if (module !== null) {
      mostLabel.textContent = String(module._sheet_most_exercises(Number(fields.level.value)));
    }
  });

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
