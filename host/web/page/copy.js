// Copying a text for the learner or the teacher (the set's address, a round's result line):
// through the clipboard, and where the browser refuses (a page served without https, a frame
// without the right), shown selected in `field`, to be copied by hand.

// Copies `text`; `button` says "コピーしました" for a while, then its label again.
export async function copyText(text, button, field) {
  // The label as it was before the first copy: a second copy within the while keeps it.
  button.dataset.label ??= button.textContent;
  const label = button.dataset.label;
  try {
    await navigator.clipboard.writeText(text);
    field.hidden = true;
    button.textContent = 'コピーしました';
    setTimeout(() => {
      button.textContent = label;
    }, 2000);
  } catch (e) {
    field.value = text;
    field.hidden = false;
    field.focus();
    field.select();
  }
}
