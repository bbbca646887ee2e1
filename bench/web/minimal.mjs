// The minimal canvas page (bench/web/minimal_canvas.cpp), built by bench/web/minimal_page.sh with
// the site's flags into a temporary folder and timed as the drill's page times itself: the
// baseline that bench/web/engines.mjs and bench/web/figures.mjs measure the page beside.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {repoRoot} from '../../tests/web/lib.mjs';

// What the minimal page gets ahead of its program, to be timed as the drill's page times itself:
// the "first-frame" mark at its first putImageData, and a key handler that puts the frame again,
// with each key's time to the end of that putImageData in drillTimings.keyToFrameMs.
const kMinimalTiming = `'use strict';
(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  let last = null;
  let keyMs = null;
  window.drillTimings = {keyToFrameMs: []};
  CanvasRenderingContext2D.prototype.putImageData = function(image, ...rest) {
    put.call(this, image, ...rest);
    if (last === null) performance.mark('first-frame');
    last = {context: this, image};
    if (keyMs !== null) {
      window.drillTimings.keyToFrameMs.push(performance.now() - keyMs);
      keyMs = null;
    }
  };
  window.addEventListener('keydown', (event) => {
    if (last === null) return;
    event.preventDefault();
    keyMs = performance.now();
    last.context.putImageData(last.image, 0, 0);
  });
})();
`;

// The folder of the minimal page, built beside the site in `site` (build/web/site): index.html,
// its program, and the timing script ahead of it.
export function minimalPage(site) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-minimal-'));
  const build = path.resolve(site, '..');
  execFileSync(path.join(repoRoot, 'bench/web/minimal_page.sh'), [dir, build], {stdio: 'ignore'});
  fs.writeFileSync(path.join(dir, 'timing.js'), kMinimalTiming);
  const index = path.join(dir, 'index.html');
  const html = fs.readFileSync(index, 'utf8');
  const tag = '<script src="minimal.js">';
  fs.writeFileSync(index, html.replace(tag, `<script src="timing.js"></script>${tag}`));
  return dir;
}

