#!/usr/bin/env python3
"""The frame times of the way into level 1 alone, for one or more copies of the game side by side,
their runs interleaved, under one virtual X display (as bench/window.py measures them):

    bench/opening.py [--rounds 3] PROGRAM [PROGRAM...]

Each run starts from the same save of a returning player, clicks the menu's Play, the map's first
level and the dialog's Play, as bench/window.py does, and prints the slowest frame from half a
second before the last click to 4 s after it, the 99th percentile of the run's frames and its peak
memory, each frame time also as a share of the 16.7 ms budget. A copy of the program outside its
build folder needs ORCHARD_ASSETS naming the baked asset folder. Needs Xvfb and xdotool.
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window  # noqa: E402


def total(frame):
    return frame[1] + frame[2] + frame[3]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=3, help="runs of each program, interleaved")
    parser.add_argument("programs", nargs="+", help="the game's programs (host/orchard of a build)")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="orchard-opening-bench-")
    save = os.path.join(work, "save.sqlite")
    times = os.path.join(work, "frames.txt")
    figures = {program: [] for program in args.programs}
    with window.Display() as display:
        with window.Program(display, [args.programs[0], "--save", save, "--no-music"]):
            time.sleep(1.5)
        first_save = save + ".first"
        shutil.copyfile(save, first_save)
        for _ in range(args.rounds):
            for program in args.programs:
                shutil.copyfile(first_save, save)
                if os.path.exists(times):
                    os.remove(times)
                with window.Program(display, [program, "--save", save, "--frame-times", times]) as run:
                    time.sleep(3.0)
                    opened = run.open_level_one(display)
                    time.sleep(4.0)
                    peak = window.read_peak_mib(run.pid)
                    frames, _ = window.read_frames(times)
                later = sorted(total(f) for f in frames[1:]) or [0.0]
                p99 = later[min(len(later) - 1, int(0.99 * len(later)))]
                opening = [total(f) for f in frames if opened - 0.5 <= f[0] <= opened + 4.0] or [0.0]
                figures[program].append((max(opening), p99, peak))
    shutil.rmtree(work, ignore_errors=True)

    budget = window.FRAME_BUDGET_MS
    for program, runs in figures.items():
        print(program)
        for slowest, p99, peak in runs:
            print(f"  the slowest frame around the opening {slowest:6.2f} ms ({slowest / budget:.2f}); "
                  f"p99 {p99:5.2f} ms ({p99 / budget:.2f}); peak memory {peak:5.1f} MiB")


if __name__ == "__main__":
    main()
