// The program's WebAssembly, fetched and compiled as it arrives, and the view until the drill's
// first frame: "読み込み中…" with the download's progress over the screen's box, which has its
// final size from the first paint (page.css), so nothing moves when the program arrives. The view
// shows only when the first frame has not come by a deadline: a program that starts at once is
// never preceded by it. Opened from disk, it says at once how to serve the page instead; over
// plain http from another machine, a quiet note says that offline use and installing need https.
import {readWhole} from './body.js';

// The program's WebAssembly is refused as stalled when no byte of it arrives for this long.
const kStallMs = 10000;

// The loading view shows when the program's first frame has not come this long after the
// page's script started it: longer than a program that starts at once takes, short enough that a
// slow link or a slow device is seen to be loading.
const kLoadingDelayMs = 400;

// The loading view; the result shows it by the deadline, shows the progress, ends the view and
// downloads.
export function makeLoading() {
  const view = document.getElementById('loading');
  const text = document.getElementById('loading-text');
  const bar = document.getElementById('loading-bar');
  // A page read from disk cannot fetch its program (and its origin is opaque).
  const fromDisk = location.protocol === 'file:';
  let finished = false;
  let deadline = 0;

  // Shows the view, until done().
  function show() {
    clearTimeout(deadline);
    if (finished) return;
    view.hidden = false;
  }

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

  // Shows how much of the program has arrived, out of `totalBytes` when that is known (else 0).
  function progress(loadedBytes, totalBytes) {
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
  }

  // Fetches and compiles the program's WebAssembly with `imports`, watching that its bytes keep
  // coming: a connection that stalls for kStallMs is given up. Resolves to the instance and
  // module; rejects with {stalled, detail} when it cannot.
  async function download(imports) {
    const controller = new AbortController();
    let stalled = false;
    let timer = 0;
    const watch = () => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        stalled = true;
        controller.abort();
      }, kStallMs);
    };
    watch();
    try {
      const response =
          await fetch('factor-drill.wasm', {credentials: 'same-origin', signal: controller.signal});
      if (!response.ok) throw new Error(`factor-drill.wasm: HTTP status ${response.status}`);
      watch();
      // The size on the wire, which is the file's unless the server compressed it.
      const encoded = (response.headers.get('Content-Encoding') || 'identity') !== 'identity';
      const totalBytes = encoded ? 0 : Number(response.headers.get('Content-Length')) || 0;
      let loadedBytes = 0;
      progress(0, totalBytes);
      // Each chunk that arrives keeps the stall watch quiet and shows in the loading view.
      const arrived = (bytes) => {
        watch();
        loadedBytes += bytes;
        progress(loadedBytes, totalBytes);
      };
      if (typeof WebAssembly.instantiateStreaming !== 'function' ||
          typeof TransformStream !== 'function') {
        // WebKit before Safari 15 compiles only whole bytes: read to the end, then compile.
        return await WebAssembly.instantiate(await readWhole(response, arrived), imports);
      }
      const body = response.body.pipeThrough(new TransformStream({
        transform(chunk, stream) {
          arrived(chunk.byteLength);
          stream.enqueue(chunk);
        },
      }));
      // Compiled as it arrives, whatever type the server gave it.
      return await WebAssembly.instantiateStreaming(
          new Response(body, {headers: {'Content-Type': 'application/wasm'}}), imports);
    } catch (error) {
      throw {stalled, detail: stalled ? 'factor-drill.wasm stalled' : String(error)};
    } finally {
      clearTimeout(timer);
    }
  }

  return {
    fromDisk,
    progress,
    download,
    show,

    // The program is on its way: the view shows if its first frame has not come by the deadline.
    wait() {
      if (!finished) deadline = setTimeout(show, kLoadingDelayMs);
    },

    // The first frame is on the screen, or the load failed and the fault dialog says why: the
    // view goes.
    done() {
      if (finished) return;
      finished = true;
      clearTimeout(deadline);
      view.hidden = true;
    },
  };
}
