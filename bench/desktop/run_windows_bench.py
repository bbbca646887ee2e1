#!/usr/bin/env python3
"""Measures the Windows build under Wine and a virtual X display, and prints Markdown tables.

- Sizes: each .exe as built and as packaged (stripped), and each package.
- Start-up: from starting the process under Wine to its first presented frame, beside the
  minimal SDL2 program (minimal_sdl.cpp, built for Windows the same way) in the same run, runs
  of each taking turns, with the peak working set at that frame. The Wine session is started
  first and kept running, as on Windows, where the system is up before a program starts.
- Idle CPU at the menu: the program's CPU time (all its threads) over a span, and Wine's server
  and the X server beside it.

    cmake --build build/windows --target windows_bench_tools
    python3 bench/desktop/run_windows_bench.py build/windows [--runs 15] [--idle-seconds 10]
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

SIZE = '1600x1200'  # the window opens at 2x: 1280 x 1000
HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, '..', '..', '..', 'tools', 'wine-run.sh')

# The Linux bench's display and CPU readings serve here too.
from run_bench import cpu_ns, start_up, start_xvfb  # noqa: E402


def kib(n):
    return f'{n / 1024:.0f} KiB' if n < 1024 * 1024 else f'{n / 1024 / 1024:.2f} MiB'


def sizes(build, work):
    rows = []
    for name in ('host/desktop/factor-drill.exe', 'host/headless/factor-drill-replay.exe'):
        path = os.path.join(build, name)
        stripped = os.path.join(work, os.path.basename(name))
        subprocess.run(['x86_64-w64-mingw32-strip', '-o', stripped, path], check=True)
        rows.append((os.path.basename(name), os.path.getsize(path), os.path.getsize(stripped)))
    packages = os.path.join(work, 'packages')
    for generator in ('ZIP', 'NSIS'):
        subprocess.run(['cpack', '-G', generator, '-B', packages, '--config',
                        os.path.join(build, 'CPackConfig.cmake')], check=True, cwd=work,
                       stdout=subprocess.DEVNULL)
    for path in sorted(glob.glob(os.path.join(packages, 'factor-drill-*'))):
        if os.path.isfile(path):
            rows.append((os.path.basename(path), None, os.path.getsize(path)))
    return rows


def first_frame(command, env, work):
    out = os.path.join(work, 'frame.probe')
    if os.path.exists(out):
        os.unlink(out)
    env = dict(env, FIRST_FRAME_PROBE_OUT='Z:' + out)
    start_ns = time.time_ns()
    subprocess.run([WINE_RUN, *command], env=env, timeout=60, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    try:
        with open(out) as f:
            fields = f.read().split()
    except OSError:
        fields = []
    if len(fields) < 3:
        sys.exit(f'no frame from {command[0]}')
    return (int(fields[0]) - start_ns) / 1e6, int(fields[1]), fields[2]


def wineserver_pid(prefix):
    """The wine server of this prefix alone, not of another Wine session on the machine."""
    for status in glob.glob('/proc/[0-9]*/comm'):
        pid = status.split('/')[2]
        try:
            with open(status) as f:
                if not f.read().strip().startswith('wineserver'):
                    continue
            with open(f'/proc/{pid}/environ', 'rb') as f:
                if b'WINEPREFIX=' + prefix.encode() + b'\0' in f.read():
                    return int(pid)
        except OSError:
            pass
    return None


def idle_at_menu(drill, env, xvfb_pid, prefix, idle_seconds):
    proc = subprocess.Popen([WINE_RUN, drill], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    found = subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--name',
                            '^因数分解の練習$'], env=env, stdout=subprocess.PIPE, timeout=30,
                           text=True)
    wid = found.stdout.split()[0]
    time.sleep(2.0)
    server = wineserver_pid(prefix)
    pids = [proc.pid, server, xvfb_pid]
    before = [cpu_ns(p) if p else 0 for p in pids]
    t0 = time.monotonic_ns()
    time.sleep(idle_seconds)
    t1 = time.monotonic_ns()
    after = [cpu_ns(p) if p else 0 for p in pids]
    subprocess.run(['xdotool', 'windowfocus', '--sync', wid, 'key', 'alt+F4'], env=env,
                   timeout=20, check=False)
    code = proc.wait(timeout=30)
    return [100.0 * (a - b) / (t1 - t0) for a, b in zip(after, before)], code


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('build')
    parser.add_argument('--runs', type=int, default=15)
    parser.add_argument('--idle-seconds', type=float, default=10.0)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    drill = os.path.join(build, 'host/desktop/factor-drill.exe')
    drill_probe = os.path.join(build, 'host/desktop/factor-drill-probe.exe')
    minimal_probe = os.path.join(build, 'host/desktop/minimal-sdl-probe.exe')
    prefix = os.path.join(build, 'wine-prefix-bench')

    work = tempfile.mkdtemp()
    xvfb, display = start_xvfb(SIZE)
    env = {k: v for k, v in os.environ.items() if not k.startswith('SDL_')}
    env.update({'DISPLAY': display, 'WINEPREFIX': prefix, 'SDL_AUDIODRIVER': 'dummy'})
    try:
        print('Sizes (the packaged .exe is stripped):\n')
        print('| file | as built | as packaged |')
        print('|---|---|---|')
        for name, built, packaged in sizes(build, work):
            print(f'| {name} | {kib(built) if built else ""} | {kib(packaged)} |')

        # The prefix made, and its Wine session started and kept, before anything is timed.
        subprocess.run([WINE_RUN, 'wineboot', '-i'], env=env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(['wineserver', '-w'], env=env, check=False)
        subprocess.run(['wineserver', '-p'], env=env, check=True)
        def starting(command):
            return lambda: first_frame(command, env, work)
        kinds = [('factor-drill.exe', starting([drill_probe])),
                 ('minimal SDL2 program (window pixels, as factor-drill)',
                  starting([minimal_probe, '1280', '1000', 'surface'])),
                 ("minimal SDL2 program (SDL's default renderer)",
                  starting([minimal_probe, '1280', '1000', 'renderer']))]
        medians = start_up(kinds, args.runs,
                           f'\nStart-up under Wine to the first presented frame, {args.runs} runs '
                           f'each, taking turns (window 1280 x 1000 on a {SIZE} Xvfb screen)',
                           'peak working set then')
        ours, same, default = (medians[name][0] for name, _ in kinds)
        print(f'\nfactor-drill.exe / minimal program drawing the same way: {ours / same:.2f}x; '
              f'/ minimal program with its default renderer: {ours / default:.2f}x\n')

        shares, code = idle_at_menu(drill, env, xvfb.pid, prefix, args.idle_seconds)
        print(f'Idle CPU at the menu over {args.idle_seconds:g} s under Wine (share of one '
              'core):\n')
        print('| factor-drill.exe | Wine\'s server | X server | exit code after Alt+F4 |')
        print('|---|---|---|---|')
        print(f'| {shares[0]:.3f} % | {shares[1]:.3f} % | {shares[2]:.3f} % | {code} |')
    finally:
        subprocess.run(['wineserver', '-k'], env=env, check=False)
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
