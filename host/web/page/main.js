// The drill's page's first script (the build bundles these modules with esbuild into page.js).
// The page runs in two steps, so that the program's first frame waits for nothing that it does
// not need:
// - at once, this script: what starts the program and shows it: the loading of its WebAssembly,
//   the boot with its fault dialog, the screen, the shared set (the clock that the drill reads),
//   the input and the audio, and the bridge, the one object the program talks to (window.Page);
// - once the first frame is up (or when the program will not start), the rest of the page, a
//   second script (page/rest.js, bundled into page-rest.js) that this one loads then: the tools,
//   the pad and the tally, the screen's fit, the mirror, the caption, answer mode, the round's
//   progress and the set bar's words. Their elements are in index.html
//   from the first paint, which gives them their room, so that nothing moves when their scripts
//   come; until then (body.arriving) page.css keeps the words of the top bar and the pad out of
//   the layout in boxes of their size, and sizes the screen itself, with the caption's room
//   where the screen is surely too narrow to read (fit.js then measures).
// A program that is slow to come has the loading view alone meanwhile: the rest of the page made
// while its WebAssembly arrives could hold up its start. The bridge holds what the program says
// to those parts until they are there. Nothing depends
// on the order of <script> tags: index.html loads this script alone, and it loads the program
// and the rest of the page.
import {makeAudio} from './audio.js';
import {makeBoot} from './boot.js';
import {makeBridge} from './bridge.js';
import {makeInput} from './input.js';
import {makeLoading} from './loading.js';
import {makeScreen} from './screen.js';
import {makeSharedSet} from './set.js';
import {kMutedKey, remembered} from './storage.js';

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
// loads is its first key); the page's view hears of them once it is there. So are its beeps:
// until the sound switch is there, they follow what the learner last chose on this device.
const audio = makeAudio(
    () => (bridge.parts.tools ? bridge.parts.tools.muted() : remembered(kMutedKey)));
const input = makeInput({
  waiting: () => bridge.drillWait(),
  ended: () => bridge.ended(),
  ignoresEscape: (text) => bridge.ignoresEscape(text),
  gesture: () => audio.unlock(),
  arrived: () => screen.keyArrived(),
  keyed: () => bridge.later(({view}) => view.keyed()),
  pointed: (event) => bridge.later(({view}) => view.pointed(event)),
});

// Loads the rest of the page's script, which hands its parts to the bridge as it runs. One that
// cannot be loaded leaves the drill without its pad and its tools: the page says so, as of a
// program that cannot go on.
function loadRest() {
  const script = document.createElement('script');
  script.src = 'page-rest.js';
  script.addEventListener('error', () => bridge.fail('page-rest.js could not be loaded'));
  document.body.append(script);
}

bridge = makeBridge({audio, boot, input, loading, screen, sharedSet}, loadRest);
window.Page = bridge;
boot.start(sharedSet.refused());
