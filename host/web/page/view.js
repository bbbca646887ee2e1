// The page's view for a classroom's projector or a teacher's keyboard, where the primary pointer
// is a mouse: a button that puts the page in full screen, where the screen fills the display and
// the pad shows only where it is used: once the drill is worked from the keyboard it gives the
// screen its room, until the pointer moves or the next touch. Both are remembered on the
// device: the pad stays hidden at the next visit, and full screen comes back at the first key or
// tap (a browser enters it only at a gesture). Outside full screen the pad always shows, so that
// the marks and the keys are there for the mouse.
import {remember, remembered} from './storage.js';

const kFullScreenKey = 'factor-drill.fullscreen';
const kPadHiddenKey = 'factor-drill.pad-hidden';

// Runs the full-screen button; the result hears of the learner's keys and touches.
export function makeView() {
  const button = document.getElementById('fullscreen');
  const root = document.documentElement;
  // A touch screen's pad is its keyboard: it is never hidden there.
  const mouseFirst = window.matchMedia('(pointer: fine)');
  let wantFullScreen = remembered(kFullScreenKey);
  let padHidden = remembered(kPadHiddenKey) && mouseFirst.matches;

  const full = () => document.fullscreenElement != null;
  // Hidden only in full screen; `padHidden` is what the keyboard and the touches last said.
  function showPad() { document.body.classList.toggle('pad-hidden', padHidden && full()); }
  function showFullScreen() {
    button.setAttribute('aria-pressed', String(full()));
    showPad();
  }
  // For a projector or a monitor, worked with a mouse; none on a phone, whose top row has no
  // room for it (and WebKit on an iPhone has no full screen for a page).
  button.hidden = !document.fullscreenEnabled || !mouseFirst.matches;
  button.addEventListener('click', (event) => {
    wantFullScreen = !full();
    remember(kFullScreenKey, wantFullScreen);
    const done = wantFullScreen ? root.requestFullscreen() : document.exitFullscreen();
    if (done && done.catch) done.catch(() => {});
    // Clicked or tapped, the button gives the keyboard back to the drill, as the sound switch does.
    if (event.detail > 0) button.blur();
  });
  document.addEventListener('fullscreenchange', () => {
    // Left by the browser's own way (Escape, its menu): remembered as left.
    if (!full() && wantFullScreen && document.fullscreenEnabled) {
      wantFullScreen = false;
      remember(kFullScreenKey, false);
    }
    showFullScreen();
  });
  showFullScreen();

  // The mouse reaching for the pad brings it back.
  window.addEventListener('pointermove', (event) => {
    if (event.pointerType !== 'mouse' || !padHidden || !full()) return;
    padHidden = false;
    showPad();
  });

  // Full screen as remembered, at the first gesture that allows it.
  let restored = false;
  function restore() {
    if (restored) return;
    restored = true;
    if (wantFullScreen && !full() && document.fullscreenEnabled) {
      const done = root.requestFullscreen();
      if (done && done.catch) done.catch(() => {});
    }
  }

  return {
    // A key went to the drill.
    keyed() {
      restore();
      if (padHidden || !mouseFirst.matches) return;
      padHidden = true;
      remember(kPadHiddenKey, true);
      showPad();
    },
    // A pointer was pressed on the page; `event` is its pointerdown. A touch or a pen shows the
    // pad for good; a mouse shows it until the next key, as its moving does.
    pointed(event) {
      restore();
      if (!padHidden) return;
      padHidden = false;
      if (event.pointerType !== 'mouse') remember(kPadHiddenKey, false);
      showPad();
    },
  };
}
