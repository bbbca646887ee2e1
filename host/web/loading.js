// The view until the drill's first frame: "読み込み中…" with the download's progress over the
// screen's box, which has its final size from the first paint (page.css, fit.js), so nothing
// moves when the program arrives. Opened from disk, it says how to serve the page instead; over
// plain http from another machine, a quiet note says that offline use and installing need https.
// A static script, run before boot.js and the program.

var Loading = (() => {
  'use strict';

  const view = document.getElementById('loading');
  const text = document.getElementById('loading-text');
  const bar = document.getElementById('loading-bar');
  // A page read from disk cannot fetch its program (and its origin is opaque).
  const fromDisk = location.protocol === 'file:';
  let finished = false;

  // 1,234,567 bytes read "1.2 MB", 45,000 "44 KB".
  function size(bytes) {
    if (bytes >= 1024 * 1024) return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
    return `${Math.ceil(bytes / 1024)} KB`;
  }

  if (fromDisk) {
    text.textContent = 'このページはウェブサーバーから開いてください。' +
        'ファイルとして開いたままでは練習を始められません。';
    const how = document.createElement('p');
    const command = document.createElement('code');
    command.textContent = 'python3 -m http.server 8000';
    const address = document.createElement('code');
    address.textContent = 'http://localhost:8000/';
    how.append('たとえば、このフォルダーで ', command, ' を実行し、ブラウザーで ', address,
               ' を開きます。');
    bar.hidden = true;
    view.append(how);
  } else if (location.protocol === 'http:' && !window.isSecureContext) {
    // Service workers and installing need a secure origin; the drill itself runs all the same.
    const note = document.getElementById('note');
    note.textContent = 'オフラインでの利用とインストールには https での公開が必要です。';
    note.hidden = false;
  }

  return {
    fromDisk,

    // Shows how much of the program has arrived, out of `totalBytes` when that is known (else 0).
    progress(loadedBytes, totalBytes) {
      if (finished) return;
      if (totalBytes > 0) {
        const shown = Math.min(loadedBytes, totalBytes);
        bar.max = totalBytes;
        bar.value = shown;
        text.textContent = `読み込み中… ${size(shown)} / ${size(totalBytes)}`;
      } else {
        bar.removeAttribute('value');
        text.textContent = `読み込み中… ${size(loadedBytes)}`;
      }
    },

    // The first frame is on the screen, or the load failed and the fault dialog says why: the
    // view goes.
    done() {
      if (finished) return;
      finished = true;
      view.hidden = true;
    },
  };
})();
