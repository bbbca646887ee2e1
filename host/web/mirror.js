// The screen in words for screen readers: a visually hidden live region with a line for each line
// that the screen shows, in reading order (web_host.cpp sends them at each wait). Only lines that
// changed are rewritten, so that a reader announces what is new, not the whole screen again.
// Emscripten puts this file ahead of page.js and its own code, in the same script.

var Mirror = (() => {
  'use strict';

  const region = document.createElement('div');
  region.id = 'reading';
  region.className = 'visually-hidden';
  region.setAttribute('aria-live', 'polite');
  document.body.append(region);
  document.getElementById('screen').setAttribute('aria-describedby', 'reading');

  return {
    // `text`: the screen's lines, each ending in a line break.
    show(text) {
      const lines = text.split('\n').filter((line) => line !== '');
      const rows = region.children;
      for (let i = 0; i < lines.length; ++i) {
        if (i < rows.length) {
          if (rows[i].textContent !== lines[i]) rows[i].textContent = lines[i];
        } else {
          const row = document.createElement('p');
          row.textContent = lines[i];
          region.append(row);
        }
      }
      while (rows.length > lines.length) rows[rows.length - 1].remove();
    },
  };
})();
