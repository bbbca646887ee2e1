#!/usr/bin/env python3
"""Times a key to the new board's pixels in the window, beside a minimal SDL2 program that
redraws its whole window at each key, under a virtual X display (Xvfb), both at 1280 x 1000.

A preloaded probe (key_probe.cpp) takes the time from each key press that SDL hands the program
to the end of its next presented frame. factor-drill runs level 1 with --set 0 and a count of
40; the keys that show a new board (the continue key after each answer) are timed. The minimal
program (minimal_sdl.cpp, "redraw") fills and presents its whole window at every key. Runs of
the two take turns, so that a busy spell of a shared machine falls on both; the medians of all
keys and their ratio are printed, and the ratio of each pair of runs (the drill's run and the
minimal program's run after it), whose spread shows how steady the machine was.

    cmake --build BUILD --target desktop_bench_tools
    python3 bench/desktop/key_to_pixels.py BUILD [--runs 5] [--boards 30]
"""

import argparse
import os
import statistics
import subprocess
import tempfile
import time

from run_bench import environment, start_xvfb, xdotool

# Between keys: long enough for every frame to be out before the next key arrives.
KEY_GAP_S = 0.08


def run(command, display, probe, keys_after_start, timed):
    """Starts `command` with the probe, types the keys one by one, and returns the timed ones
    (ms): `timed` picks them from the list of every key's time. Both programs put their pixels
    in the window's own memory, shared with the X server, as factor-drill chooses itself."""
    with tempfile.NamedTemporaryFile('r', suffix='.keys') as out:
        env = dict(environment(display, {'SDL_FRAMEBUFFER_ACCELERATION': '0'}), LD_PRELOAD=probe,
                   KEY_PROBE_OUT=out.name)
        proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            found = subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--pid',
                                    str(proc.pid)], env=env, stdout=subprocess.PIPE, timeout=20,
                                   text=True)
            wid = found.stdout.split()[0]
            time.sleep(0.5)
            for key in keys_after_start:
                xdotool(display, 'windowfocus', '--sync', wid, 'key', key)
                time.sleep(KEY_GAP_S)
            time.sleep(0.3)
        finally:
            proc.terminate()
            proc.wait(timeout=20)
        times = [int(line) / 1e6 for line in out.read().split()]
    return timed(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('build')
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--boards', type=int, default=30)
    args = parser.parse_args()
    drill = os.path.join(args.build, 'host/desktop/factor-drill')
    minimal = os.path.join(args.build, 'bench/desktop/minimal-sdl')
    probe = os.path.abspath(os.path.join(args.build, 'bench/desktop/libkey-probe.so'))

    # Level 1, a count of 40, then answer and continue: every key is timed, and the continue
    # keys are the 2nd, 4th, ... after the Enter that shows the first board (keys 0 to 3).
    drill_keys = ['1', '4', '0', 'Return'] + ['x', 'Return'] * args.boards
    def boards(times):
        return times[5::2]
    minimal_keys = ['x'] * args.boards

    xvfb, display = start_xvfb()
    ours, floor, pairs = [], [], []
    try:
        for _ in range(args.runs):
            drill_run = run([drill, '--set', '0', '--mute'], display, probe, drill_keys, boards)
            minimal_run = run([minimal, '1280', '1000', 'redraw'], display, probe, minimal_keys,
                              lambda times: times)
            ours += drill_run
            floor += minimal_run
            pairs.append(statistics.median(drill_run) / statistics.median(minimal_run))
    finally:
        xvfb.terminate()
        xvfb.wait()

    def row(name, samples):
        samples = sorted(samples)
        p95 = samples[int(0.95 * (len(samples) - 1))]
        print(f'| {name} | {len(samples)} | {statistics.median(samples):.3f} ms | '
              f'{p95:.3f} ms |')

    print('| program | keys | median | p95 |')
    print('|---|---:|---:|---:|')
    row('factor-drill: continue key to the new board', ours)
    row('minimal SDL2 program: key to its whole window redrawn', floor)
    print(f'\nfactor-drill / minimal program: '
          f'{statistics.median(ours) / statistics.median(floor):.2f}x; '
          f'run by run {statistics.median(pairs):.2f}x (median of {len(pairs)}), '
          f'{min(pairs):.2f}x to {max(pairs):.2f}x')


if __name__ == '__main__':
    main()
