// The drill's screen on the canvas: the rows of each frame that changed, as the C++ host converted
// them to canvas pixels in the program's memory, and the times from a key to the frame that
// shows its effect, which the page's figures read (window.drillTimings).

// The key-to-frame times kept, newest last.
const kKeptTimes = 256;

// Draws onto the canvas; `repainted()` is told of each change, for the sharp copy of a fractional
// scale (fit.js).
export function makeScreen(repainted) {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false, willReadFrequently: true});
  let image = null;
  // When the oldest key that has not yet shown its effect arrived (performance.now() ms).
  let keyTimeMs = null;
  const keyToFrameMs = [];
  window.drillTimings = {keyToFrameMs};

  return {
    // Puts rows firstRow to firstRow + rowCount - 1 of the frame at `pointer` in `heap` (the
    // program's memory, a Uint8Array) onto the canvas.
    present(heap, pointer, widthPx, heightPx, firstRow, rowCount) {
      const bytes = widthPx * heightPx * 4;
      if (image === null || image.data.buffer !== heap.buffer ||
          image.data.byteOffset !== pointer) {
        image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, bytes), widthPx, heightPx);
      }
      context.putImageData(image, 0, 0, 0, firstRow, widthPx, rowCount);
      repainted();
      if (keyTimeMs !== null) {
        keyToFrameMs.push(performance.now() - keyTimeMs);
        if (keyToFrameMs.length > kKeptTimes) keyToFrameMs.shift();
        keyTimeMs = null;
      }
    },

    // A key is queued: the next frame is its effect.
    keyArrived() {
      if (keyTimeMs === null) keyTimeMs = performance.now();
    },

    // The drill waits again: a key that changed nothing on the screen has had its effect.
    settled() { keyTimeMs = null; },
  };
}
