// The one object between the page and the program: the C++ host's calls (web_host.cpp, through
// EM_JS) and Emscripten's hooks (module_hooks.js) all come here, as window.Page, and are routed
// to the part of the page that does the work: the screen, the input, the pad, the mirror and the
// caption, the round's progress, the tally, the audio, the shared set, the loading and the
// faults. It keeps what the page knows of the drill (the wait in progress, its prompt, whether
// the drill has ended) for the parts to read; the DOM only shows it. A new part of the page is a
// module of its own, made in main.js and handed to the bridge, which tells it what it needs at
// the calls below.
//
// The parts that the program's start needs are there from the start; the rest of the page
// arrives after the first frame (arrive() loads its script, which hands its parts over by
// restArrived()), and what the program says to it before then is held and told in order when it
// comes. Until then answer mode is as the address or the device left
// it, and the tally has counted nothing.
import {startsOn} from './answers.js';

// Wait kinds as web_host.cpp numbers them, by the names the pad's rows carry.
const kWaitNames = {1: 'key', 2: 'line'};

// The bridge over `parts` (the audio, the boot, the input, the loading view, the screen and the
// shared set), and over the rest of the page, whose script `loadRest()` loads (main.js).
export function makeBridge(parts, loadRest) {
  const {audio, boot, input, loading, screen, sharedSet} = parts;
  // The rest of the page's parts once they are there, and what waits for them until then.
  let rest = null;
  let restAsked = false;
  let held = [];
  // What the drill waits for ("key", "line", or null while it runs or once it has ended), and
  // the prompt of its wait ("menu", "count", "hint", "continue", "end" or "").
  let wait = null;
  let prompt = '';
  // The keys offered at the latest key wait, as offerKeys() gives them.
  let offered = '*';
  let ended = false;
  let firstFramePending = true;

  // Runs `work` with the rest of the page's parts, now or when they come.
  function later(work) {
    if (rest !== null) {
      work(rest);
    } else {
      held.push(work);
    }
  }

  // Brings the rest of the page at the first frame's next turn, once the browser has had the
  // chance to show it: after the next animation frame, or a moment on in a window that has none.
  function arriveAfterFrame() {
    const kNoFrameMs = 50;
    const timer = setTimeout(() => bridge.arrive(), kNoFrameMs);
    requestAnimationFrame(() => setTimeout(() => {
      clearTimeout(timer);
      bridge.arrive();
    }, 0));
  }

  // A turn of the event loop: a message to ourselves runs after pending input and timers,
  // without the 4 ms clamp of nested timeouts.
  const turnChannel = new MessageChannel();
  let turnWaiters = [];
  turnChannel.port1.onmessage = () => {
    const waiters = turnWaiters;
    turnWaiters = [];
    for (const resume of waiters) resume();
  };

  // The page takes no more part in the drill: no keys are queued, and the pad shows no row.
  function stop() {
    ended = true;
    wait = null;
    input.clear();
    later(({pad}) => pad.show(null, ''));
    document.body.classList.add('ended');
  }

  const bridge = {
    parts,

    // For the parts and the page's tests: the wait in progress, "key", "line" or null; null too
    // until the rest of the page is there to take the learner's keys and show the wait's buttons.
    waiting() { return rest !== null ? wait : null; },
    // For the input: the wait the drill is in, whether or not the page shows it yet.
    drillWait() { return wait; },
    // Runs `work` with the rest of the page's parts, now or when they come.
    later,
    // True once the drill has ended, met a fault or could not go on.
    ended() { return ended; },
    // Whether the drill does nothing with Escape at the wait in progress: the count's line input
    // takes characters, Backspace and Enter only (runtime/line_input.cpp), and a key wait that
    // lists its keys takes those alone. Where any key goes on, Escape is one of them.
    ignoresEscape(escapeText) {
      if (wait === 'line') return true;
      if (wait !== 'key' || offered === '*') return false;
      return !offered.split('\n').some((line) => line.split('\t')[0] === escapeText);
    },
    stop,

    // Brings the rest of the page, if it is not there or on its way yet.
    arrive() {
      if (restAsked) return;
      restAsked = true;
      loadRest();
    },
    // The rest of the page's script has come: `makeRest(parts)` makes its parts, which are told
    // what they missed.
    restArrived(makeRest) {
      if (rest !== null) return;
      rest = makeRest(parts);
      Object.assign(parts, rest);
      if (!firstFramePending) rest.fit.repaint();
      const missed = held;
      held = [];
      for (const work of missed) work(rest);
    },
    // The canvas has new pixels: a fractional scale's sharp copy follows (fit.js).
    repainted() {
      if (rest !== null) rest.fit.repaint();
    },

    // Emscripten's hook for the program's WebAssembly: given its imports, the page fetches and
    // compiles it and hands back the instance.
    instantiate(imports, receiveInstance) {
      loading.download(imports).then(
          (result) => {
            boot.running();
            receiveInstance(result.instance, result.module);
          },
          (error) => boot.fail(error.stalled ? 'stall' : 'load', error.detail || String(error)));
      return {};
    },
    // Emscripten's hook for a program that went wrong below the drill (memory ran out).
    abort(what) { bridge.fail(what); },
    // Called by the last line of factor-drill.js: the whole script has run.
    scriptArrived() { boot.scriptArrived(); },

    // At start, from the runtime: a key of its table (the browser's name and its text), and the
    // beep's samples (a Float32Array from -1 to 1) with their rate.
    addKey(browserName, text) { input.addKey(browserName, text); },
    setTone(samples, rateHz) { audio.setTone(samples, rateHz); },

    // Puts rows firstRow to firstRow + rowCount - 1 of the frame at `pointer` in `heap` onto the
    // canvas. The first frame ends the loading view.
    present(heap, pointer, widthPx, heightPx, firstRow, rowCount) {
      screen.present(heap, pointer, widthPx, heightPx, firstRow, rowCount);
      if (firstFramePending) {
        firstFramePending = false;
        performance.mark('first-frame');
        loading.done();
        boot.started();
        arriveAfterFrame();
      }
    },

    // A wait begins: its kind (1 a key, 2 a line), the keys it offers, the screen in words and
    // its prompt, each only when it changed since the last wait.
    showWait(kind) {
      wait = kWaitNames[kind] || null;
      const [shownWait, shownPrompt] = [wait, prompt];
      later(({answers, pad}) => pad.show(shownWait, answers.padPrompt(shownPrompt)));
    },
    offerKeys(offer) {
      offered = offer;
      later(({pad}) => pad.offer(offer));
    },
    readScreen(lines) {
      later(({caption, mirror, pad}) => {
        mirror.show(lines);
        caption.show(lines);
        pad.showTyped(mirror.typed());
      });
    },
    showPrompt(name) {
      prompt = name;
      const shownWait = wait;
      later(({answers, caption, mirror, pad, tally}) => {
        tally.showPrompt(name);
        pad.show(shownWait, answers.padPrompt(name));
        mirror.newPrompt(name);
        caption.newPrompt();
        pad.showTyped(mirror.typed());
      });
    },

    // Answer mode (answers.js): whether it is on, the session's state as it changes (JSON of
    // answers::session_json, which in every mode gives the round's progress to progress.js), a
    // round that ended (answers::round_json), and the self-check tally's counts for a round that
    // no answer marked.
    answersOn() { return rest !== null ? rest.answers.on() : startsOn(); },
    showAnswers(json) {
      later(({answers, progress}) => {
        const state = JSON.parse(json);
        progress.show(state);
        answers.show(state);
      });
    },
    roundEnded(json) { later(({answers}) => answers.roundEnded(JSON.parse(json))); },
    tallyCounts() { return rest !== null ? rest.tally.counts() : {right: 0, wrong: 0}; },

    // The queue of keys and texts, which the program reads at its waits and now and then while
    // it runs: whether one is waiting, and the oldest, {kind, text}, or undefined.
    hasEvent() { return input.has(); },
    takeEvent() { return input.take(); },

    // Resolves after one turn of the browser's event loop.
    nextTurn() {
      return new Promise((resume) => {
        turnWaiters.push(resume);
        turnChannel.port2.postMessage(0);
      });
    },
    // Resolves at the next input event, with a fallback timer first after `fallbackMs`.
    nextEvent(fallbackMs) {
      screen.settled();
      return input.next(fallbackMs);
    },
    // Resumes the program after a wait with `wakeUp`, Asyncify's. The program ends by dropping
    // its stack with Emscripten's 'unwind' (web_host.cpp), which after a wait comes out here:
    // the end, not a fault. Anything else that comes out is an error of the program or of a part
    // of the page that it called: the drill cannot go on, and the page says so.
    resume(wakeUp) {
      try {
        wakeUp();
      } catch (error) {
        if (error !== 'unwind') bridge.fail(error);
      }
    },

    // A round's first exercise has come: its level and count, for the worksheet link (set.js).
    noteRound(level, count) { sharedSet.noteRound(level, count); },

    beep() { audio.beep(); },

    // The clock that seeds the exercises: a class's shared set, or the time of day (set.js).
    clockSeconds() { return sharedSet.clockSeconds(); },

    // The program has ended (exit code 0) or met a fault (1, with its text): the last screen
    // stays, dimmed, with a way to start afresh; a fault first shows its dialog.
    end(exitCode, faultText) {
      stop();
      boot.ended();
      if (exitCode === 0) {
        later(({mirror}) => mirror.ended());
        document.getElementById('again').focus();
        return;
      }
      boot.showFault(faultText, false);
    },

    // The program could not start or cannot go on (memory ran out below the drill, an error of
    // the page's script): say so, with the way to start afresh.
    fail(what) {
      if (ended) return;
      boot.fail(firstFramePending ? 'load' : 'stopped', String(what));
    },
  };
  return bridge;
}
