// The learner's input for the drill: keys, taps and clicks on the screen, presses of the pad's
// buttons and pasted text, queued until the drill takes them at its next look (web_host.cpp). A
// key is read by its place on the keyboard where the desktop reads it so; the runtime's texts of
// the named keys come from the C++ host at start.

// Keys past this many unread are dropped, as the desktop drops them past as many; the runtime's
// own queue holds fewer, and the C++ host leaves the rest here until it has room.
const kMaxQueuedEvents = 128;
// How far a finger may drift on the screen and still tap it, in CSS pixels.
const kTapSlopPx = 10;
// The longest a waiting drill goes without a look at the event queue.
const kLongestFallbackMs = 10000;
// Pasted text longer than this is cut; the line input takes 12 characters anyway.
const kMaxPastedChars = 24;
// Event kinds as web_host.cpp numbers them: a key press, or text as from an input method.
export const kKey = 1;
export const kText = 2;
// Keys read by their place on the keyboard (KeyboardEvent.code), as the desktop reads them: the
// keypad whatever Num Lock says (with it off, the keypad's 1 is "End"), and at a key wait the
// main row's digits whatever the layout (AZERTY's unshifted 1 is "&"). A typed line takes the
// main row's characters as the layout gives them, as the desktop's typed text does.
const kKeypadKeys = {
  NumpadDecimal: '.', NumpadAdd: '+', NumpadSubtract: '-', NumpadMultiply: '*',
  NumpadDivide: '/',
};
const kDigitKeys = {};
for (let d = 0; d <= 9; ++d) {
  kKeypadKeys[`Numpad${d}`] = String(d);
  kDigitKeys[`Digit${d}`] = String(d);
}
// Keys that the page's own controls (data-own-keys) keep: activating and leaving them.
const kControlKeys = new Set(['Enter', ' ', 'Tab', 'Escape']);

// Listens to the page for the drill. `page` gives what the listeners need to know of the page's
// state: waiting() (the wait in progress, "key", "line" or null), ended(), ignoresEscape(text)
// (whether the drill does nothing with Escape, whose key text is `text`, now), gesture() (a key or
// a tap, which lets the audio start), arrived() (a key is queued, for the key-to-frame time),
// keyed() (a key of the keyboard went to the drill) and pointed(event) (a pointer was pressed).
export function makeInput(page) {
  const canvas = document.getElementById('screen');
  const pad = document.getElementById('pad');
  // Key texts of the keys that are not printable characters, by the browser's key names.
  const keyTexts = new Map();
  const events = [];
  let wake = null;

  // Queues a key or typed text; a named key whose text has not come from the C++ host yet (the
  // program is still loading) is dropped.
  function push(kind, text) {
    if (text === undefined || page.ended() || events.length >= kMaxQueuedEvents) return;
    events.push({kind, text});
    page.arrived();
    if (wake) wake();
  }

  // The runtime's text for a key press, or null for a key the drill has no use for.
  function keyText(event) {
    // Shortcuts with modifiers, function keys and input-method composition stay the browser's.
    if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return null;
    const keypad = kKeypadKeys[event.code];
    if (keypad !== undefined) return keypad;
    const digit = kDigitKeys[event.code];
    if (digit !== undefined && page.waiting() !== 'line') return digit;
    const named = keyTexts.get(event.key);
    if (named !== undefined) return named;
    const k = event.key;
    if (k.length === 1 && k >= ' ' && k <= '~') return k;
    return null;
  }

  function flash(button) {
    button.classList.add('pressed');
    setTimeout(() => button.classList.remove('pressed'), 120);
  }

  // The key of a pad button: its data-key, a name of keyTexts or the character itself.
  function buttonText(button) {
    const name = button.dataset.key;
    return name.length === 1 ? name : keyTexts.get(name);
  }

  // A tap or click on the page takes the keyboard focus, which in a frame (a learning platform's
  // page around this one) stays with the outer page otherwise: keys typed next reach the drill.
  function takeFocus() {
    focusToDrill();
    if (document.hasFocus()) return;
    window.focus();
  }

  // The page's own controls that keyboard focus reaches (the set bar's link and sheet, the sound
  // switch, full screen, "?"), in the order in which they are seen.
  function controls() {
    return [...document.querySelectorAll('#set-bar button, #set-bar a[href], #tools button')]
        .filter((element) => !element.hidden && element.getClientRects().length > 0 &&
                             getComputedStyle(element).visibility === 'visible');
  }

  // The focus leaves the page's controls for the drill: the keys go to the drill again.
  function focusToDrill() {
    const focused = document.activeElement;
    if (focused instanceof HTMLElement && focused !== document.body &&
        focused.closest('[data-own-keys]') && !focused.closest('#legend')) {
      focused.blur();
    }
  }

  window.addEventListener('keydown', (event) => {
    page.gesture();
    // After the end, keys belong to the page again (the dialog's OK, the button "もう一度"), and
    // so do the keys that work the page's own controls.
    if (page.ended()) return;
    const control = event.target instanceof Element && event.target.closest('[data-own-keys]');
    const plain = !(event.ctrlKey || event.metaKey || event.altKey || event.isComposing);
    // Escape at a control gives the keys back to the drill (the legend closes at it instead).
    if (control && event.key === 'Escape' && plain && !control.closest('#legend')) {
      event.preventDefault();
      focusToDrill();
      return;
    }
    if (control && kControlKeys.has(event.key)) return;
    const text = keyText(event);
    if (text === null) {
      // A full-width character typed at a key wait ("１", "－") goes as typed text, which answer
      // mode's entry reads as its ASCII form and a key poll passes over.
      const k = event.key;
      if (page.waiting() === 'key' && !event.isComposing && !event.ctrlKey && !event.metaKey &&
          !event.altKey && [...k].length === 1 && k > '~') {
        event.preventDefault();
        if (!event.repeat) push(kText, k);
      }
      return;
    }
    event.preventDefault();
    // Where the drill does nothing with Escape (at the menu, the count, the end prompt), Escape
    // takes the focus to the page's controls, where Tab goes on from one to the next; where any
    // key goes on, it stays the drill's.
    if (!control && event.key === 'Escape' && page.ignoresEscape(text)) {
      const first = controls()[0];
      if (first) first.focus();
      return;
    }
    // A held key does not race through the exercises.
    if (event.repeat) return;
    // A key for the drill typed at a control gives the focus back to the drill.
    if (control) focusToDrill();
    push(kKey, text);
    page.keyed();
  });
  // Every press of a pointer anywhere on the page, before the parts of the page hear it.
  window.addEventListener('pointerdown', (event) => page.pointed(event), true);
  // WebKit on an iPad lets sound start at the end of a touch or at a click, not at its start.
  for (const type of ['pointerup', 'touchend', 'click']) window.addEventListener(type, page.gesture);
  // A click on the screen is Enter at once. A touch is Enter when its finger lifts, and only when
  // it stayed a single, still finger: two fingers are a pinch, which zooms the page, and a
  // finger that moves pans it.
  let screenTouch = null;
  canvas.addEventListener('pointerdown', (event) => {
    page.gesture();
    takeFocus();
    if (event.button !== 0) return;
    if (event.pointerType === 'touch') {
      if (screenTouch === null) {
        screenTouch = {id: event.pointerId, x: event.clientX, y: event.clientY, still: true};
      } else {
        screenTouch.still = false;
      }
      return;
    }
    event.preventDefault();
    push(kKey, keyTexts.get('Enter'));
  });
  canvas.addEventListener('pointermove', (event) => {
    if (screenTouch === null || event.pointerId !== screenTouch.id) return;
    if (Math.hypot(event.clientX - screenTouch.x, event.clientY - screenTouch.y) > kTapSlopPx) {
      screenTouch.still = false;
    }
  });
  canvas.addEventListener('pointerup', (event) => {
    if (screenTouch === null || event.pointerId !== screenTouch.id) return;
    const tapped = screenTouch.still;
    screenTouch = null;
    if (tapped) push(kKey, keyTexts.get('Enter'));
  });
  canvas.addEventListener('pointercancel', () => {
    screenTouch = null;
  });
  pad.addEventListener('pointerdown', (event) => {
    page.gesture();
    takeFocus();
    const button = event.target.closest('button[data-key]');
    if (!button || event.button !== 0) return;
    event.preventDefault();
    flash(button);
    push(kKey, buttonText(button));
  });
  // Assistive technology clicks without a pointer; pointer clicks were taken at pointerdown.
  pad.addEventListener('click', (event) => {
    const button = event.target.closest('button[data-key]');
    if (button && event.detail === 0) push(kKey, buttonText(button));
  });
  // Pasted text reaches the drill as typed text, which only the line input takes.
  document.addEventListener('paste', (event) => {
    if (page.ended()) return;
    const text = event.clipboardData ? event.clipboardData.getData('text') : '';
    event.preventDefault();
    if (text) push(kText, Array.from(text).slice(0, kMaxPastedChars).join(''));
  });
  for (const element of [canvas, pad]) {
    element.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  return {
    // Takes a key of the runtime's table: the browser's name for it and its text.
    addKey(browserName, text) { keyTexts.set(browserName, text); },

    has() { return events.length > 0; },

    // The oldest event, {kind, text}, taken from the queue; undefined when there is none.
    take() { return events.shift(); },

    // Drops everything queued: the drill has ended.
    clear() { events.length = 0; },

    // Resolves at the next input event. A fallback timer resumes the drill should an event be
    // waiting whose wake-up went astray: first after `fallbackMs`, then at intervals growing
    // tenfold up to kLongestFallbackMs (0.1, 1, 10, 10 s ...), so that an idle page soon costs no
    // more than a blank one.
    next(fallbackMs) {
      if (events.length > 0) return Promise.resolve();
      return new Promise((resume) => {
        let timer = 0;
        let delayMs = fallbackMs;
        function check() {
          if (events.length > 0) {
            done();
            return;
          }
          delayMs = Math.min(10 * delayMs, kLongestFallbackMs);
          timer = setTimeout(check, delayMs);
        }
        function done() {
          clearTimeout(timer);
          wake = null;
          resume();
        }
        timer = setTimeout(check, delayMs);
        wake = done;
      });
    },
  };
}
