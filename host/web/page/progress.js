// The round's progress, "3／10", beside or under the screen while the drill is in a round: the
// exercise's place and the round's count as the drill states them (the C++ host's session,
// answers::session_json, which it sends at every wait whether answer mode is on or not), never
// read off the screen. In answer mode the panel under the screen shows it with the marks
// ("3／10　○2 ×1", answers.js), and this one stays out of sight. It stands in room that the
// layout leaves around the screen, so that it takes none from it: beside the screen where there
// is room at its side, else under or over it, else at the foot of the caption's reserved room (a
// phone held upright), at the head of the caption's column (a phone held sideways) or over the
// buttons beside the screen. It is laid out as soon as it is made, out of sight and out of the
// flow, so that neither its making nor its showing moves anything. Screen readers hear it from the mirror, with the exercise it belongs to
// ("10問中 3問目"), not on its own.

// Its type follows the screen: a twelfth of the screen's height, which a projector shows large,
// and never below what a phone reads at arm's length.
const kLeastFontPx = 20;
const kMostFontPx = 64;
const kScreenShare = 1 / 12;
// The gap between it and the screen, in CSS px.
const kGapPx = 8;

// Makes the progress in the screen's frame; `mirror` reads it with the exercise, in every mode;
// `answersOn()` says whether answer mode is on.
export function makeProgress(mirror, answersOn) {
  const frame = document.getElementById('frame');
  const canvas = document.getElementById('screen');
  const caption = document.getElementById('caption');
  const pad = document.getElementById('pad');
  const besideQuery = window.matchMedia('(orientation: landscape) and (max-height: 560px)');

  const element = document.createElement('div');
  element.id = 'progress';
  element.setAttribute('aria-hidden', 'true');
  frame.append(element);

  // The round's count, whose widest progress ("10／10") the room is chosen for, and the text
  // shown.
  let count = 1;
  let shown = '';
  // The session's state last shown.
  let state = {};

  // The box of `e` in the frame's coordinates.
  function boxIn(e) {
    const f = frame.getBoundingClientRect();
    const r = e.getBoundingClientRect();
    return {left: r.left - f.left, top: r.top - f.top, right: r.right - f.left,
            bottom: r.bottom - f.top};
  }

  // Where it goes at `fontPx`, for the widest text of the round: in the first room around the
  // screen that holds it (at the screen's right, at its top; under it, at its right; over it; in
  // the caption's room; over the buttons beside the screen), or null where none does.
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
    const small = document.body.classList.contains('small-text');
    if (small && !besideQuery.matches) {
      // Under the words, in the room the caption keeps for the menu's six lines: a round's
      // prompts fill about half of it.
      const room = boxIn(caption);
      return {left: room.right - widthPx, top: room.bottom - tallPx};
    }
    // Over the words beside the screen, at the top of their column (a phone held sideways).
    if (small) return {left: boxIn(caption).left, top: screen.top};
    // Beside the screen with the buttons (sideways, or a laptop zoomed as low): over the pad's
    // keys, under the bars above them, where the keys' centring in the pad's room leaves room
    // (the keys of every wait that takes room in the pad, shown or not, so that the place holds
    // for the round).
    if (besideQuery.matches && pad.offsetHeight > 1) {
      const keys = [...pad.querySelectorAll('.row')]
          .filter((row) => getComputedStyle(row).position !== 'absolute')
          .flatMap((row) => [...row.children]).filter((e) => e.offsetHeight > 0);
      const keysTop = Math.min(boxIn(pad).bottom, ...keys.map((e) => boxIn(e).top));
      const bars = [...document.querySelectorAll('#set-bar, #tools, #answers')]
          .filter((e) => e.offsetHeight > 0).map((e) => boxIn(e).bottom);
      const top = keysTop - kGapPx / 2 - tallPx;
      if (top >= Math.max(0, ...bars)) return {left: boxIn(pad).right - kGapPx - widthPx, top};
    }
    return null;
  }

  // Places it: as large as the screen asks where there is room for that, else smaller, down to
  // the least size; where even that finds no room, at the frame's right, at the screen's top.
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

  // Shows the session's state (answers::session_json): the progress from an exercise's statement
  // until the end prompt; nothing at the menu, the count and the end.
  function show(s) {
    state = s;
    const during = s.place !== undefined && s.prompt !== 'end' && s.prompt !== 'menu' &&
        s.prompt !== 'count';
    const seen = during && !answersOn();
    shown = seen ? s.progress : '';
    if (seen && s.count !== count) {
      count = s.count;
      place();
    }
    element.textContent = shown;
    element.classList.toggle('shown', seen);
    mirror.showProgress(during ? `${s.count}問中 ${s.place}問目` : '');
  }
  // Answer mode switched on or off in a round (answers.js has heard the click by now).
  document.addEventListener('click', (event) => {
    if (event.target instanceof Element && event.target.closest('.answers-switch')) show(state);
  });

  return {show};
}
