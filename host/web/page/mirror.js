// The screen in words for screen readers: the visually hidden live region #reading (polite), a
// paragraph for each line that the screen shows, in reading order, as the runtime works it out
// from what it drew (rt::read_screen; web_host.cpp sends the lines at each wait). Only lines that
// changed are rewritten, so that a reader announces what is new, not the whole screen again: at
// the answer, "解答は、次の２数です。" and the two numbers, not the exercise once more.
// Each thing is said once: a line whose words a line below it says again, in the same order,
// is left out, and stays out while it stays on the screen: the big digits "たして -8 かけて 16"
// are said by the hint under them, "たして -8 、かけて 16 となる２数がわかったら、…". What the
// learner types at the count's prompt is said with what it is: "練習する回数 2". During a round
// the region's first line is the round's progress, "10問中 3問目", which changes with the
// exercise: a reader says it with the exercise's numbers, in one announcement, and not again
// at its answer.

// The label of the count being typed.
const kCountLabel = '練習する回数';

// True when `line` has two words or more and `other` holds them all, in the same order.
function saidBy(line, other) {
  const words = line.split(' ').filter((word) => word !== '');
  if (words.length < 2) return false;
  let at = 0;
  for (const word of words) {
    const found = other.indexOf(word, at);
    if (found < 0) return false;
    at = found + word.length;
  }
  return true;
}

// The region's keeper: show() puts the screen's lines into it, newPrompt() says which prompt
// they belong to.
export function makeMirror() {
  const region = document.getElementById('reading');
  // The screen's lines at the latest wait, and the prompt's name.
  let latest = [];
  let prompt = '';
  // The lines on the screen at the prompt's first wait: at the count's prompt, any other line is
  // what the learner types.
  let promptLines = new Set();
  // The lines left out at the latest wait.
  let leftOut = new Set();
  // The round's progress, or '' outside a round.
  let progress = '';

  // The count being typed, or null: the line the count's prompt did not begin with.
  function typed() {
    if (prompt !== 'count') return null;
    const line = latest.find((l) => !promptLines.has(l));
    return line === undefined ? null : line;
  }

  function render() {
    const kept = progress === '' ? [] : [progress];
    const out = new Set();
    latest.forEach((line, i) => {
      if (leftOut.has(line) || latest.slice(i + 1).some((other) => saidBy(line, other))) {
        out.add(line);
      } else {
        kept.push(prompt === 'count' && !promptLines.has(line) ? `${kCountLabel} ${line}` : line);
      }
    });
    leftOut = out;
    const rows = region.children;
    for (let i = 0; i < kept.length; ++i) {
      if (i < rows.length) {
        if (rows[i].textContent !== kept[i]) rows[i].textContent = kept[i];
      } else {
        const row = document.createElement('p');
        row.textContent = kept[i];
        region.append(row);
      }
    }
    while (rows.length > kept.length) rows[rows.length - 1].remove();
  }

  return {
    // `text`: the screen's lines, each ending in a line break.
    show(text) {
      latest = text.split('\n').filter((line) => line !== '');
      render();
    },

    // A new prompt, `name`, begins at the wait whose lines came last.
    newPrompt(name) {
      prompt = name;
      promptLines = new Set(latest);
      render();
    },

    // The round's progress, `text`, or '' outside a round.
    showProgress(text) {
      if (text === progress) return;
      progress = text;
      render();
    },

    // The count being typed at the count's prompt, or null.
    typed,

    // The drill has ended: the region says so, in place of the end prompt that it held.
    ended() {
      const row = document.createElement('p');
      row.textContent = '終了しました。';
      region.replaceChildren(row);
    },
  };
}
