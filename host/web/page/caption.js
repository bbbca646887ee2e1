// The screen's words, large, where the screen is too small to read them: on a phone the screen's
// 16-pixel rows of text come out 8 CSS px tall, so the page also shows, under the screen (beside
// it on a phone held sideways), the lines of the current prompt (the menu, the count's prompt
// and what is typed, the hint, the answer banner with the pair, the end prompt) at 16 CSS px. They are the mirror's lines
// (mirror.js) that came with the prompt: those that were not on the screen before the prompt's
// first wait. Screen readers have the mirror itself, so the caption is hidden from them.

// Shows the caption in #caption; fit.js says when the screen is small (body.small-text).
export function makeCaption() {
  const caption = document.getElementById('caption');
  const besideQuery = window.matchMedia('(orientation: landscape) and (max-height: 560px)');
  // The screen's lines at the latest wait, and at the wait before it.
  let latest = [];
  let previous = [];
  // The lines on the screen before the current prompt began.
  let before = new Set();
  // The tallest the caption has been, in CSS px: it keeps that room (at least the menu's, from
  // the first paint: page.css), so that the screen above it does not move from one wait to the
  // next.
  let tallestPx = 0;

  function render() {
    const lines = latest.filter((line) => !before.has(line));
    caption.replaceChildren(...lines.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }));
    // (Beside the screen, on a phone held sideways, its height moves nothing.)
    if (besideQuery.matches) return;
    const heightPx = caption.scrollHeight;
    if (heightPx > tallestPx) {
      tallestPx = heightPx;
      caption.style.setProperty('--caption-room', `${tallestPx}px`);
    }
  }

  return {
    // `text`: the screen's lines, each ending in a line break, as the mirror takes them.
    show(text) {
      previous = latest;
      latest = text.split('\n').filter((line) => line !== '');
      render();
    },
    // A new prompt begins at the wait whose lines came last: what was there before stays out.
    newPrompt() {
      before = new Set(previous);
      render();
    },
    // The drill has ended: the caption stays as it was.
  };
}
