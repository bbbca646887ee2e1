// The page around the drill: the canvas, the keyboard, the on-screen buttons, the beep, the
// program's download and the views of the end and of a fault. The C++ host (web_host.cpp) calls
// into Page, and hands it at start the key table and the beep's samples from the runtime; at each
// wait it tells Pad the keys the drill offers and Mirror the screen in words. The drill itself
// knows nothing of the page. Emscripten puts this file, after pad.js and mirror.js, ahead of its
// own code, in the same script; the static scripts loaded before it size the screen (Fit), show
// the loading view (Loading), keep the sound switch (Tools) and show the faults (Boot).

var Page = (() => {
  'use strict';

  // Keys past this many unread are dropped; the runtime's own queue holds fewer still.
  const kMaxQueuedEvents = 32;
  // How far a finger may drift on the screen and still tap it, in CSS pixels.
  const kTapSlopPx = 10;
  // The longest a waiting drill goes without a look at the event queue.
  const kLongestFallbackMs = 10000;
  // Event kinds as web_host.cpp numbers them: a key press, or text as from an input method.
  const kKey = 1;
  const kText = 2;
  // Pasted text longer than this is cut; the line input takes 12 characters anyway.
  const kMaxPastedChars = 24;
  // The program's WebAssembly is refused as stalled when no byte of it arrives for this long.
  const kStallMs = 10000;
  // Key texts of the keys that are not printable characters, by the browser's key names, as the
  // C++ host hands them over at start (Page.addKey).
  const keyTexts = new Map();
  // Keys read by their place on the keyboard (KeyboardEvent.code), as the desktop reads them: the
  // keypad whatever Num Lock says (with it off, the keypad's 1 is "End"), and at a key wait the
  // main row's digits whatever the layout (AZERTY's unshifted 1 is "&"). A typed line takes the
  // main row's characters as the layout gives them, as the desktop's typed text does.
  const kKeypadKeys = {
    NumpadDecimal: '.', NumpadAdd: '+', NumpadSubtract: '-', NumpadMultiply: '*',
    NumpadDivide: '/',
  };
  const kDigitKeys = {};
  for (let d = 0; d <= 9; ++d) {
    kKeypadKeys[`Numpad${d}`] = String(d);
    kDigitKeys[`Digit${d}`] = String(d);
  }
  // Keys that the page's own controls (data-own-keys) keep: activating and leaving them.
  const kControlKeys = new Set(['Enter', ' ', 'Tab', 'Escape']);
  // Waits as web_host.cpp numbers them, by the names the button rows carry.
  const kWaitNames = {1: 'key', 2: 'line'};

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false, willReadFrequently: true});
  const pad = document.getElementById('pad');
  const faultDialog = document.getElementById('fault');
  const events = [];
  let wake = null;
  let ended = false;
  let image = null;
  let audio = null;
  // Whether a gesture has let the audio context run once: from then on it may be resumed for a
  // beep without one.
  let audioAllowed = false;
  // The context runs only while a tone plays and for a moment after: a running context keeps
  // the browser's audio threads busy (a few per cent of a core) even in silence.
  const kAudioRestMs = 1000;
  let audioRestTimer = 0;
  let tonesPlaying = 0;
  // The beep as the C++ host hands it over (samples from -1 to 1, and their rate), and as a
  // buffer of the audio context once there is one.
  let toneSamples = null;
  let toneRateHz = 0;
  let toneBuffer = null;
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

  // Queues a key or typed text; a named key whose text has not come from the C++ host yet (the
  // program is still loading) is dropped.
  function push(kind, text) {
    if (text === undefined || ended || events.length >= kMaxQueuedEvents) return;
    events.push({kind, text});
    if (keyTimeMs === null) keyTimeMs = performance.now();
    if (wake) wake();
  }

  // The runtime's text for a key press, or null for a key the drill has no use for.
  function keyText(event) {
    // Shortcuts with modifiers, function keys and input-method composition stay the browser's.
    if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return null;
    const keypad = kKeypadKeys[event.code];
    if (keypad !== undefined) return keypad;
    const digit = kDigitKeys[event.code];
    if (digit !== undefined && pad.dataset.wait !== 'line') return digit;
    const named = keyTexts.get(event.key);
    if (named !== undefined) return named;
    const k = event.key;
    if (k.length === 1 && k >= ' ' && k <= '~') return k;
    return null;
  }

  // Audio may start only from a user's gesture: the first key or tap makes and resumes it. A
  // context that stopped later is resumed at the next gesture too: WebKit on an iPad leaves it
  // "interrupted" after a call or another app took the sound, and "suspended" after the page was
  // in the background. Either way it runs only for a moment, then rests until a tone.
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
    if (audio.state === 'closed') return;
    if (audio.state === 'running') {
      audioAllowed = true;
      restAudio();
      return;
    }
    settled(audio.resume()).then(() => {
      audioAllowed = true;
      restAudio();
    }, () => {});
  }

  // A promise for what an audio call gives back: old WebKit's resume and suspend give none.
  function settled(result) {
    return result && result.then ? result : Promise.resolve();
  }

  // Suspends the context once no tone has played for kAudioRestMs.
  function restAudio() {
    clearTimeout(audioRestTimer);
    audioRestTimer = setTimeout(() => {
      if (tonesPlaying === 0 && audio.state === 'running') {
        settled(audio.suspend()).catch(() => {});
      }
    }, kAudioRestMs);
  }

  // The runtime's tone, the same samples that the desktop plays.
  function playTone() {
    if (toneSamples === null || toneSamples.length === 0) return;
    if (toneBuffer === null) {
      toneBuffer = audio.createBuffer(1, toneSamples.length, toneRateHz);
      // (WebKit before Safari 14.1 has no copyToChannel; getChannelData is everywhere.)
      toneBuffer.getChannelData(0).set(toneSamples);
    }
    clearTimeout(audioRestTimer);
    // A resting context holds the tone from its start until it runs again, a few ms on.
    if (audio.state !== 'running') settled(audio.resume()).catch(() => {});
    const source = audio.createBufferSource();
    source.buffer = toneBuffer;
    source.connect(audio.destination);
    ++tonesPlaying;
    source.onended = () => {
      --tonesPlaying;
      restAudio();
    };
    source.start();
  }

  function flash(button) {
    button.classList.add('pressed');
    setTimeout(() => button.classList.remove('pressed'), 120);
  }

  // The key of a pad button: its data-key, a name of keyTexts or the character itself.
  function buttonText(button) {
    const name = button.dataset.key;
    return name.length === 1 ? name : keyTexts.get(name);
  }

  // A tap or click on the page takes the keyboard focus, which in a frame (a learning platform's
  // page around this one) stays with the outer page otherwise: keys typed next reach the drill.
  function takeFocus() {
    if (document.hasFocus()) return;
    window.focus();
  }

  // The bytes of `response`'s body, read to their end; `watch` hears of each chunk that arrives,
  // with its size in bytes.
  async function readWhole(response, watch) {
    if (!response.body || !response.body.getReader) return response.arrayBuffer();
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const chunk = await reader.read();
      if (chunk.done) break;
      watch(chunk.value.length);
      chunks.push(chunk.value);
      length += chunk.value.length;
    }
    const bytes = new Uint8Array(length);
    let offset = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, offset);
      offset += chunk.length;
    }
    return bytes;
  }

  // Fetches and compiles the program's WebAssembly, watching that its bytes keep coming: a
  // connection that stalls for kStallMs is given up. Resolves to the instance and module; every
  // failure goes to the fault dialog, and the promise then resolves to null.
  async function loadProgram(imports) {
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
      Loading.progress(0, totalBytes);
      // Each chunk that arrives keeps the stall watch quiet and shows in the loading view.
      const arrived = (bytes) => {
        watch();
        loadedBytes += bytes;
        Loading.progress(loadedBytes, totalBytes);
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
      Boot.fail(stalled ? 'stall' : 'load', stalled ? 'factor-drill.wasm stalled' : String(error));
      return null;
    } finally {
      clearTimeout(timer);
    }
  }

  window.addEventListener('keydown', (event) => {
    unlockAudio();
    // After the end, keys belong to the page again (the dialog's OK, the button "もう一度"), and
    // so do the keys that work the page's own controls.
    if (ended) return;
    const control = event.target instanceof Element && event.target.closest('[data-own-keys]');
    if (control && kControlKeys.has(event.key)) return;
    const text = keyText(event);
    if (text === null) return;
    event.preventDefault();
    // A held key does not race through the exercises.
    if (event.repeat) return;
    push(kKey, text);
  });
  // WebKit on an iPad lets sound start at the end of a touch or at a click, not at its start.
  for (const type of ['pointerup', 'touchend', 'click']) window.addEventListener(type, unlockAudio);
  // A click on the screen is Enter at once. A touch is Enter when its finger lifts, and only when
  // it stayed a single, still finger: two fingers are a pinch, which zooms the page, and a
  // finger that moves pans it.
  let screenTouch = null;
  canvas.addEventListener('pointerdown', (event) => {
    unlockAudio();
    takeFocus();
    if (event.button !== 0) return;
    if (event.pointerType === 'touch') {
      if (screenTouch === null) {
        screenTouch = {id: event.pointerId, x: event.clientX, y: event.clientY, still: true};
      } else {
        screenTouch.still = false;
      }
      return;
    }
    event.preventDefault();
    push(kKey, keyTexts.get('Enter'));
  });
  canvas.addEventListener('pointermove', (event) => {
    if (screenTouch === null || event.pointerId !== screenTouch.id) return;
    if (Math.hypot(event.clientX - screenTouch.x, event.clientY - screenTouch.y) > kTapSlopPx) {
      screenTouch.still = false;
    }
  });
  canvas.addEventListener('pointerup', (event) => {
    if (screenTouch === null || event.pointerId !== screenTouch.id) return;
    const tapped = screenTouch.still;
    screenTouch = null;
    if (tapped) push(kKey, keyTexts.get('Enter'));
  });
  canvas.addEventListener('pointercancel', () => {
    screenTouch = null;
  });
  pad.addEventListener('pointerdown', (event) => {
    unlockAudio();
    takeFocus();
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
  faultDialog.addEventListener('close', () => document.getElementById('again').focus());

  // Emscripten leaves the WebAssembly's loading to the page: it is given its imports, and waits
  // for the instance.
  Module.instantiateWasm = (imports, receiveInstance) => {
    loadProgram(imports)
        .then((result) => result && receiveInstance(result.instance, result.module))
        .catch((error) => Boot.fail('load', String(error)));
    return {};
  };
  Module.onAbort = (what) => Page.fail(what);

  return {
    // Takes a key of the runtime's table: the browser's name for it and its text.
    addKey(browserName, text) { keyTexts.set(browserName, text); },

    // Takes the beep's samples (a Float32Array from -1 to 1) and their rate.
    setTone(samples, rateHz) {
      toneSamples = samples;
      toneRateHz = rateHz;
      toneBuffer = null;
    },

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
        Boot.started();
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

    // Resumes the program after a wait with `wakeUp`, Asyncify's. The program ends by dropping
    // its stack with Emscripten's 'unwind' (web_host.cpp), which after a wait comes out here:
    // the end, not a fault.
    resume(wakeUp) {
      try {
        wakeUp();
      } catch (error) {
        if (error !== 'unwind') throw error;
      }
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
      if (audio === null || !audioAllowed || Tools.muted()) return;
      queueMicrotask(playTone);
    },

    // The clock that seeds the exercises: a class's shared set, or the time of day (set.js).
    clockSeconds() { return SharedSet.clockSeconds(); },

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
      Boot.showFault(faultText, false);
    },

    // The program could not start or went wrong below the drill (memory ran out): say so, with
    // the way to start afresh.
    fail(what) {
      if (ended) return;
      ended = true;
      events.length = 0;
      Boot.fail(firstFramePending ? 'load' : 'stopped', String(what));
    },
  };
})();
// The build minifies factor-drill.js as the body of one function, where this file's names are
// its own; the page's tests and the console reach Page by this name.
window.Page = Page;
