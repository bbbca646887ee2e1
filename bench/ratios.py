#!/usr/bin/env python3
"""The headless figures as ratios against their baselines, measured side by side.

    bench/ratios.py [--exercises N] [--runs R]   (default 100000 and 5)

Alternating whole-process runs, medians of R each:
- per exercise: factor-drill-replay --final through N mixed exercises, against
  factor-drill-board-floor, which only clears the picture and writes the same pixel runs and
  text cells for N exercises;
- the JSON mode: the same script printing every wait, against --final.
"""

import argparse
import os
import statistics
import subprocess
import tempfile
import time


def timed(command, stdout=subprocess.DEVNULL):
    start = time.perf_counter()
    subprocess.run(command, stdout=stdout, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = os.path.join(here, "..", "build", "release")
    ap = argparse.ArgumentParser()
    ap.add_argument("--exercises", type=int, default=100000)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--replay", default=os.path.join(build, "host", "headless",
                                                     "factor-drill-replay"))
    ap.add_argument("--floor", default=os.path.join(build, "bench", "factor-drill-board-floor"))
    args = ap.parse_args()
    n = args.exercises
    with tempfile.NamedTemporaryFile("w", suffix=".keys", delete=False) as f:
        f.write("4 %d {Enter}\n" % n + "x x\n" * n + "1\n")
        keys = f.name
    try:
        replay = [args.replay, "--clock", "100", "--keys-file", keys]
        times = {"final": [], "json": [], "floor": []}
        for _ in range(args.runs):
            times["final"].append(timed(replay + ["--final"]))
            times["floor"].append(timed([args.floor, str(n)]))
            times["json"].append(timed(replay))
    finally:
        os.unlink(keys)
    med = {k: statistics.median(v) for k, v in times.items()}
    print("%d exercises, medians of %d runs" % (n, args.runs))
    print("  replay --final  %7.2f us/exercise" % (med["final"] / n * 1e6))
    print("  board floor     %7.2f us/exercise" % (med["floor"] / n * 1e6))
    print("  replay (JSON)   %7.2f us/exercise" % (med["json"] / n * 1e6))
    print("  per exercise against the floor: %.2fx (target 1.5x)" % (med["final"] / med["floor"]))
    print("  JSON mode against --final:      %.2fx (target 2x)" % (med["json"] / med["final"]))


if __name__ == "__main__":
    main()
