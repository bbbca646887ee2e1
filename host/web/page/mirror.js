// The screen in words for screen readers: the visually hidden live region #reading (polite), a
// paragraph for each line that the screen shows, in reading order, as the runtime works it out
// from what it drew (rt::read_screen; web_host.cpp sends the lines at each wait). Only lines that
// changed are rewritten, so that a reader announces what is new, not the whole screen again: at
// the answer, "解答は、次の２数です。" and the two numbers, not the exercise once more.

// The region's keeper: show() puts the screen's lines into it.
export function makeMirror() {
  const region = document.getElementById('reading');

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

    // The drill has ended: the region says so, in place of the end prompt that it held.
    ended() {
      const row = document.createElement('p');
      row.textContent = '終了しました。';
      region.replaceChildren(row);
    },
  };
}
