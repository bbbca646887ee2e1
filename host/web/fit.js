// Sizes the drill's screen to the room the pad leaves it: in whole device pixels per screen pixel
// where that costs little of the size, else by the fraction, drawn sharp. The room is measured on
// #frame, whose size the canvas cannot change, so nothing the canvas does widens the page.
// Emscripten puts this file ahead of page.js and its own code, in the same script.

var Fit = (() => {
  'use strict';

  const kScreenWidthPx = 640;
  const kScreenHeightPx = 500;
  // A whole scale is taken when it keeps at least this share of the fractional one.
  const kWholeScaleShare = 0.85;

  const canvas = document.getElementById('screen');
  const frame = document.getElementById('frame');
  // The picture at the next whole scale, which the browser reduces smoothly to the fractional
  // size: nearest neighbour alone would make some strokes a device pixel thicker than others.
  const sharp = document.createElement('canvas');
  sharp.id = 'sharp';
  sharp.setAttribute('aria-hidden', 'true');
  canvas.after(sharp);
  const sharpContext = sharp.getContext('2d', {alpha: false});
  let fractional = false;
  let repaintPending = false;

  function repaintNow() {
    repaintPending = false;
    if (!fractional) return;
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(canvas, 0, 0, sharp.width, sharp.height);
  }

  function fit() {
    const roomWidthPx = Math.max(1, frame.clientWidth);
    const roomHeightPx = Math.max(1, frame.clientHeight);
    let scale = Math.min(roomWidthPx / kScreenWidthPx, roomHeightPx / kScreenHeightPx);
    const ratio = window.devicePixelRatio || 1;
    const deviceScale = scale * ratio;
    const whole = Math.floor(deviceScale);
    fractional = !(whole >= 1 && whole / deviceScale >= kWholeScaleShare);
    if (!fractional) scale = whole / ratio;
    const widthPx = kScreenWidthPx * scale;
    const heightPx = kScreenHeightPx * scale;
    canvas.style.width = `${widthPx}px`;
    canvas.style.height = `${heightPx}px`;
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
      repaintNow();
    }
  }

  // Any change of the room: a resize, a rotation, browser zoom, the pad's size.
  if (typeof ResizeObserver === 'function') new ResizeObserver(fit).observe(frame);
  window.addEventListener('resize', fit);
  fit();

  return {
    fit,
    // The canvas has new pixels: the sharp copy follows at the next animation frame.
    repaint() {
      if (!fractional || repaintPending) return;
      repaintPending = true;
      requestAnimationFrame(repaintNow);
    },
  };
})();
