// The page's side of the service worker (sw.js), which keeps the site's files for offline use:
// registers it once the page has loaded, and asks it to keep the worksheet page's files too
// (sheet.html and its program, which the drill's page never loads) only after the first frame:
// once the drill has had no key or press for kIdleMs, or as soon as the pointer or the focus
// comes to the worksheet link ("プリント") or to a button that prints missed exercises (answer
// mode's 「間違えた問題をプリント」, the きろく view's), which are then likely to be opened.

// The drill counts as idle after this long without a key or a press.
const kIdleMs = 20000;

// Registers the worker unless `sandboxed` (a frame with an opaque origin has none); the result
// hears of the drill's first frame.
export function makeWorker(sandboxed) {
  const supported = !sandboxed && 'serviceWorker' in navigator;
  let asked = false;

  function keepSheet() {
    if (asked) return;
    asked = true;
    navigator.serviceWorker.ready
        .then((registration) => {
          if (registration.active) registration.active.postMessage('keep-sheet');
        })
        .catch(() => {});
  }

  if (supported) {
    // The worker could not keep the site for lack of room: a quiet note, once.
    navigator.serviceWorker.addEventListener('message', (event) => {
      if (!event.data || event.data.factorDrill !== 'no-room-offline') return;
      const note = document.getElementById('note');
      note.textContent = 'この端末の空きが足りないため、オフラインで使えるようには保存できません。';
      note.hidden = false;
    });
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => {
        console.warn(`factor-drill: no service worker: ${error}`);
      });
      // A worker that activated while this page was being loaded again may have claimed the
      // pages open before it and missed this one: it is asked to take it too, so that the page
      // is kept offline from now on.
      navigator.serviceWorker.ready
          .then((registration) => {
            if (!navigator.serviceWorker.controller && registration.active) {
              registration.active.postMessage('claim');
            }
          })
          .catch(() => {});
    });
  }

  return {
    // The drill's first frame is up: from here on the worksheet's files may be fetched.
    firstFrame() {
      if (!supported) return;
      let timer = setTimeout(keepSheet, kIdleMs);
      const busy = () => {
        clearTimeout(timer);
        if (!asked) timer = setTimeout(keepSheet, kIdleMs);
      };
      for (const type of ['keydown', 'pointerdown']) {
        window.addEventListener(type, busy, {capture: true, passive: true});
      }
      const towardSheet = (event) => {
        if (event.target instanceof Element &&
            event.target.closest('#set-sheet, #answers-print, .record-print')) {
          keepSheet();
        }
      };
      document.addEventListener('pointerover', towardSheet, {passive: true});
      document.addEventListener('focusin', towardSheet);
    },
  };
}
