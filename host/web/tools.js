// The page's own controls beside the drill: the sound switch, remembered on the device where the
// browser lets the page store it, and the English legend behind "?".
// Emscripten puts this file ahead of page.js and its own code, in the same script.

var Tools = (() => {
  'use strict';

  const kMutedKey = 'factor-drill.muted';
  const muteButton = document.getElementById('mute');
  const legendButton = document.getElementById('legend-button');
  const legend = document.getElementById('legend');

  // Storage may be missing or refuse (private modes, blocked cookies): the switch then lasts as
  // long as the page.
  function stored() {
    try {
      return window.localStorage.getItem(kMutedKey) === '1';
    } catch (e) {
      return false;
    }
  }
  function store(value) {
    try {
      window.localStorage.setItem(kMutedKey, value ? '1' : '0');
    } catch (e) {
      // Kept for this page only.
    }
  }

  let muted = stored();
  function showMuted() {
    muteButton.setAttribute('aria-pressed', String(muted));
    muteButton.setAttribute('aria-label', '音を消す');
    muteButton.textContent = muted ? '🔇' : '🔊';
  }
  muteButton.addEventListener('click', () => {
    muted = !muted;
    store(muted);
    showMuted();
  });
  showMuted();

  function showLegend(open) {
    legend.hidden = !open;
    legendButton.setAttribute('aria-expanded', String(open));
    if (open) {
      document.getElementById('legend-close').focus();
    }
  }
  legendButton.addEventListener('click', () => showLegend(legend.hidden));
  document.getElementById('legend-close').addEventListener('click', () => {
    showLegend(false);
    legendButton.focus();
  });

  return {
    // True while the learner has switched the beep off.
    muted() { return muted; },
  };
})();
