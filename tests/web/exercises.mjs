// The exercises of a set, level and count as the replay tool's hint lines name them, and the
// desktop program's sheet file: what the pages for teachers are checked against.
import {execFileSync} from 'node:child_process';
import path from 'node:path';

import {replayTool, repoRoot} from './lib.mjs';

export const desktopProgram = process.env.FACTOR_DRILL_DESKTOP ||
    path.join(repoRoot, 'build/release/host/desktop/factor-drill');

// The replay tool's keys of a plain run: the level, the count and Enter, then Enter for every
// answer and every next exercise.
export function runKeys(level, count) {
  return [String(level), ...String(count), '{Enter}', ...Array(2 * count).fill('{Enter}')];
}

// The sums and products, in order, that the replay tool's hint lines show (text row 13, "たして
// -0.8 、かけて 0.16となる２数がわかったら…") on a plain run with its clock at `set`.
export function replayExercises(set, level, count) {
  let output;
  try {
    output = execFileSync(
        replayTool, ['--clock', String(set), ...runKeys(level, count)],
        {stdio: ['ignore', 'pipe', 'inherit'], encoding: 'utf8', maxBuffer: 64 << 20});
  } catch (error) {
    // The keys run out at the end prompt: status 3.
    if (error.status !== 3) throw error;
    output = error.stdout;
  }
  const found = [];
  for (const line of output.split('\n')) {
    if (!line.startsWith('{"wait"')) continue;
    const row = JSON.parse(line).rows[13].replaceAll(' ', '');
    const hint = row.match(/^たして(.+)、かけて(.+?)となる２数がわかったら/);
    if (hint) found.push({sum: hint[1], product: hint[2]});
  }
  return found;
}

// The page that the desktop program's sheet file holds for a sheet's choices, as its bytes.
export function desktopSheetPage({set, level, count, form = 'expression', perPage = 20}) {
  return execFileSync(desktopProgram, [
    '--sheet', '-', '--level', String(level), '--count', String(count), '--set', String(set),
    '--form', form, '--per-page', String(perPage),
  ], {maxBuffer: 16 << 20});
}

// The page that the desktop program's sheet file holds for a round's missed exercises, `list` as
// the worksheet page's address carries it, as its bytes.
export function desktopMissedPage({level, list, form = 'expression', perPage = 20}) {
  return execFileSync(desktopProgram, [
    '--sheet', '-', '--level', String(level), '--missed', list, '--form', form, '--per-page',
    String(perPage),
  ], {maxBuffer: 16 << 20});
}

// The hint lines' problems in their order, each once: what a sheet of the set holds, as many as
// `count`. The replay tool plays `draws` exercises to find them.
export function sheetProblems(set, level, count, draws = 500) {
  const seen = new Set();
  const out = [];
  for (const e of replayExercises(set, level, draws)) {
    const key = `${e.sum} ${e.product}`;
    if (seen.has(key)) continue;
    seen.add(key);
    out.push(e);
  }
  return out.slice(0, count);
}
