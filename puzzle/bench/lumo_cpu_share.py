#!/usr/bin/env python3
"""Processor share of the gem puzzle idle in its window, run by hand (not a test): Lumo runs under
Xvfb from a copy of the installation with a saved game, its About box closed, and once it has
settled its processor time (user and system, every thread) over a stretch of wall time (20 s by
default) is printed as a share of one core, next to the goal of 15 %. The board is drawn
continuously the whole time; at rest every frame repeats the last. Two positions: a board of ten
gems, and a board with a gem on all but one cell (each with its blended shadow).

  lumo_cpu_share.py <dist> [seconds]
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import common  # noqa: E402

GOAL_PERCENT = 15
SETTLE_S = 5
CELLS = 81


def cpu_seconds(pid):
    """User and system time of the process, all its threads, in seconds."""
    with open("/proc/%d/stat" % pid) as file:
        fields = file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def board(gems):
    """A saved board with the first `gems` cells filled in a pattern of the seven colours."""
    return [1 + (cell * 3 + cell // 9) % 7 if cell < gems else 0 for cell in range(CELLS)]


def share(dist, display, gems, seconds):
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(os.path.join(dist, "Lumo"), folder)
        shutil.copy(os.path.join(dist, "Lumo.sgp"), folder)
        shutil.copytree(os.path.join(dist, "LUMO"), os.path.join(folder, "LUMO"))
        with open(os.path.join(folder, "Lumo.sav"), "wb") as f:
            f.write(struct.pack("<ii", 10, 0) + struct.pack("<81b", *board(gems)))
        env = dict(os.environ, DISPLAY=display, PLATFORM_REGISTRY=os.path.join(folder, "registry.txt"),
                   PLATFORM_BACKEND="headless", NO_AT_BRIDGE="1")
        process = subprocess.Popen([os.path.join(folder, "Lumo")], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            deadline = time.time() + 30
            about = ""
            while not about and time.time() < deadline:
                time.sleep(0.5)
                about = common.run(["xdotool", "search", "--name", "About"], env=env, capture_output=True,
                                   text=True).stdout.split()
            if about:
                common.run(["xdotool", "windowfocus", "--sync", about[0], "key", "Return"], env=env)
            time.sleep(SETTLE_S)
            start_cpu, start = cpu_seconds(process.pid), time.time()
            time.sleep(seconds)
            used, wall = cpu_seconds(process.pid) - start_cpu, time.time() - start
        finally:
            process.terminate()
            process.wait(timeout=30)
    return 100 * used / wall


def main():
    dist = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    server, display = common.start_xvfb()
    if not server:
        sys.exit("no virtual X server (Xvfb and xdotool are installed by scripts/setup)")
    try:
        for gems, what in ((10, "ten gems"), (CELLS - 1, "a gem on all but one cell")):
            print("Lumo idle in its window, %s: %.1f %% of a core (goal %d %%)"
                  % (what, share(dist, display, gems, seconds), GOAL_PERCENT))
    finally:
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    main()
