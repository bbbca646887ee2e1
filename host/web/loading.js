// The view until the drill's first frame: "読み込み中…" with the download's progress over the
// screen's box; opened from disk, how to serve the page instead; and, over plain http from
// another machine, a quiet note that offline use and installing need https.
// Emscripten puts this file ahead of page.js and its own code, in the same script.

var Loading = (() => {
  'use strict';

  const view = document.getElementById('loading');
  const text = document.getElementById('loading-text');
  const bar = document.getElementById('loading-bar');
  const fromDisk = location.protocol === 'file:';
  let finished = false;

  function kilobytes(bytes) { return `${Math.ceil(bytes / 1024)} KB`; }

  // Shows how much of the program has arrived, out of `totalBytes` when that is known (else 0).
  function progress(loadedBytes, totalBytes) {
    if (finished) return;
    if (totalBytes > 0) {
      const shown = Math.min(loadedBytes, totalBytes);
      bar.max = totalBytes;
      bar.value = shown;
      text.textContent = `読み込み中… ${kilobytes(shown)} / ${kilobytes(totalBytes)}`;
    } else {
      bar.removeAttribute('value');
      text.textContent = `読み込み中… ${kilobytes(loadedBytes)}`;
    }
  }

  // The program's download, passed through a counter on its way to the compiler.
  function counted(response) {
    if (!response.ok || !response.body || typeof TransformStream !== 'function') return response;
    const totalBytes = Number(response.headers.get('Content-Length')) || 0;
    let loadedBytes = 0;
    progress(0, totalBytes);
    const counter = new TransformStream({
      transform(chunk, controller) {
        loadedBytes += chunk.byteLength;
        progress(loadedBytes, totalBytes);
        controller.enqueue(chunk);
      },
    });
    return new Response(response.body.pipeThrough(counter), {
      status: response.status,
      statusText: response.statusText,
      headers: response.headers,
    });
  }

  if (fromDisk) {
    // A page read from disk cannot fetch its program: say how to serve it, and do not try.
    text.textContent = 'このページはウェブサーバーから開いてください。' +
        'ファイルとして開いたままでは練習を始められません。';
    const how = document.createElement('p');
    how.append('たとえば、このフォルダーで ');
    const command = document.createElement('code');
    command.textContent = 'python3 -m http.server 8000';
    how.append(command, ' を実行し、ブラウザーで ');
    const address = document.createElement('code');
    address.textContent = 'http://localhost:8000/';
    how.append(address, ' を開きます。');
    bar.hidden = true;
    view.append(how);
    // The program is never asked for: instantiation that never completes.
    Module.instantiateWasm = () => ({});
  } else if (typeof window.fetch === 'function') {
    const realFetch = window.fetch;
    window.fetch = function(resource, init) {
      const url = typeof resource === 'string' ? resource : (resource && resource.url) || '';
      const answer = realFetch.call(this, resource, init);
      if (finished || !/\.wasm$/.test(url.split(/[?#]/)[0])) return answer;
      return answer.then(counted);
    };
  }

  if (location.protocol === 'http:' && !window.isSecureContext) {
    const note = document.getElementById('note');
    note.textContent = 'オフラインでの利用とインストールには https での公開が必要です。';
    note.hidden = false;
  }

  return {
    fromDisk,
    progress,
    // The first frame is on the screen: the view goes.
    done() {
      if (finished) return;
      finished = true;
      view.hidden = true;
    },
  };
})();
