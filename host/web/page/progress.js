// The round's progress, "3／10", beside or under the screen while the drill is in a round, in
// every mode: the exercise's place and the round's count as the drill states them (the C++
// host's session, answers::session_json, which it sends at every wait whether answer mode is on
// or not), never read off the screen. It stands in room that the layout leaves around the
// screen, so that it takes none from it: beside the screen where there is room at its side, else
// under or over it, else at the foot of the caption's reserved room (a phone held upright) or at
// the head of the caption's column (a phone held sideways). It is laid out from the first paint,
// out of sight, so that showing it moves nothing. Screen readers hear it from the mirror, with
// the exercise it belongs to ("10問中 3問目"), not on its own.

// Its type follows the screen: a twelfth of the screen's height, which a projector shows large,
// and never below what a phone reads at arm's length.
const kLeastFontPx = 20;
const kMostFontPx = 64;
const kScreenShare = 1 / 12;
// The gap between it and the screen, in CSS px.
const kGapPx = 8;

// Makes the progress in the screen's frame; `mirror` reads it with the exercise.
export function makeProgress(mirror) {
  const frame = document.getElementById('frame');
  const canvas = document.getElementById('screen');
  const caption = document.getElementById('caption');
  const besideQuery = window.matchMedia('(orientation: landscape) and (max-height: 560px)');

  const element = document.createElement('div');
  element.id = 'progress';
  element.setAttribute('aria-hidden', 'true');
  frame.append(element);

  // The round's count, whose widest progress ("10／10") the room is chosen for, and the text shown.
  let count = 1;
  let shown = '';

  // The box of `e` in the frame's coordinates.
  function boxIn(e) {
    const f = frame.getBoundingClientRect();
    const r = e.getBoundingClientRect();
    return {left: r.left - f.left, top: r.top - f.top, right: r.right - f.left,
            bottom: r.bottom - f.top};
  }

  // Where it goes at `fontPx`, for the widest text of the round: in the first room around the
  // screen that holds it (at the screen's right, at its top; under it, at its right; over it; in
  // the caption's room), or null where none does.
  function spot(fontPx, screen) {
    element.style.fontSize = `${fontPx}px`;
    element.textContent = `${count}／${count}`;
    const widthPx = element.offsetWidth;
    const tallPx = element.offsetHeight;
    element.textContent = shown;
    if (frame.clientWidth - screen.right >= widthPx + kGapPx) {
      return {left: screen.right + kGapPx, top: screen.top};
    }
    if (frame.clientHeight - screen.bottom >= tallPx + kGapPx) {
      return {left: screen.right - widthPx, top: screen.bottom + kGapPx};
    }
    if (screen.top >= tallPx + kGapPx) {
      return {left: screen.right - widthPx, top: screen.top - kGapPx - tallPx};
    }
    if (!document.body.classList.contains('small-text')) return null;
    const room = boxIn(caption);
    // Over the words beside the screen, at the top of their column (a phone held sideways).
    if (besideQuery.matches) return {left: room.left, top: screen.top};
    // Under the words, in the room the caption keeps for the menu's six lines: a round's prompts
    // fill about half of it.
    return {left: room.right - widthPx, top: room.bottom - tallPx};
  }

  // Places it: as large as the screen asks where there is room for that, else smaller, down to
  // the least size, which goes beside the screen, over its edge where even that has no room.
  function place() {
    const screen = boxIn(canvas);
    const heightPx = screen.bottom - screen.top;
    let fontPx = Math.max(kLeastFontPx, Math.min(kMostFontPx, heightPx * kScreenShare));
    let at = spot(fontPx, screen);
    while (at === null && fontPx > kLeastFontPx) {
      fontPx = Math.max(kLeastFontPx, fontPx * 0.9);
      at = spot(fontPx, screen);
    }
    if (at === null) {
      at = {left: Math.max(0, frame.clientWidth - element.offsetWidth), top: screen.top};
    }
    element.style.left = `${at.left}px`;
    element.style.top = `${at.top}px`;
  }

  if (typeof ResizeObserver === 'function') {
    // (At the next frame: fit.js sizes the screen in an observer's frame of its own.)
    const observer = new ResizeObserver(() => requestAnimationFrame(place));
    observer.observe(frame);
    observer.observe(canvas);
    observer.observe(caption);
  }
  window.addEventListener('resize', () => requestAnimationFrame(place));

  return {
    // Shows the session's state (answers::session_json): the progress from an exercise's
    // statement until the end prompt; nothing at the menu, the count and the end.
    show(s) {
      const during = s.place !== undefined && s.prompt !== 'end' && s.prompt !== 'menu' &&
          s.prompt !== 'count';
      shown = during ? s.progress : '';
      if (during && s.count !== count) {
        count = s.count;
        place();
      }
      element.textContent = shown;
      element.classList.toggle('shown', during);
      mirror.showProgress(during ? `${s.count}問中 ${s.place}問目` : '');
    },
  };
}
