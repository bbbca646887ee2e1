// The drill's page, as one script (the build bundles these modules with esbuild): each part of
// the page is made here, in the order in which their elements join the page, and the program is
// handed the one object it talks to, the bridge (window.Page). Nothing depends on the order of
// <script> tags: index.html loads this script alone, and it loads the program.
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

let bridge = null;
const loading = makeLoading();
const tools = makeTools();
const view = makeView();
const sharedSet = makeSharedSet();
const pad = makePad();
// (Before the input: the tally's listeners hear a press before the pad gives its key.)
const tally = makeTally(pad);
// Once every part that adds to the page's layout is there, so that the screen's first size is
// its size: a later change waits for an animation frame, which a hidden window may never get.
const fit = makeFit();
const boot = makeBoot(loading, () => bridge.stop());
const audio = makeAudio(tools.muted);
const screen = makeScreen(fit);
const input = makeInput({
  waiting: () => bridge.waiting(),
  ended: () => bridge.ended(),
  ignoresEscape: (text) => bridge.ignoresEscape(text),
  gesture: () => audio.unlock(),
  arrived: () => screen.keyArrived(),
  keyed: () => view.keyed(),
  pointed: (event) => view.pointed(event),
});
const mirror = makeMirror();
const caption = makeCaption();
const records = makeRecords();
const answers = makeAnswers({pad, input, records, recordView: makeRecordView(records)});
const progress = makeProgress(mirror, () => answers.on());
bridge = makeBridge({
  answers, audio, boot, caption, fit, input, loading, mirror, pad, progress, screen, sharedSet,
  tally, tools, view,
});
window.Page = bridge;
boot.start(sharedSet.refused());
