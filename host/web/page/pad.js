// The pad of buttons below or beside the screen: one row for each kind of wait, of which only the
// row of the wait in progress shows. The key row holds exactly the keys the drill offers at a key
// wait, each labelled with what it does ("1 終了", "9 メニュー"; at the menu, whose keys the drill
// offers bare, the level's name: "1 基礎"), or "次へ" where any key goes on; the line row is the count's keypad, in index.html from the first paint. Another part may
// add a row of its own for a prompt (the tally's at the continue prompt): at a key wait of that
// prompt it shows instead of the key row. input.js turns a press of any pad button into the key
// named by its data-key.

// What the keys that the drill offers bare do, by prompt: the menu's levels.
const kMeanings = {menu: {1: '基礎', 2: '応用', 3: '小数', 4: '混合'}};

// Keeps the pad's rows; show() picks the row, offer() fills the key row.
export function makePad() {
  const pad = document.getElementById('pad');
  const keyRow = pad.querySelector('.row[data-for="key"]');
  const typedView = pad.querySelector('.row[data-for="line"] > .typed');
  // The rows by the wait or prompt they are for.
  const rows = new Map();
  for (const row of pad.querySelectorAll('.row[data-for]')) rows.set(row.dataset.for, row);
  // The latest offer and prompt, from which the key row is made.
  let offered = null;
  let shownPrompt = '';

  function button(label, key) {
    const b = document.createElement('button');
    b.type = 'button';
    // Reached by pointer and by assistive technology: keyboard focus stays with the page, whose
    // keys go to the drill.
    b.tabIndex = -1;
    b.textContent = label;
    b.dataset.key = key;
    if (label.length > 1) b.className = 'wide';
    return b;
  }

  // The key row for the latest offer, at the latest prompt.
  function fill() {
    if (offered === null) return;
    const buttons = [];
    if (offered === '*') {
      buttons.push(button('次へ', 'Enter'));
    } else {
      const meanings = kMeanings[shownPrompt] || {};
      for (const line of offered.split('\n')) {
        if (line === '') continue;
        const tab = line.indexOf('\t');
        const key = tab < 0 ? line : line.slice(0, tab);
        const meaning = (tab < 0 ? '' : line.slice(tab + 1)) || meanings[key] || '';
        if (key === '') continue;
        buttons.push(button(meaning ? `${key} ${meaning}` : key, key));
      }
    }
    keyRow.replaceChildren(...buttons);
  }

  return {
    element: pad,

    // Adds `row` to the pad for the key waits of prompt `name`.
    addRow(name, row) {
      row.classList.add('row');
      row.dataset.for = name;
      rows.set(name, row);
      pad.append(row);
    },

    // Shows the row for `wait` ("key", "line" or null for none) at prompt `prompt`.
    show(wait, prompt) {
      const name = wait === 'key' && rows.has(prompt) ? prompt : wait;
      for (const [rowName, row] of rows) row.classList.toggle('shown', rowName === name);
      if (prompt !== shownPrompt) {
        shownPrompt = prompt;
        fill();
      }
    },

    // Shows `text`, the count being typed (null for none), large in the keypad's row.
    showTyped(text) {
      const shown = text === null ? '' : text;
      if (typedView.textContent !== shown) typedView.textContent = shown;
    },

    // `offer` as web_host.cpp writes it: "*" for any key, else a line of key, tab, meaning for
    // each key that means something.
    offer(offer) {
      offered = offer;
      fill();
    },
  };
}
