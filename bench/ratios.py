#!/usr/bin/env python3
"""The headless figures as ratios against their baselines, measured side by side.

    bench/ratios.py [--exercises N] [--runs R]   (default 100000 and 5)

factor-drill-board-record first writes 300 of the drill's boards to a file (not timed). Then,
in turns, whole processes, R runs of each:
- factor-drill-replay --final through N mixed exercises, and through one;
- factor-drill-board-floor through N of the recorded boards, and through one: it reads the file,
  then only clears the picture and the text layer and writes each board's pixel runs and text
  cells (nothing of the project linked);
- the replay tool printing every wait as JSON, through N exercises and through one.
A program's time per exercise is the median of its N-exercise runs less the median of its
one-exercise runs, over N - 1: what each costs to start (the process, the floor's file, the
replay tool's tables and key file) is taken out of both sides alike, and what is left is the
work of an exercise.
"""

import argparse
import os
import statistics
import subprocess
import tempfile
import time


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def key_file(directory, n):
    path = os.path.join(directory, "%d.keys" % n)
    with open(path, "w") as f:
        f.write("4 %d {Enter}\n" % n + "x x\n" * n + "1\n")
    return path


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = os.path.join(here, "..", "build", "release")
    ap = argparse.ArgumentParser()
    ap.add_argument("--exercises", type=int, default=100000)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--replay", default=os.path.join(build, "host", "headless",
                                                     "factor-drill-replay"))
    ap.add_argument("--bench", default=os.path.join(build, "bench"))
    args = ap.parse_args()
    n = args.exercises
    with tempfile.TemporaryDirectory() as tmp:
        boards = os.path.join(tmp, "boards")
        subprocess.run([os.path.join(args.bench, "factor-drill-board-record"), boards],
                       stdout=subprocess.DEVNULL, check=True)
        floor = os.path.join(args.bench, "factor-drill-board-floor")
        keys = {count: key_file(tmp, count) for count in (1, n)}
        commands = {}
        for count in (1, n):
            replay = [args.replay, "--clock", "100", "--keys-file", keys[count]]
            commands[("final", count)] = replay + ["--final"]
            commands[("floor", count)] = [floor, boards, str(count)]
            commands[("json", count)] = replay
        times = {k: [] for k in commands}
        for _ in range(args.runs):
            for k, command in commands.items():
                times[k].append(timed(command))
    med = {k: statistics.median(v) for k, v in times.items()}
    per = {what: (med[(what, n)] - med[(what, 1)]) / (n - 1) for what in ("final", "floor", "json")}
    print("%d exercises less one, medians of %d runs" % (n, args.runs))
    for what, label in (("final", "replay --final"), ("floor", "board floor"),
                        ("json", "replay (JSON)")):
        print("  %-15s %7.2f us/exercise  (%d: %.3f s, 1: %.3f s)"
              % (label, per[what] * 1e6, n, med[(what, n)], med[(what, 1)]))
    print("  per exercise against the floor: %.2fx (target 1.25x)" % (per["final"] / per["floor"]))
    print("  JSON mode against --final:      %.2fx (target 2x)" % (per["json"] / per["final"]))


if __name__ == "__main__":
    main()
