// The page's own controls beside the drill: the sound switch, remembered on the device where the
// browser lets the page store it, and the legend behind "?" (Japanese, then English), closed at
// first. Their keys stay theirs (data-own-keys): Space on the switch does not go to the drill.
import {kMutedKey, remember, remembered} from './storage.js';

// Runs the switch and the legend; the result says whether the beep is off.
export function makeTools() {
  const muteButton = document.getElementById('mute');
  const legendButton = document.getElementById('legend-button');
  const legend = document.getElementById('legend');
  const closeButton = document.getElementById('legend-close');

  let muted = remembered(kMutedKey);
  function showMuted() {
    // The name stays "音を消す" (mute); aria-pressed says whether it is on.
    muteButton.setAttribute('aria-pressed', String(muted));
    muteButton.textContent = muted ? '🔇' : '🔊';
  }
  muteButton.addEventListener('click', (event) => {
    muted = !muted;
    remember(kMutedKey, muted);
    showMuted();
    // Clicked or tapped, the switch gives the keyboard back to the drill, so that the Enter that
    // goes on next does not press the switch again; reached by keyboard, it keeps the focus.
    if (event.detail > 0) muteButton.blur();
  });
  showMuted();

  function showLegend(open) {
    legend.hidden = !open;
    legendButton.setAttribute('aria-expanded', String(open));
    // The legend takes the focus at its top, so that a reader starts at its heading; Tab goes on
    // to "Close".
    if (open) legend.focus();
  }
  legendButton.addEventListener('click', () => showLegend(legend.hidden));
  closeButton.addEventListener('click', () => {
    showLegend(false);
    legendButton.focus();
  });
  legend.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape') return;
    showLegend(false);
    legendButton.focus();
  });

  return {
    // True while the learner has switched the beep off.
    muted() { return muted; },
  };
}
