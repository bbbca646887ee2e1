#!/usr/bin/env python3
"""Whole-process figure: factor-drill-replay --final through N exercises of the mixed level.

    bench/exercises.py [--replay PATH] [--repeat R] [N ...]   (default N: 1000 10000 100000)

For each N it writes a key script (menu "4", the count, two keys per exercise, "1" at the end
prompt), runs the replay tool once (or R times), and prints the wall time, the wall and the CPU
time (user and system) per exercise, and the peak resident memory of the process (of R runs: the
median times, the lowest and highest peak). GNU time (Debian package time) measures the process.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# GNU time (Debian package time), which reports the peak resident memory of the one process it
# runs.
TIME = "/usr/bin/time"


def run_once(replay, keys):
    """Runs the replay tool over a key file; returns (ok, wall seconds, peak KB, CPU seconds)."""
    # The peak is measured by GNU time, not from Python: Linux counts the memory of the process
    # image that a child replaces at exec into the child's peak, so a child of this interpreter
    # would show the interpreter's own 11 MB whatever the replay tool used.
    start = time.perf_counter()
    done = subprocess.run([TIME, "-f", "peak_kb=%M %U %S", replay, "--clock", "100", "--final",
                           "--keys-file", keys],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    elapsed = time.perf_counter() - start
    peak_kb, user_s, sys_s = done.stderr.decode().rsplit("peak_kb=", 1)[1].split()
    ok = done.returncode == 0 and b'"end": "exit"' in done.stdout
    return ok, elapsed, int(peak_kb), float(user_s) + float(sys_s)


def run_count(replay, n, repeat):
    with tempfile.NamedTemporaryFile("w", suffix=".keys", delete=False) as f:
        f.write("4 %d {Enter}\n" % n)
        f.write("x x\n" * n)
        f.write("1\n")
        keys = f.name
    try:
        runs = [run_once(replay, keys) for _ in range(repeat)]
    finally:
        os.unlink(keys)
    ok = all(r[0] for r in runs)
    elapsed = statistics.median(r[1] for r in runs)
    cpu = statistics.median(r[3] for r in runs)
    low, high = min(r[2] for r in runs) / 1024, max(r[2] for r in runs) / 1024
    peak = "%7.2f MB" % high if repeat == 1 else "%.2f-%.2f MB" % (low, high)
    print("%8d exercises  %7.3f s  %6.2f us/exercise  CPU %6.2f us/exercise  peak %s%s" %
          (n, elapsed, elapsed / n * 1e6, cpu / n * 1e6, peak, "" if ok else "  (FAILED)"))
    sys.stdout.flush()
    return ok


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "build", "release", "host", "headless",
                           "factor-drill-replay")
    ap = argparse.ArgumentParser()
    ap.add_argument("--replay", default=default)
    ap.add_argument("--repeat", type=int, default=1)
    ap.add_argument("counts", nargs="*", type=int, default=[1000, 10000, 100000])
    args = ap.parse_args()
    if not os.access(TIME, os.X_OK):
        sys.exit("bench/exercises.py needs GNU time: apt-get install time")
    ok = all([run_count(args.replay, n, max(1, args.repeat)) for n in args.counts])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
