// The exercises of a set, level and count as the replay tool's hint lines name them, and as the
// desktop program's sheet file lists them: what the pages for teachers are checked against.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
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

// The exercises of the desktop program's sheet file: [{sum, product, first, second}].
export function desktopSheet(set, level, count) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-sheet-'));
  try {
    const file = path.join(dir, 'sheet.html');
    execFileSync(desktopProgram, [
      '--sheet', file, '--level', String(level), '--count', String(count), '--set', String(set)
    ]);
    const html = fs.readFileSync(file, 'utf8');
    const questions = [...html.matchAll(/<li>たして (.+?)、かけて (.+?) となる２数/g)];
    const answers = [...html.matchAll(/<li>([^<]+?) と ([^<]+?)<\/li>/g)];
    return questions.map((q, i) => ({
                           sum: q[1],
                           product: q[2],
                           first: answers[i]?.[1],
                           second: answers[i]?.[2],
                         }));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}
