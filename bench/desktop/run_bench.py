#!/usr/bin/env python3
"""Measures the desktop program under a virtual X display (Xvfb) and prints Markdown tables.

- Start-up: from starting the process to its first presented frame, beside the minimal SDL2
  program (bench/desktop/minimal_sdl.cpp) in the same run, runs of each kind taking turns; with the peak
  memory at that frame.
- Idle CPU: the program's CPU time (all its threads) over 10 s at the menu, the count input and
  the hint line, and the X server's beside it.
- Peak memory over a whole session: menu, count, two exercises, end.

Each renderer is measured through SDL's own settings in the environment, which take precedence
over the program's defaults (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION).

    cmake --build BUILD --target desktop_bench_tools
    python3 bench/desktop/run_bench.py BUILD [--runs 15] [--idle-seconds 10]
"""

import argparse
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

SIZE = '1600x1200'  # the window opens at 2x: 1280 x 1000, the minimal program's size

# How factor-drill's frames reach the display, chosen through SDL's own setting.
CONFIGS = [
    ('factor-drill: window pixels over X shared memory (its default)', {}),
    ("factor-drill: window pixels through SDL's OpenGL texture",
     {'SDL_FRAMEBUFFER_ACCELERATION': '1'}),
]
# The minimal program drawing each way: (name, mode, settings).
MINIMAL_CONFIGS = [
    ('minimal: window pixels over X shared memory (as factor-drill)', 'surface',
     {'SDL_FRAMEBUFFER_ACCELERATION': '0'}),
    ('minimal: the same with an audio device open (as factor-drill after a beep)',
     'surface-audio', {'SDL_FRAMEBUFFER_ACCELERATION': '0'}),
    ("minimal: SDL's software renderer over X shared memory", 'renderer',
     {'SDL_RENDER_DRIVER': 'software', 'SDL_FRAMEBUFFER_ACCELERATION': '0'}),
    ("minimal: SDL's defaults (OpenGL renderer)", 'renderer', {}),
]


def start_xvfb(size=SIZE):
    """A virtual X display of `size` (WIDTHxHEIGHT); returns the server and its name."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ['Xvfb', '-displayfd', str(write_fd), '-noreset', '-nolisten', 'tcp', '-screen', '0',
         size + 'x24'], pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b''
    while not number.endswith(b'\n'):
        chunk = os.read(read_fd, 16)
        if not chunk:
            sys.exit('Xvfb did not start')
        number += chunk
    os.close(read_fd)
    return xvfb, ':' + number.decode().strip()


def environment(display, extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ('SDL_RENDER_DRIVER', 'SDL_FRAMEBUFFER_ACCELERATION', 'WAYLAND_DISPLAY')}
    env.update({'DISPLAY': display, 'SDL_AUDIODRIVER': 'dummy'})
    env.update(extra)
    return env


def first_frame(command, env, probe):
    with tempfile.NamedTemporaryFile('r', suffix='.probe') as out:
        env = dict(env, LD_PRELOAD=probe, FIRST_FRAME_PROBE_OUT=out.name)
        start_ns = time.monotonic_ns()
        subprocess.run(command, env=env, timeout=30, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        fields = out.read().split()
    if len(fields) < 3:
        sys.exit(f'no frame from {command[0]}')
    return (int(fields[0]) - start_ns) / 1e6, int(fields[1]), fields[2]


def start_up(kinds, runs, title, memory_heading):
    """Times each of `kinds`, (name, start) pairs where start() runs the program once and gives
    (ms to its first frame, peak memory in KiB then, what drew the frame): one warm-up run each,
    then `runs` runs taking turns. Prints the Markdown table under `title`; returns the median
    ms by name."""
    for _, start in kinds:  # one warm-up run each
        start()
    results = {name: [] for name, _ in kinds}
    for _ in range(runs):
        for name, start in kinds:
            results[name].append(start())
    print(f'{title}:\n')
    print(f'| program | frame drawn by | median ms | fastest ms | {memory_heading} |')
    print('|---|---|---|---|---|')
    for name, _ in kinds:
        ms = [r[0] for r in results[name]]
        print(f'| {name} | {results[name][0][2]} | {statistics.median(ms):.1f} | {min(ms):.1f} | '
              f'{statistics.median(r[1] for r in results[name]) / 1024:.1f} MB |')
    return {name: (statistics.median(r[0] for r in runs_), statistics.median(r[1] for r in runs_))
            for name, runs_ in results.items()}


def cpu_ns(pid):
    total = 0
    for path in glob.glob(f'/proc/{pid}/task/*/schedstat'):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def xdotool(display, *args):
    subprocess.run(['xdotool', *args], env=dict(os.environ, DISPLAY=display), check=True,
                   stdout=subprocess.PIPE, timeout=20)


def session(drill, display, extra, xvfb_pid, idle_seconds):
    """Idle CPU at the three waits, then the rest of a session; returns the figures."""
    env = environment(display, extra)
    proc = subprocess.Popen([drill], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    found = subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--pid',
                            str(proc.pid)], env=env, stdout=subprocess.PIPE, timeout=20, text=True)
    wid = found.stdout.split()[0]

    def keys(*names):
        xdotool(display, 'windowfocus', '--sync', wid, 'key', '--delay', '0', *names)

    def idle():
        time.sleep(1.0)
        own0, server0, t0 = cpu_ns(proc.pid), cpu_ns(xvfb_pid), time.monotonic_ns()
        time.sleep(idle_seconds)
        own1, server1, t1 = cpu_ns(proc.pid), cpu_ns(xvfb_pid), time.monotonic_ns()
        return 100.0 * (own1 - own0) / (t1 - t0), 100.0 * (server1 - server0) / (t1 - t0)

    figures = {'menu': idle()}
    keys('1')
    figures['count input'] = idle()
    keys('2', 'Return')
    figures['hint line'] = idle()
    keys('x', 'Return', 'x', 'Return', 'x', 'Return', '1')
    _, status, usage = os.wait4(proc.pid, 0)
    figures['peak_kb'] = usage.ru_maxrss
    figures['exit'] = os.waitstatus_to_exitcode(status)
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('build')
    parser.add_argument('--runs', type=int, default=15)
    parser.add_argument('--idle-seconds', type=float, default=10.0)
    args = parser.parse_args()
    drill = os.path.join(args.build, 'host/desktop/factor-drill')
    minimal = os.path.join(args.build, 'bench/desktop/minimal-sdl')
    probe = os.path.abspath(os.path.join(args.build, 'bench/desktop/libfirst-frame-probe.so'))

    xvfb, display = start_xvfb()
    try:
        def starting(command, extra):
            return lambda: first_frame(command, environment(display, extra), probe)
        kinds = [(name, starting([drill], extra)) for name, extra in CONFIGS]
        kinds += [(name, starting([minimal, '1280', '1000', mode], extra))
                  for name, mode, extra in MINIMAL_CONFIGS]
        medians = start_up(kinds, args.runs,
                           f'Start-up to the first presented frame, {args.runs} runs each, '
                           f'taking turns (window 1280 x 1000 on a {SIZE} Xvfb screen)',
                           'peak memory at that frame')
        ours = medians[CONFIGS[0][0]]
        same = medians[MINIMAL_CONFIGS[0][0]]
        default = medians[MINIMAL_CONFIGS[3][0]]
        print(f'\nStart-up, factor-drill / minimal program drawing the same way: {ours[0] / same[0]:.2f}x '
              f'(target 1.15x); / minimal program with SDL defaults: {ours[0] / default[0]:.2f}x')
        print(f'Peak memory at the first frame, factor-drill / the same minimal program: '
              f'{ours[1] / same[1]:.2f}x (target 1.3x)\n')
        with_audio = medians[MINIMAL_CONFIGS[1][0]]

        print(f'Idle CPU over {args.idle_seconds:g} s (share of one core; the X server beside '
              'it), and the peak memory of a whole session:\n')
        print('| program | menu | count input | hint line | peak memory, whole session |')
        print('|---|---|---|---|---|')
        for name, extra in CONFIGS:
            f = session(drill, display, extra, xvfb.pid, args.idle_seconds)
            cells = [f'{f[w][0]:.3f} % (X: {f[w][1]:.3f} %)'
                     for w in ('menu', 'count input', 'hint line')]
            print(f'| {name} | {" | ".join(cells)} | {f["peak_kb"] / 1024:.1f} MB '
                  f'(exit {f["exit"]}) |')
            if not extra:
                session_ratio = f['peak_kb'] / with_audio[1]
        print(f'\nPeak memory of a whole session (two beeps), factor-drill / the minimal program '
              f'with an audio device open: {session_ratio:.2f}x (target 1.3x)')
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == '__main__':
    main()
