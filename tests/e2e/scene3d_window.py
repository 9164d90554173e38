#!/usr/bin/env python3
"""End-to-end check of the 3D screen in the real window: EngineTestApp runs its 3D screen with the
SDL backend under Xvfb in one render mode, and xdotool presses F12, the turn key T and F12 again
in the window. The two shots must pass the same checks as the headless run's (backdrop, depth,
floor texels, the turn), and, the device being deterministic, equal the headless shots of the same
headings byte for byte. Skipped (exit code 77) when Xvfb cannot start.

  scene3d_window.py <dist> <install tool> <render mode>
"""
import os
import sys
import tempfile

import common
from common import read_bmp
from support import scene3d_runs
from support import window

# Each key and the line that shows the program took it in.
PRESSES = [("F12", "shot heading=0"), ("t", "turn heading=8"), ("F12", "shot heading=8")]


def run_in_window(dist, tool, mode, folder, display):
    """Runs the 3D screen in the window and presses the keys; answers the program's log."""
    env = common.window_environment(display, folder)
    window.prepare(folder, dist, tool, env)
    process = window.run(folder, env, ["scene3d"] + scene3d_runs.SWITCHES[mode])
    log = window.LogReader(process.stdout)
    try:
        window.xdotool(env, "windowfocus", "--sync", window.find_window(env, process))
        log.wait_for("scene3d mode=", 30)
        window.press_keys(env, log, PRESSES)
        common.wait_for_shots(folder, sum(1 for line in log.lines if line.startswith("shot ")), process)
    finally:
        common.end(process, "the window's program")
        log.thread.join(timeout=10)
    return log.lines


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    mode = int(sys.argv[3])
    with common.virtual_display() as display:
        with tempfile.TemporaryDirectory() as root:
            quiet = os.path.join(root, "headless")
            os.makedirs(quiet)
            result = scene3d_runs.run(dist, tool, mode, quiet)
            common.require("the headless run", result.returncode == 0,
                           "status %d\n%s\n%s" % (result.returncode, result.stdout, result.stderr))

            shown = os.path.join(root, "window")
            log = run_in_window(dist, tool, mode, shown, display)
            scene3d_runs.check_log(log, mode)
            shots = scene3d_runs.read_shots(shown, mode)
            scene3d_runs.check_shots(shots, mode, os.path.join(dist, "ART"))
            for name, (_, rows) in zip(scene3d_runs.SHOTS, shots):
                headless = read_bmp(os.path.join(quiet, name)).rows
                differing = sum(1 for row_a, row_b in zip(headless, rows) for p, q in zip(row_a, row_b) if p != q)
                common.expect_equal("%s: pixels where the window's shot differs from the headless one" % name,
                                    differing, 0)
    common.report("scene3d window mode %d: the window's shots show the scene and equal the headless ones" % mode)


if __name__ == "__main__":
    main()
