// What the page remembers on the device (the sound switch, full screen, the pad hidden for the
// keyboard), where the browser lets it store anything: storage may be missing or refuse (private
// modes, blocked cookies, a sandboxed frame), and a setting then lasts as long as the page.

// The sound switch's key: "1" where the learner turned the beep off.
export const kMutedKey = 'factor-drill.muted';

// True when `key` was remembered as on.
export function remembered(key) {
  try {
    return window.localStorage.getItem(key) === '1';
  } catch (e) {
    return false;
  }
}

// Remembers `key` as on or off.
export function remember(key, on) {
  try {
    window.localStorage.setItem(key, on ? '1' : '0');
  } catch (e) {
    // Kept for this page only.
  }
}
