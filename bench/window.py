#!/usr/bin/env python3
"""Launch, memory, idle processor and frame-time figures of the game's window, measured in one run
under a virtual X display beside a bare SDL program that the repository builds (minimal_window) and
beside another match-three game from Debian (gweled), each printed as a ratio.

    bench/window.py [--build build/dev] [--seconds 10] [--launches 7]

Needs Xvfb, xdotool and gweled (apt-get install xvfb xdotool gweled). It is a measurement, not a
test: nothing fails on a slow machine. The game runs with SDL's dummy audio device, so sound is
opened and mixed as with a real one, and with its music on, as a player starts it (and off beside).
"""

import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FRAME_BUDGET_MS = 1000.0 / 60.0


def read_cpu_seconds(pid):
    """User plus system time of a process and all its threads, in seconds."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def read_peak_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def read_frames(path):
    """(began_s, update_ms, draw_ms, present_ms, drawn) per frame, and the renderer's name."""
    frames, renderer = [], ""
    try:
        with open(path) as log:
            for line in log:
                if line.startswith("# renderer"):
                    renderer = line.split(None, 2)[2].strip()
                elif not line.startswith("#") and line.strip():
                    began, update, draw, present, drawn = line.split()
                    frames.append((float(began), float(update), float(draw), float(present), drawn == "1"))
    except FileNotFoundError:
        pass
    return frames, renderer


class Display:
    """An Xvfb server on a free display number, for the whole run."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1080x1920x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        return self

    def __exit__(self, *_):
        self.server.terminate()
        self.server.wait()


class Program:
    """A program started on the display; stopped when the block ends."""

    def __init__(self, display, argv, env=None):
        self.env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER="dummy")
        self.env.update(env or {})
        self.argv = argv

    def __enter__(self):
        self.started = time.monotonic()
        self.process = subprocess.Popen(self.argv, env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *_):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    @property
    def pid(self):
        return self.process.pid

    def click(self, display, x, y):
        """A left click at window pixel (x, y), y down; at 540 x 960 that is design point (x, 960 - y)."""
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.pid)],
                               env=dict(os.environ, DISPLAY=display.name), capture_output=True, text=True,
                               timeout=10)
        window = found.stdout.split()[0]
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"],
                       env=dict(os.environ, DISPLAY=display.name), check=True)

    def open_level_one(self, display):
        """From the still menu: Play, the map's first level, the dialog's Play, each through its
        fade; the time of the last click."""
        self.click(display, 270, 510)  # the menu's Play
        time.sleep(2.0)
        self.click(display, 68, 810)  # level 1 on the map
        time.sleep(2.0)
        opened = time.monotonic()
        self.click(display, 270, 690)  # the dialog's Play
        return opened

    def idle_cpu(self, seconds):
        before = read_cpu_seconds(self.pid)
        time.sleep(seconds)
        return read_cpu_seconds(self.pid) - before


def wait_for_first_frame(path, started, timeout=10.0):
    """Seconds from the start of the process to the start of its first frame."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        frames, _ = read_frames(path)
        if frames:
            first = frames[0]
            return first[0] - started + (first[1] + first[2] + first[3]) / 1000.0
        time.sleep(0.005)
    return float("nan")


def ratio(a, b):
    return a / b if b else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/dev", help="the build folder, an optimised build (default build/dev)")
    parser.add_argument("--seconds", type=float, default=10.0, help="idle processor time over this long")
    parser.add_argument("--launches", type=int, default=7, help="launches of each program (median taken)")
    args = parser.parse_args()

    game = os.path.join(args.build, "host", "orchard")
    minimal = os.path.join(args.build, "bench", "minimal_window")
    playtest = os.path.join(args.build, "tools", "playtest", "orchard-playtest")
    gweled = shutil.which("gweled") or "/usr/games/gweled"
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"window.py: {tool} is missing (apt-get install xvfb xdotool gweled)")
    for path in (game, minimal, playtest, gweled):
        if not os.access(path, os.X_OK):
            sys.exit(f"window.py: {path} is missing (build the tree, or apt-get install gweled)")

    work = tempfile.mkdtemp(prefix="orchard-window-bench-")
    save = os.path.join(work, "save.sqlite")
    times = os.path.join(work, "frames.txt")

    def game_argv(*extra):
        return [game, "--save", save, "--frame-times", times, *extra]

    with Display() as display:
        # A returning player: the save exists before anything is measured. (The very first start
        # also creates it, one frame of some 30 ms on the still menu a quarter second in.)
        with Program(display, game_argv("--no-music")) as program:
            time.sleep(1.5)
        first_save = save + ".first"
        shutil.copyfile(save, first_save)
        # Launch to the first presented frame, launches interleaved so load spreads evenly.
        launches = {"game": [], "game, music off": [], "minimal": [], "minimal, software": []}
        renderers = {}
        for _ in range(args.launches):
            for name, argv in (("game", game_argv()), ("game, music off", game_argv("--no-music")),
                               ("minimal", [minimal, "--frame-times", times]),
                               ("minimal, software", [minimal, "--frame-times", times, "--renderer", "software"])):
                if os.path.exists(times):
                    os.remove(times)
                with Program(display, argv) as program:
                    launches[name].append(wait_for_first_frame(times, program.started))
                    renderers[name] = read_frames(times)[1]
        launch = {name: statistics.median(values) for name, values in launches.items()}

        # Peak memory and idle processor time on still screens.
        def settle_and_measure(program, settle):
            time.sleep(settle)
            cpu = program.idle_cpu(args.seconds)
            return read_peak_mib(program.pid), cpu

        still = {}
        with Program(display, [minimal]) as program:
            still["minimal"] = settle_and_measure(program, 1.0)
        with Program(display, [minimal, "--renderer", "software"]) as program:
            still["minimal, software"] = settle_and_measure(program, 1.0)
        # gweled needs an ALSA device: a null one, through a home folder of its own.
        home = os.path.join(work, "home")
        os.makedirs(os.path.join(home, ".config"), exist_ok=True)
        with open(os.path.join(home, ".asoundrc"), "w") as asound:
            asound.write("pcm.!default {\n  type null\n}\n")
        with Program(display, [gweled], env={"HOME": home}) as program:
            still["gweled"] = settle_and_measure(program, 3.0)

        def menu_then_level(*extra):
            """The menu, then level 1 as a new player reaches it: Play, the map's first level, the
            dialog's Play, each through its fade; the level's first lesson then points at a swap,
            its hand the only thing that moves. Each run starts from the same save."""
            shutil.copyfile(first_save, save)
            with Program(display, game_argv(*extra)) as program:
                menu = settle_and_measure(program, 3.0)
                opened = program.open_level_one(display)
                level = settle_and_measure(program, 8.0)
                frames, renderer = read_frames(times)
            return menu, level, frames, renderer, opened

        def level_at_rest(*extra):
            """Level 37 left alone for 15 s with the hint off, then 10 s measured."""
            with Program(display, game_argv("--level", "37", "--no-hint", *extra)) as program:
                return settle_and_measure(program, 15.0)

        still["menu"], still["lesson"], frames, level_renderer, opened = menu_then_level()
        still["menu, music off"], still["lesson, music off"], _, _, _ = menu_then_level("--no-music")
        still["level 37 at rest"] = level_at_rest()
        still["level 37 at rest, music off"] = level_at_rest("--no-music")
        still["menu, opengl"], still["lesson, opengl"], gl_frames, _, _ = menu_then_level("--renderer", "opengl")

    # Frame times: every frame, and those from the click on the map to a second into the level.
    def total(frame):
        return frame[1] + frame[2] + frame[3]

    later = frames[1:]
    busiest = max(later, key=total) if later else (0, 0, 0, 0, False)
    gl_later = gl_frames[1:]
    gl_busiest = max(gl_later, key=total) if gl_later else (0, 0, 0, 0, False)
    over = [f for f in later if total(f) > FRAME_BUDGET_MS]
    opening = [f for f in frames if opened - 0.5 <= f[0] <= opened + 4.0]

    # The playtest tool over every level in one start-up, against a start per level.
    def play(argv):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        started = time.monotonic()
        out = subprocess.run(argv, capture_output=True, text=True).stdout
        wall = time.monotonic() - started
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        game_seconds = sum(float(s) for s in re.findall(r"([0-9.]+) s of game time", out))
        return game_seconds, cpu, wall

    one_start = play([playtest, "--levels", "1-75", "--seeds", "1", "--quiet"])
    jobs = max(1, min(6, os.cpu_count() or 1))
    in_jobs = play([playtest, "--levels", "1-75", "--seeds", "1", "--quiet", "--jobs", str(jobs)])
    separate = [0.0, 0.0, 0.0]
    for level in range(1, 76):
        g, c, w = play([playtest, "--level", str(level), "--seed", "1", "--quiet"])
        separate = [separate[0] + g, separate[1] + c, separate[2] + w]

    shutil.rmtree(work, ignore_errors=True)

    print(f"renderers: game {renderers.get('game', '?')}, minimal {renderers.get('minimal', '?')}")
    print("launch to the first presented frame (median of %d)" % args.launches)
    for name, value in launch.items():
        print(f"  {name:24s} {value * 1000:7.1f} ms")
    for name in ("game", "game, music off"):
        print(f"  {name + ' / minimal':32s} {ratio(launch[name], launch['minimal']):5.2f}x; "
              f"/ minimal, software {ratio(launch[name], launch['minimal, software']):5.2f}x")
    print(f"peak memory and processor time over {args.seconds:.0f} s on a still screen (music on unless said)")
    for name, (peak, cpu) in still.items():
        print(f"  {name:24s} {peak:7.1f} MiB {cpu:7.3f} s")
    gweled_peak, gweled_cpu = still["gweled"]
    for name in ("menu", "menu, music off", "lesson", "lesson, music off", "level 37 at rest",
                 "level 37 at rest, music off", "menu, opengl", "lesson, opengl"):
        peak, cpu = still[name]
        print(f"  {name + ' / gweled':32s} memory {ratio(peak, gweled_peak):5.2f}x  processor "
              f"{ratio(cpu, gweled_cpu):5.2f}x")
    print(f"frame times ({level_renderer} renderer, update + draw + present)")
    totals = sorted(total(f) for f in later) or [0.0]
    p99 = totals[min(len(totals) - 1, int(0.99 * len(totals)))]
    print(f"  busiest frame after the first {total(busiest):6.2f} ms; {len(over)} of {len(later)} "
          f"over {FRAME_BUDGET_MS:.1f} ms; p99 {p99:.2f} ms ({p99 / FRAME_BUDGET_MS:.2f} of the budget)")
    print(f"  with opengl: busiest frame after the first {total(gl_busiest):6.2f} ms; "
          f"{sum(1 for f in gl_later if total(f) > FRAME_BUDGET_MS)} of {len(gl_later)} over budget; "
          f"a drawn frame takes {statistics.median([f[2] + f[3] for f in gl_later if f[4]] or [0]):.2f} ms "
          f"(median) against {statistics.median([f[2] + f[3] for f in later if f[4]] or [0]):.2f} ms")
    if opening:
        worst = max(opening, key=total)
        print(f"  around the level's opening: {len(opening)} frames, the slowest {total(worst):6.2f} ms "
              f"(update {worst[1]:.2f}, draw {worst[2]:.2f}, present {worst[3]:.2f})")
    print("playtest, 75 levels with seed 1 (game time / processor time)")
    for name, (g, c, w) in (("one start-up", one_start), (f"one start-up, --jobs {jobs}", in_jobs),
                            ("a start per level", separate)):
        print(f"  {name:28s} {g:7.0f} s of play in {c:6.2f} s of processor ({ratio(g, c):6.0f}x), "
              f"{w:5.2f} s of wall time ({ratio(g, w):6.0f}x)")


if __name__ == "__main__":
    main()
