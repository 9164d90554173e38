#!/usr/bin/env python3
"""Frame times and processor share of the game program while it plays a maze, run by hand (not a
test). The game starts from a quick-start game file into a 16 x 16 series maze with four players
(the local one idle, three computer players) and a long time limit:

- headless, in render modes 0, 1 (/M) and 2 (/S), at 640 x 480: the game program with its run's
  frames timed (run_frame_timing, built into build/bench) prints milliseconds per frame, wall and
  processor time;
- the same in render mode 0 in the SDL window under Xvfb, where each frame also presents its
  picture in the window;
- in the SDL window under Xvfb: once the run has settled, the program's processor time (user and
  system, every thread) over a stretch of wall time (60 s by default), as a share of one core.

  run_cpu_share.py <dist> <install tool> [seconds]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import common  # noqa: E402
from support.window import find_window, xdotool  # noqa: E402
from support.zorby_runs import GOAL_CELL, TIME_CELL, change_maze, install_copy, quick_start_game_file  # noqa: E402

APP = "Zorby"
MAZE = "Level35.maz"
# The loading, the countdown and the first frames of play are left out.
SETTLE_S = 15
MODES = {0: [], 1: ["/M"], 2: ["/S"]}
# The goals: the median frame's processor time in render mode 0, and the share of a core in the window.
FRAME_GOAL_MS = 2.5
SHARE_GOAL = 0.08


def cpu_seconds(pid):
    """User and system time of the process, all its threads, in seconds."""
    with open("/proc/%d/stat" % pid) as file:
        fields = file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def prepare(dist, tool, folder, env, program):
    """The test's copy of the installation with the maze's goal and time changed, the quick-start
    game file and the program in `folder`."""
    tree = install_copy(dist, folder)
    quick_start_game_file(dist, folder, MAZE)
    change_maze(tree, MAZE, {GOAL_CELL: "TIME", TIME_CELL: "30:00"})
    common.install(tool, tree, env)
    shutil.copy2(program, folder)
    return os.path.join(folder, os.path.basename(program))


def frame_times(dist, tool, mode, display=None):
    """What run_frame_timing prints for the render mode, headless or in the SDL window on `display`."""
    timing = os.path.join(os.path.dirname(dist), "bench", "run_frame_timing")
    with tempfile.TemporaryDirectory() as folder:
        if display is None:
            env = common.headless_environment(folder)
        else:
            env = common.window_environment(display, folder)
        program = prepare(dist, tool, folder, env, timing)
        result = subprocess.run([program] + MODES[mode], env=env, cwd=folder, capture_output=True, text=True,
                                timeout=600)
        lines = [line for line in result.stdout.splitlines() if line.startswith("render mode")]
        return lines[-1] if lines else "no frames timed, status %d: %s" % (result.returncode, result.stderr[-500:])


def window_share(dist, tool, seconds, display):
    """The program's processor seconds per wall second in the SDL window on `display`."""
    with tempfile.TemporaryDirectory() as folder:
        env = common.window_environment(display, folder)
        program = prepare(dist, tool, folder, env, os.path.join(dist, APP))
        process = subprocess.Popen([program], env=env, cwd=folder, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
        try:
            xdotool(env, "windowfocus", "--sync", find_window(env, process))
            time.sleep(SETTLE_S)
            if process.poll() is not None:
                raise SystemExit("Zorby ended early, status %d" % process.returncode)
            cpu, wall = cpu_seconds(process.pid), time.monotonic()
            time.sleep(seconds)
            return (cpu_seconds(process.pid) - cpu) / (time.monotonic() - wall)
        finally:
            # In its window the game takes the request to stop as a close and asks to confirm.
            process.kill()
            process.wait()


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 60
    for mode in MODES:
        print("headless: " + frame_times(dist, tool, mode), flush=True)
    server, display = common.start_xvfb()
    if server is None:
        print("SDL window: Xvfb or xdotool is missing")
        return
    try:
        print("SDL window under Xvfb, presented: " + frame_times(dist, tool, 0, display), flush=True)
        print("goal in render mode 0: a median frame of at most %g ms of processor time" % FRAME_GOAL_MS)
        share = window_share(dist, tool, seconds, display)
        print("SDL window under Xvfb, %g s of play: %.1f%% of one core (goal: at most %g%%)"
              % (seconds, 100 * share, 100 * SHARE_GOAL))
    finally:
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    main()
