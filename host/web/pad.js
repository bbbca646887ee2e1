// The row of buttons at a key wait: exactly the keys the drill offers there, each labelled with
// what it does ("1 終了", "9 メニュー"), or "次へ" where any key goes on. page.js turns a press
// of any pad button into the key named by its data-key.
// Emscripten puts this file ahead of mirror.js, page.js and its own code, in the same script.

var Pad = (() => {
  'use strict';

  const row = document.querySelector('#pad > .row[data-for="key"]');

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

  return {
    // `offer` as web_host.cpp writes it: "*" for any key, else a line of key, tab, meaning for
    // each key that means something.
    offer(offer) {
      const buttons = [];
      if (offer === '*') {
        buttons.push(button('次へ', 'Enter'));
      } else {
        for (const line of offer.split('\n')) {
          if (line === '') continue;
          const tab = line.indexOf('\t');
          const key = tab < 0 ? line : line.slice(0, tab);
          const meaning = tab < 0 ? '' : line.slice(tab + 1);
          if (key === '') continue;
          buttons.push(button(meaning ? `${key} ${meaning}` : key, key));
        }
      }
      row.replaceChildren(...buttons);
    },
  };
})();
