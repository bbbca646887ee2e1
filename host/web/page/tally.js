// The learner's self-check tally. At the continue prompt, once the answer is shown, two more
// buttons join "次へ": ○ (I had it) and × (I did not). Each counts and goes on as Enter does;
// a plain key or a tap on the screen goes on as before and counts as neither. At the end prompt
// the round's tally stands beside the prompt ("○ 7 / × 3"), when there is one; the next round
// starts from nothing. The tally lives only in this tab: nothing is stored or sent.
//
// The bridge tells it each wait's prompt, as the drill states it; its buttons are a row of the
// pad (pad.js) for the continue prompt, and carry the Enter key as the pad's own do, so that
// input.js gives it to the drill.

// Adds the tally's row to `pad` and its score to the screen's frame.
export function makeTally(pad) {
  // The end prompt's text row, 23 of 25, as a fraction of the screen's height from its top, and
  // its height; the tally starts past the prompt's last column (43 of 80).
  const kRowTop = 23 / 25;
  const kRowHeight = 1 / 25;
  const kLeft = 46 / 80;

  let right = 0;
  let wrong = 0;
  // The prompt of the wait the drill is at; a mark or a key given there makes it '' at once, so
  // that a second tap before the next wait counts nothing.
  let prompt = '';

  const frame = document.getElementById('frame');
  const canvas = document.getElementById('screen');

  const row = document.createElement('div');
  const kButtons = [['○', 'right', 'できた'], ['×', 'wrong', 'できなかった'], ['次へ', '', '']];
  for (const entry of kButtons) {
    const button = document.createElement('button');
    button.type = 'button';
    button.tabIndex = -1;
    button.textContent = entry[0];
    button.dataset.key = 'Enter';
    button.className = 'wide';
    if (entry[1]) {
      button.dataset.mark = entry[1];
      button.setAttribute('aria-label', entry[2]);
      button.title = entry[2];
    }
    row.append(button);
  }
  pad.addRow('continue', row);

  const score = document.createElement('div');
  score.id = 'tally-score';
  score.hidden = true;
  score.setAttribute('role', 'status');
  frame.append(score);

  function mark(button) {
    if (prompt !== 'continue') return;
    prompt = '';
    if (button.dataset.mark === 'right') ++right;
    if (button.dataset.mark === 'wrong') ++wrong;
  }

  // Marks come at pointerdown, as the pad takes its keys, and as clicks without a pointer from
  // assistive technology; this row's listener runs before the pad's, which gives the key.
  row.addEventListener('pointerdown', (event) => {
    const button = event.target.closest('button');
    if (button && event.button === 0) mark(button);
  });
  row.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (button && event.detail === 0) mark(button);
  });
  // Any other key or tap at the continue prompt goes on without a mark. (Heard before the input
  // hears it, whose key may take the drill to the next continue prompt at once: capturing.)
  const passed = () => {
    if (prompt === 'continue') prompt = '';
  };
  window.addEventListener('keydown', passed, true);
  canvas.addEventListener('pointerdown', passed, true);
  pad.element.addEventListener('pointerdown', (event) => {
    if (!row.contains(event.target)) passed();
  }, true);

  // The tally's type follows the screen's size, a text row high; it stands on the screen's row,
  // wherever the screen lies in its frame. The observer's first call comes with the first layout
  // before the first paint: placing it here too would lay the page out once more while it loads.
  function place() {
    const heightPx = canvas.getBoundingClientRect().height;
    const widthPx = canvas.getBoundingClientRect().width;
    score.style.top = `${canvas.offsetTop + kRowTop * heightPx}px`;
    score.style.left = `${canvas.offsetLeft + kLeft * widthPx}px`;
    score.style.height = `${kRowHeight * heightPx}px`;
    score.style.lineHeight = `${kRowHeight * heightPx}px`;
    score.style.fontSize = `${0.8 * kRowHeight * heightPx}px`;
  }
  if (typeof ResizeObserver === 'function') {
    new ResizeObserver(place).observe(canvas);
  } else {
    place();
  }

  return {
    // The drill waits at `name`'s prompt: "menu", "count", "hint", "continue", "end" or "".
    showPrompt(name) {
      // Every round begins at the menu.
      if (name === 'menu') {
        right = 0;
        wrong = 0;
      }
      prompt = name;
      score.textContent = `○ ${right} / × ${wrong}`;
      score.hidden = !(name === 'end' && right + wrong > 0);
    },
    // The round's tally so far.
    counts() { return {right, wrong}; },
  };
}
