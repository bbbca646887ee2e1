// The drill's page, as one script (the build bundles these modules with esbuild). It runs in two
// steps, so that the program's first frame waits for nothing that it does not need:
// - at once, what starts the program and shows it: the loading of its WebAssembly, the boot with
//   its fault dialog, the screen, the shared set with its bar (whose room depends on its words),
//   the input and the audio, and the bridge, the one object the program talks to (window.Page);
// - once the first frame is up (or when the program will not start), the rest of the page: the
//   tools, the pad and the tally, the screen's fit, the mirror, the caption, answer mode and the
//   round's progress. Their elements are in index.html
//   from the first paint, which gives them their room, so that nothing moves when their scripts
//   come; until then (body.arriving) page.css keeps the words of the top bar and the pad out of
//   the layout in boxes of their size, and sizes the screen itself, with the caption's room
//   where the screen is surely too narrow to read (fit.js then measures).
// A program that is slow to come has the loading view alone meanwhile: the rest of the page made
// while its WebAssembly arrives could hold up its start. The bridge holds what the program says
// to those parts until they are there. Nothing depends
// on the order of <script> tags: index.html loads this script alone, and it loads the program.
import {makeAnswers} from './answers.js';
import {makeAudio} from './audio.js';
import {makeBoot} from './boot.js';
import {makeBridge} from './bridge.js';
import {makeCaption} from './caption.js';
import {makeFit} from './fit.js';
import {makeInput} from './input.js';
import {makeLoading} from './loading.js';
import {makeMirror} from './mirror.js';
import {makePad} from './pad.js';
import {makeProgress} from './progress.js';
import {makeRecordView} from './record_view.js';
import {makeRecords} from './records.js';
import {makeScreen} from './screen.js';
import {makeSharedSet} from './set.js';
import {makeTally} from './tally.js';
import {makeTools} from './tools.js';
import {makeView} from './view.js';

// Where the screen's text is too small to read whatever the pad and the tools leave it: under
// 480 CSS px of width (3/4 of its 640 pixels) with the frame's margins, or, held sideways, under
// 375 px of height.
const kSurelySmall = '(max-width: 495.98px), (orientation: landscape) and (max-height: 390.98px)';

let bridge = null;
const loading = makeLoading();
const sharedSet = makeSharedSet();
// A screen narrower than its text can be read at (fit.js) has the caption's room from the first
// paint: a media query, which needs no layout.
if (window.matchMedia(kSurelySmall).matches) document.body.classList.add('small-text');
const boot = makeBoot(loading, () => bridge.stop(), () => bridge.arrive());
const screen = makeScreen(() => bridge.repainted());
// The learner's keys and taps are the drill's from the start (a level chosen while the program
// loads is its first key); the page's view hears of them once it is there. No beep sounds before
// the sound switch is known (none can: a beep needs a gesture first).
const audio = makeAudio(() => bridge.parts.tools === undefined || bridge.parts.tools.muted());
const input = makeInput({
  waiting: () => bridge.drillWait(),
  ended: () => bridge.ended(),
  ignoresEscape: (text) => bridge.ignoresEscape(text),
  gesture: () => audio.unlock(),
  arrived: () => screen.keyArrived(),
  keyed: () => bridge.later(({view}) => view.keyed()),
  pointed: (event) => bridge.later(({view}) => view.pointed(event)),
});

// The rest of the page, made in the order in which their elements join it; the result is the
// parts for the bridge.
function makeRest() {
  document.body.classList.remove('arriving');
  const tools = makeTools();
  const view = makeView();
  const pad = makePad();
  const tally = makeTally(pad);
  // Once every part that adds to the page's layout is there, so that the screen's size is its
  // size: a later change waits for an animation frame, which a hidden window may never get.
  const fit = makeFit();
  const mirror = makeMirror();
  const caption = makeCaption();
  const records = makeRecords();
  const answers = makeAnswers({pad, input, records, recordView: makeRecordView(records)});
  const progress = makeProgress(mirror, () => answers.on());
  return {answers, caption, fit, mirror, pad, progress, tally, tools, view};
}

bridge = makeBridge({audio, boot, input, loading, screen, sharedSet}, makeRest);
window.Page = bridge;
boot.start(sharedSet.refused());
