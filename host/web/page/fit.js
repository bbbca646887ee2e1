// Sizes the drill's screen to the room the pad and the tools leave it: in whole device pixels per
// screen pixel where that costs little of the size, else by the fraction, drawn sharp. The room
// is measured on #frame, whose size the canvas cannot change (page.css), so nothing the canvas
// does widens the page. Browser zoom never shrinks the screen in device pixels: zoomed in, the
// screen keeps the size it had at 100 % and the page scrolls to the larger buttons.
// Made once the program's first frame is up (main.js): until then page.css alone sizes the box,
// as fit() does but for a whole scale or a zoomed page.

// Sizes the screen now and at every change of its room; the result repaints the sharp copy.
export function makeFit() {
  const kScreenWidthPx = 640;
  const kScreenHeightPx = 500;
  // A whole scale is taken when it keeps at least this share of the fractional one: at 1.9
  // device pixels per screen pixel, 1 keeps only 53 % and is refused; at 2.1, 2 keeps 95 %; a
  // phone's 1.17 (390 px wide at 2 device pixels each) keeps 85 %, too little, and goes
  // fractional.
  const kWholeScaleShare = 0.9;
  // Smaller factors are a window's borders and side panels, not zoom: a page zoomed to 110 % is
  // left to the ordinary fit, which costs it little.
  const kLeastZoom = 1.2;
  // The screen's rows of text are 16 of its pixels tall; below 12 CSS px they are too small to
  // read, and the caption under or beside the screen shows the words (caption.js,
  // body.small-text).
  const kTextRowPx = 16;
  const kLeastTextRowCssPx = 12;
  // The caption's margin above it, or beside it on a phone held sideways, in CSS px (page.css).
  const kCaptionMarginPx = 8;

  const canvas = document.getElementById('screen');
  const frame = document.getElementById('frame');
  const pad = document.getElementById('pad');
  const caption = document.getElementById('caption');
  const besideQuery = window.matchMedia('(orientation: landscape) and (max-height: 560px)');
  // The picture at the next whole scale, which the browser reduces smoothly to the fractional
  // size: nearest neighbour alone would make some strokes a device pixel thicker than others.
  const sharp = document.createElement('canvas');
  sharp.id = 'sharp';
  sharp.setAttribute('aria-hidden', 'true');
  canvas.after(sharp);
  // (Made at its first use, after the program's first frame.)
  let sharpContext = null;
  let fractional = false;
  // Whether the page is zoomed in (body.zoomed), and whether the screen's text is too small to
  // read, so that the caption shows (body.small-text): kept here, shown by the classes.
  let zoomed = false;
  // (main.js may have judged it already, where the width alone decides.)
  let small = document.body.classList.contains('small-text');
  let repaintPending = false;
  // Until the program puts its first frame, the canvas is as black as the page behind the copy:
  // there is nothing to copy (copying it cost a fresh page 5 ms, the 2D canvases' first use).
  let drawn = false;

  function repaintNow() {
    repaintPending = false;
    if (!fractional) return;
    if (sharpContext === null) sharpContext = sharp.getContext('2d', {alpha: false});
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(canvas, 0, 0, sharp.width, sharp.height);
  }

  // The browser's zoom: the window keeps its size in screen pixels (outerWidth) while the page's
  // width in CSS pixels shrinks by the zoom, as in Chromium; a browser that gives outerWidth in
  // zoomed CSS pixels too reads as 1. 1 in a frame, whose outer window is another page's.
  // Zoom also multiplies the device pixels per CSS pixel, so the screen's own ratio (that ratio
  // divided by the zoom) stays one a screen has: 1, 1.25, 1.5 ... A window wider than its page for
  // another reason (a test driver's emulated viewport: outerWidth 1366 around a page 768 wide at a
  // ratio of 1) gives none of those and reads as 1 too.
  function zoom() {
    if (window.self !== window.top || !(window.outerWidth > 0)) return 1;
    const factor = window.outerWidth / document.documentElement.clientWidth;
    if (factor < kLeastZoom) return 1;
    const screenRatio = (window.devicePixelRatio || 1) / factor;
    const quarters = Math.round(screenRatio * 4);
    return quarters >= 4 && Math.abs(screenRatio * 4 - quarters) < 0.1 ? factor : 1;
  }

  // The room for the screen in CSS pixels. Zoomed in by z, the pad and the tools take z times
  // the device pixels they took at 100 %: the screen gets the room it would have there, which
  // is more than the viewport leaves it (the page then scrolls).
  function room(z) {
    const marginPx = 16;
    if (z === 1 || besideQuery.matches) {
      zoomed = false;
      document.body.classList.remove('zoomed');
      frame.style.removeProperty('height');
      return {widthPx: frame.clientWidth, heightPx: frame.clientHeight};
    }
    const viewWidthPx = document.documentElement.clientWidth;
    const viewHeightPx = window.innerHeight;
    // The top bar (the tools and the shared set) ends where the frame's margin begins.
    const otherHeightPx = frame.offsetTop - marginPx / 2 + pad.offsetHeight + marginPx;
    const widthPx = viewWidthPx - marginPx;
    const heightPx = Math.max(viewHeightPx - otherHeightPx / z, viewHeightPx - otherHeightPx);
    zoomed = true;
    document.body.classList.add('zoomed');
    return {widthPx, heightPx};
  }

  function fit() {
    const z = zoom();
    let space = room(z);
    // Whether the text is too small is judged on the room the screen would have without the
    // caption, so that showing the caption cannot take back the reason for it, and as large as
    // the browser's zoom shows it. The caption stands under the screen, or beside it on a phone
    // held sideways, which keeps the height for the screen.
    const beside = besideQuery.matches;
    const captionHeightPx = small && !beside ? caption.offsetHeight + kCaptionMarginPx : 0;
    const captionWidthPx = small && beside ? caption.offsetWidth + kCaptionMarginPx : 0;
    const roomScale = Math.min((space.widthPx + captionWidthPx) / kScreenWidthPx,
                               (space.heightPx + captionHeightPx) / kScreenHeightPx);
    const tooSmall = kTextRowPx * roomScale * z < kLeastTextRowCssPx;
    if (tooSmall !== small) {
      // The caption comes or goes: the screen is sized at once for the room it leaves, before
      // the first paint at the start.
      small = tooSmall;
      document.body.classList.toggle('small-text', small);
      space = room(z);
    }
    let scale = Math.max(0.01, Math.min(space.widthPx / kScreenWidthPx, space.heightPx / kScreenHeightPx));
    const ratio = window.devicePixelRatio || 1;
    const deviceScale = scale * ratio;
    const whole = Math.floor(deviceScale);
    fractional = !(whole >= 1 && whole / deviceScale >= kWholeScaleShare);
    if (!fractional) scale = whole / ratio;
    const widthPx = kScreenWidthPx * scale;
    const heightPx = kScreenHeightPx * scale;
    canvas.style.width = `${widthPx}px`;
    canvas.style.height = `${heightPx}px`;
    if (zoomed) frame.style.height = `${heightPx}px`;
    document.body.classList.toggle('fractional', fractional);
    if (fractional) {
      const factor = Math.max(1, Math.ceil(deviceScale));
      if (sharp.width !== kScreenWidthPx * factor) {
        sharp.width = kScreenWidthPx * factor;
        sharp.height = kScreenHeightPx * factor;
      }
      sharp.style.width = canvas.style.width;
      sharp.style.height = canvas.style.height;
      sharp.style.left = `${canvas.offsetLeft}px`;
      sharp.style.top = `${canvas.offsetTop}px`;
      if (drawn) repaintNow();
    }
  }

  // Any change of the room: a resize, a rotation, browser zoom, the pad's size.
  if (typeof ResizeObserver === 'function') {
    // (At the next frame: sizes changed inside an observer's callback make a loop error.)
    const observer = new ResizeObserver(() => requestAnimationFrame(fit));
    observer.observe(frame);
    observer.observe(pad);
    observer.observe(caption);
  }
  window.addEventListener('resize', fit);
  fit();

  return {
    // The canvas has new pixels: the sharp copy follows at the next animation frame.
    repaint() {
      drawn = true;
      if (!fractional || repaintPending) return;
      repaintPending = true;
      requestAnimationFrame(repaintNow);
    },
  };
}
