// Starts the page: registers the service worker (worker.js), loads the program (factor-drill.js)
// and, when the program cannot start or cannot go on, shows the fault dialog with a plain message
// and a "もう一度" that first clears this site's caches and service worker, so that the next load
// comes whole from the server. It is part of the page's script, which runs without the program:
// a missing, cut or empty factor-drill.js still gets its message, and so does an error of the
// page's own script or of the program once the drill is running. Opened from disk, it leaves the
// program alone: the loading view (loading.js) says how to serve the page.

import {makeWorker} from './worker.js';

// The fault dialog and the program's loading. `loading` is the loading view; `stop()` ends the
// page's part in the drill (no more keys, no pad) when the program cannot go on; `arrive()` brings
// the rest of the page (main.js) where the drill will not start or cannot go on.
export function makeBoot(loading, stop, arrive) {
  // The program's script gets this long to arrive and run to its end.
  const kScriptTimeoutMs = 20000;
  // Once its WebAssembly is running, the program gets this long to put its first frame; a
  // program that cannot draw it (it takes a few ms) has stopped below the drill.
  const kFirstFrameMs = 10000;
  // "もう一度" waits this long at most for the caches and the service worker to be cleared (a
  // worker stuck installing holds its unregistration back) before it loads the page again.
  const kClearingMs = 2000;
  // The first line of every message of a program that cannot go on.
  const kCannotGoOn = 'プログラムを続けられません。';
  // What the learner reads, by what went wrong.
  const kMessages = {
    load: 'プログラムのファイルを読み込めませんでした。\n' +
        'ネットワークのつながりを確かめて、「もう一度」を押してください。',
    stall: 'プログラムのファイルが時間内に届きませんでした。\n' +
        'ネットワークのつながりを確かめて、「もう一度」を押してください。',
    sandbox: 'このページは、埋め込まれた枠の設定（sandbox）のため、ここでは動きません。\n' +
        'このページを直接開いてください：\n' + location.href,
    stopped: '思わぬ問題で止まりました。「もう一度」を押してください。',
  };

  const faultDialog = document.getElementById('fault');
  const okButton = document.getElementById('fault-ok');
  const retryButton = document.getElementById('fault-retry');
  let scriptComplete = false;
  let failed = false;
  let settled = false;
  let started = false;
  let frameTimer = 0;
  // The drill has ended, by its end or by a fault of its own, which the page has shown.
  let over = false;

  // A frame sandboxed without allow-same-origin has an opaque origin: no service worker, no
  // storage, and the program's own files count as another site's.
  const sandboxed = self.origin === 'null';

  // Shows the fault dialog over the page with `text`; with `retry`, its button is "もう一度",
  // which starts afresh, else OK, which closes it. Where the modal dialog is refused, it shows
  // open in the page all the same.
  function showFault(text, retry) {
    document.getElementById('fault-text').textContent = text;
    okButton.hidden = retry;
    retryButton.hidden = !retry;
    try {
      if (typeof faultDialog.showModal !== 'function') throw new Error('no dialog');
      faultDialog.showModal();
      if (retry) retryButton.focus();
    } catch (e) {
      // A sandbox without allow-modals may refuse the modal dialog; an open one still shows.
      faultDialog.setAttribute('open', '');
    }
  }

  // Says that the program cannot go on, for `kind` of kMessages; `detail` goes to the console.
  function fail(kind, detail) {
    if (failed) return;
    failed = true;
    settled = true;
    if (detail) console.error(`factor-drill: ${detail}`);
    loading.done();
    stop();
    arrive();
    // In a sandbox, loading again would only fail again: the dialog's button is OK.
    const reason = sandboxed && kind !== 'stopped' ? 'sandbox' : kind;
    showFault(`${kCannotGoOn}\n${kMessages[reason]}\n`, reason !== 'sandbox');
  }

  // Forgets this site's cached files and its service worker. Caches are this site's when their
  // names start with its scope (see sw.js); another build at another path of the same origin
  // keeps its own.
  async function clearSite() {
    const registration =
        'serviceWorker' in navigator ? await navigator.serviceWorker.getRegistration() : null;
    const scope = registration ? registration.scope : new URL('./', location.href).href;
    const names = await caches.keys();
    await Promise.all([
      ...names.filter((name) => name.startsWith(`${scope} `)).map((name) => caches.delete(name)),
      registration ? registration.unregister() : null,
    ]);
  }

  // Clears the site, then loads the page again from the server.
  async function startAfresh() {
    try {
      await Promise.race([clearSite(), new Promise((done) => setTimeout(done, kClearingMs))]);
    } catch (e) {
      // Without storage (a sandboxed frame) there is nothing to clear.
    }
    location.reload();
  }

  // Closed by script, not by the form: a sandbox without allow-forms refuses the form's way.
  okButton.addEventListener('click', (event) => {
    event.preventDefault();
    faultDialog.close();
  });
  retryButton.addEventListener('click', () => {
    retryButton.disabled = true;
    startAfresh();
  });
  faultDialog.addEventListener('close', () => document.getElementById('again').focus());
  // Escape closes the dialog; the button of the end view then starts afresh the same way.
  document.getElementById('again').addEventListener('click', () => {
    if (failed) {
      startAfresh();
    } else {
      location.reload();
    }
  });

  // Errors in the program's script before it started (a cut file ends in a syntax error); once it
  // has started, any uncaught error (the page runs no other site's scripts), which leaves the
  // drill or the page in a state no one planned: the learner is told rather than left at a page
  // that no longer answers.
  window.addEventListener('error', (event) => {
    if (settled) {
      if (!started || over) return;
      fail('stopped', `${event.message} (${event.filename}:${event.lineno})`);
      return;
    }
    if (!event.filename || !event.filename.endsWith('/factor-drill.js')) return;
    fail('load', `${event.message} (${event.filename}:${event.lineno})`);
  });
  // A promise of the page's that failed with nothing to catch it, once the drill runs.
  window.addEventListener('unhandledrejection', (event) => {
    if (started && !over) fail('stopped', String(event.reason));
  });

  // Loads the program's script, which fetches its WebAssembly itself.
  function loadProgram() {
    const script = document.createElement('script');
    script.src = 'factor-drill.js';
    const timer =
        setTimeout(() => fail('stall', 'factor-drill.js did not arrive'), kScriptTimeoutMs);
    script.addEventListener('error', () => {
      clearTimeout(timer);
      fail('load', 'factor-drill.js could not be loaded');
    });
    script.addEventListener('load', () => {
      clearTimeout(timer);
      // The script's last statement marks it complete; one cut short ran only part of the way.
      if (!scriptComplete) fail('load', 'factor-drill.js is incomplete');
    });
    document.body.append(script);
  }
  const worker = makeWorker(sandboxed);

  return {
    // Loads the program, unless `refused` (a set number that the address gets wrong keeps the
    // drill from starting; set.js says why) or the page was opened from disk (the WebAssembly
    // cannot be fetched: the loading view says what to do instead).
    start(refused) {
      if (refused) {
        loading.done();
        arrive();
      } else if (loading.fromDisk) {
        loading.show();
        arrive();
      } else {
        loadProgram();
        loading.wait();
      }
    },
    // Called by the last line of factor-drill.js: the whole script has run.
    scriptArrived() { scriptComplete = true; },
    // The drill has put its first frame: from here on, errors are the program's or the page's.
    // The program's WebAssembly has been compiled and runs: its first frame is due.
    running() {
      frameTimer = setTimeout(() => {
        if (!started) fail('stopped', 'the program put no first frame');
      }, kFirstFrameMs);
    },
    started() {
      clearTimeout(frameTimer);
      settled = true;
      started = true;
      worker.firstFrame();
    },
    // The drill has ended and the page shows so: nothing that goes wrong later is its fault.
    ended() { over = true; },
    fail,
    showFault,
  };
}
