#!/usr/bin/env python3
"""Whole-process figure: factor-drill-replay --final through N exercises of the mixed level.

    bench/exercises.py [--replay PATH] [N ...]      (default N: 1000 10000 100000)

For each N it writes a key script (menu "4", the count, two keys per exercise, "1" at the end
prompt), runs the replay tool once, and prints the wall time, the time per exercise and the peak
resident memory of the process.
"""

import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time


def run_once(replay, n):
    with tempfile.NamedTemporaryFile("w", suffix=".keys", delete=False) as f:
        f.write("4 %d {Enter}\n" % n)
        f.write("x x\n" * n)
        f.write("1\n")
        keys = f.name
    try:
        # Peak memory of this one child: run it from a fresh forked helper so that the
        # children's maximum belongs to this run alone.
        pid = os.fork()
        if pid == 0:
            start = time.perf_counter()
            done = subprocess.run([replay, "--clock", "100", "--final", "--keys-file", keys],
                                  stdout=subprocess.PIPE, check=False)
            elapsed = time.perf_counter() - start
            peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
            ok = done.returncode == 0 and b'"end": "exit"' in done.stdout
            print("%8d exercises  %7.3f s  %6.2f us/exercise  peak %6.1f MB%s" %
                  (n, elapsed, elapsed / n * 1e6, peak_kb / 1024, "" if ok else "  (FAILED)"))
            sys.stdout.flush()
            os._exit(0 if ok else 1)
        _, status = os.waitpid(pid, 0)
        return status == 0
    finally:
        os.unlink(keys)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "build", "release", "host", "headless",
                           "factor-drill-replay")
    ap = argparse.ArgumentParser()
    ap.add_argument("--replay", default=default)
    ap.add_argument("counts", nargs="*", type=int, default=[1000, 10000, 100000])
    args = ap.parse_args()
    ok = all([run_once(args.replay, n) for n in args.counts])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
