// The rest of the drill's page, bundled by the build into page-rest.js, a script of its own that
// the page's first script (main.js) loads once the program's first frame is up, so that neither
// its compiling nor its running comes before that frame: the tools, the pad and the tally, the
// screen's fit, the mirror, the caption, answer mode and the round's progress, and the set shown
// in its bar. It hands them to
// the bridge (window.Page), which tells them what the program said before they came.
import {makeAnswers} from './answers.js';
import {makeCaption} from './caption.js';
import {makeFit} from './fit.js';
import {makeMirror} from './mirror.js';
import {makePad} from './pad.js';
import {makeProgress} from './progress.js';
import {makeRecordView} from './record_view.js';
import {makeRecords} from './records.js';
import {makeTally} from './tally.js';
import {makeTools} from './tools.js';
import {makeView} from './view.js';

// The rest of the page, made in the order in which their elements join it, beside the parts made
// at once (`input` among them); the result is the parts for the bridge.
function makeRest({input, sharedSet}) {
  document.body.classList.remove('arriving');
  sharedSet.showBar();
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

window.Page.restArrived(makeRest);
