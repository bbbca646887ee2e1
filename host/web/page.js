// The page around the drill: the canvas, the keyboard, the on-screen buttons, the beep, and the
// views of the end and of a fault. The C++ host (web_host.cpp) calls into Page; the drill itself
// knows nothing of the page and the page knows only whether a key or a typed line is awaited.
// Emscripten puts this file ahead of its own code, in the same script.

var Page = (() => {
  'use strict';

  const kScreenWidthPx = 640;
  const kScreenHeightPx = 500;
  // Keys past this many unread are dropped; the runtime's own queue holds fewer still.
  const kMaxQueuedEvents = 32;
  // The longest a waiting drill goes without a look at the event queue.
  const kLongestFallbackMs = 10000;
  // Event kinds as web_host.cpp numbers them: a key press, or text as from an input method.
  const kKey = 1;
  const kText = 2;
  // Pasted text longer than this is cut; the line input takes 12 characters anyway.
  const kMaxPastedChars = 24;
  // Key texts of the keys that are not printable characters, as on the desktop.
  const kKeyTexts = {
    Enter: '\r',
    Backspace: '\b',
    Escape: '\x1b',
    ArrowRight: '\x1c',
    ArrowLeft: '\x1d',
    ArrowUp: '\x1e',
    ArrowDown: '\x1f',
  };
  // Keys read by their place on the keyboard (event.code), as the desktop reads them.
  const kKeysByPlace = {
    NumpadDecimal: '.', NumpadAdd: '+', NumpadSubtract: '-', NumpadMultiply: '*',
    NumpadDivide: '/',
  };
  for (let d = 0; d <= 9; ++d) {
    kKeysByPlace[`Digit${d}`] = String(d);
    kKeysByPlace[`Numpad${d}`] = String(d);
  }
  // Waits as web_host.cpp numbers them, by the names the button rows carry.
  const kWaitNames = {1: 'key', 2: 'line'};
  // The buttons of each wait's row: [label, key (a name of kKeyTexts or the character itself),
  // name for assistive technology when the label is a symbol].
  const kPadKeys = {
    // (The key row's buttons are the drill's offer, made by pad.js.)
    line: [
      ...Array.from('1234567890.-', (c) => [c, c]), ['←', 'Backspace', '一字消す'],
      ['決定', 'Enter']
    ],
  };

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false, willReadFrequently: true});
  const pad = document.getElementById('pad');
  const faultDialog = document.getElementById('fault');
  const events = [];
  let wake = null;
  let ended = false;
  let image = null;
  let audio = null;
  let firstFramePending = true;
  // When the oldest key that has not yet shown its effect arrived (performance.now() ms).
  let keyTimeMs = null;
  // The last few key-to-frame times in ms, newest last, for measuring the page.
  const keyToFrameMs = [];
  window.drillTimings = {keyToFrameMs};

  // A turn of the event loop: a message to ourselves runs after pending input and timers,
  // without the 4 ms clamp of nested timeouts.
  const turnChannel = new MessageChannel();
  let turnWaiters = [];
  turnChannel.port1.onmessage = () => {
    const waiters = turnWaiters;
    turnWaiters = [];
    for (const resume of waiters) resume();
  };

  function push(kind, text) {
    if (ended || events.length >= kMaxQueuedEvents) return;
    events.push({kind, text});
    if (keyTimeMs === null) keyTimeMs = performance.now();
    if (wake) wake();
  }

  // The runtime's text for a key press, or null for a key the drill has no use for.
  function keyText(event) {
    // Shortcuts with modifiers, function keys and input-method composition stay the browser's.
    if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return null;
    // Digits and the numeric keypad by the key's place, whatever the layout or Num Lock say.
    const placed = kKeysByPlace[event.code];
    if (placed !== undefined) return placed;
    const named = kKeyTexts[event.key];
    if (named !== undefined) return named;
    const k = event.key;
    if (k.length === 1 && k >= ' ' && k <= '~') return k;
    return null;
  }

  // Audio may start only from a user's gesture: the first key or tap makes and resumes it.
  function unlockAudio() {
    if (audio === null) {
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) return;
      try {
        audio = new AudioContextClass();
      } catch (e) {
        return;
      }
    }
    if (audio.state === 'suspended') audio.resume().catch(() => {});
  }

  // About 100 ms of a soft square wave at low volume, with short ramps so that it does not click.
  function playTone() {
    const startS = audio.currentTime;
    const lengthS = 0.1;
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 880;
    gain.gain.setValueAtTime(0, startS);
    gain.gain.linearRampToValueAtTime(0.04, startS + 0.005);
    gain.gain.setValueAtTime(0.04, startS + lengthS - 0.02);
    gain.gain.linearRampToValueAtTime(0, startS + lengthS);
    tone.connect(gain).connect(audio.destination);
    tone.start(startS);
    tone.stop(startS + lengthS);
  }

  // (No destructuring in loops here: Debian's emcc minifier drops it.)
  function makeButtons() {
    for (const wait of Object.keys(kPadKeys)) {
      const row = pad.querySelector(`.row[data-for="${wait}"]`);
      for (const entry of kPadKeys[wait]) {
        const button = document.createElement('button');
        button.type = 'button';
        // Reached by pointer only: keyboard focus stays with the page, whose keys go to the drill.
        button.tabIndex = -1;
        button.textContent = entry[0];
        button.dataset.key = entry[1];
        if (entry[2]) button.setAttribute('aria-label', entry[2]);
        if (entry[0].length > 1) button.className = 'wide';
        row.append(button);
      }
    }
  }

  function flash(button) {
    button.classList.add('pressed');
    setTimeout(() => button.classList.remove('pressed'), 120);
  }

  function buttonText(button) {
    const name = button.dataset.key;
    return kKeyTexts[name] !== undefined ? kKeyTexts[name] : name;
  }

  window.addEventListener('keydown', (event) => {
    unlockAudio();
    // After the end, keys belong to the page again (the dialog's OK, the button "もう一度"), and
    // so they do in the page's own controls.
    if (ended || (event.target instanceof Element && event.target.closest('[data-own-keys]'))) {
      return;
    }
    const text = keyText(event);
    if (text === null) return;
    event.preventDefault();
    // A held key does not race through the exercises.
    if (event.repeat) return;
    push(kKey, text);
  });
  window.addEventListener('pointerup', unlockAudio);
  canvas.addEventListener('pointerdown', (event) => {
    unlockAudio();
    if (event.button !== 0) return;
    event.preventDefault();
    push(kKey, kKeyTexts.Enter);
  });
  pad.addEventListener('pointerdown', (event) => {
    unlockAudio();
    const button = event.target.closest('button[data-key]');
    if (!button || event.button !== 0) return;
    event.preventDefault();
    flash(button);
    push(kKey, buttonText(button));
  });
  // Assistive technology clicks without a pointer; pointer clicks were taken at pointerdown.
  pad.addEventListener('click', (event) => {
    const button = event.target.closest('button[data-key]');
    if (button && event.detail === 0) push(kKey, buttonText(button));
  });
  // Pasted text reaches the drill as typed text, which only the line input takes.
  document.addEventListener('paste', (event) => {
    if (ended) return;
    const text = event.clipboardData ? event.clipboardData.getData('text') : '';
    event.preventDefault();
    if (text) push(kText, Array.from(text).slice(0, kMaxPastedChars).join(''));
  });
  for (const element of [canvas, pad]) {
    element.addEventListener('contextmenu', (event) => event.preventDefault());
  }
  document.getElementById('again').addEventListener('click', () => location.reload());
  faultDialog.addEventListener('close', () => document.getElementById('again').focus());
  makeButtons();

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    });
  }

  return {
    // Puts rows firstRow to firstRow + rowCount - 1 of the frame at `pointer` onto the canvas.
    present(pointer, widthPx, heightPx, firstRow, rowCount) {
      const bytes = widthPx * heightPx * 4;
      if (image === null || image.data.buffer !== HEAPU8.buffer ||
          image.data.byteOffset !== pointer) {
        image =
            new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, bytes), widthPx, heightPx);
      }
      context.putImageData(image, 0, 0, 0, firstRow, widthPx, rowCount);
      Fit.repaint();
      const nowMs = performance.now();
      if (firstFramePending) {
        firstFramePending = false;
        performance.mark('first-frame');
        Loading.done();
      }
      if (keyTimeMs !== null) {
        keyToFrameMs.push(nowMs - keyTimeMs);
        if (keyToFrameMs.length > 256) keyToFrameMs.shift();
        keyTimeMs = null;
      }
    },

    showWait(kind) { pad.dataset.wait = kWaitNames[kind] || ''; },

    hasEvent() { return events.length > 0; },

    takeEvent(buffer, capacity) {
      const event = events.shift();
      if (event === undefined) return 0;
      stringToUTF8(event.text, buffer, capacity);
      return event.kind;
    },

    nextTurn() {
      return new Promise((resume) => {
        turnWaiters.push(resume);
        turnChannel.port2.postMessage(0);
      });
    },

    // Resolves at the next input event. A fallback timer resumes the drill should an event be
    // waiting whose wake-up went astray: first after `fallbackMs`, then at intervals growing
    // tenfold up to kLongestFallbackMs (0.1, 1, 10, 10 s ...), so that an idle page soon costs no
    // more than a blank one.
    nextEvent(fallbackMs) {
      // A key that changed nothing on the screen has had its effect by now.
      keyTimeMs = null;
      if (events.length > 0) return Promise.resolve();
      return new Promise((resume) => {
        let timer = 0;
        let delayMs = fallbackMs;
        function check() {
          if (events.length > 0) {
            done();
            return;
          }
          delayMs = Math.min(10 * delayMs, kLongestFallbackMs);
          timer = setTimeout(check, delayMs);
        }
        function done() {
          clearTimeout(timer);
          wake = null;
          resume();
        }
        timer = setTimeout(check, delayMs);
        wake = done;
      });
    },

    beep() {
      // Before the first key or tap there is no sound to be had: the beep is skipped. The tone is
      // made once the drill has put its next frame on the canvas, not before.
      if (audio === null || audio.state !== 'running' || Tools.muted()) return;
      queueMicrotask(playTone);
    },

    clockSeconds() {
      const now = new Date();
      return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
          now.getMilliseconds() / 1000;
    },

    // The program has ended (exit code 0) or met a fault (1, with its text): the last screen
    // stays, dimmed, with a way to start afresh; a fault first shows its dialog.
    end(exitCode, faultText) {
      ended = true;
      events.length = 0;
      document.body.classList.add('ended');
      delete pad.dataset.wait;
      if (exitCode === 0) {
        document.getElementById('again').focus();
        return;
      }
      document.getElementById('fault-text').textContent = faultText;
      if (typeof faultDialog.showModal === 'function') {
        faultDialog.showModal();
      } else {
        window.alert(`${document.title}\n\n${faultText}`);
      }
    },

    // The program could not start or went wrong below the drill (the WebAssembly failed to load,
    // memory ran out): say so, as a fault.
    fail(what) {
      if (ended) return;
      this.end(1, `プログラムを続けられません。\n${what}\n`);
    },
  };
})();

Module.onAbort = (what) => Page.fail(what);
