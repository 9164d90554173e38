#!/usr/bin/env python3
"""End-to-end check of the head-up display in the real window: the maze viewer with its HUD
(hud=1) draws a GDA maze with the SDL backend under Xvfb, and xdotool presses F12 (a shot), the HUD
key H (the display mode steps on) and F12 again in the window, each held until the viewer's log
shows it was taken. The first shot, read back with an independent BMP reader and the HUD font's own
bitmap, shows the time left that the viewer logged; after the key the mode is the next one and the
panel with its time is gone from the second shot. Skipped (exit code 77) when Xvfb cannot start.

  hud_viewer_window.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common
from common import read_bmp
from support import maze_viewing
from support.maze_viewing import fields

MAZE = "Level16.maz"
PRESSES = [("F12", "shot "), ("h", "hud mode="), ("F12", "shot ")]
SHOTS = ("Tssr0000.bmp", "Tssr0001.bmp")


def time_text(state):
    seconds = int(state["seconds"])
    return "%d:%02d" % (seconds // 60, seconds % 60)


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    with common.virtual_display() as display:
        with tempfile.TemporaryDirectory() as folder:
            log = maze_viewing.run_in_window(dist, tool, folder, display, ("maze=" + MAZE, "hud=1"),
                                                   "hud cell=", PRESSES)
            shots_logged = [fields(line) for line in log if line.startswith("shot ")]
            common.require("two shots logged", len(shots_logged) == 2, "\n".join(log))
            modes = [int(state["mode"]) for state in shots_logged]
            common.expect_equal("the HUD key steps the mode on (panel and map, then nothing)", modes, [3, 4])
            shots = [read_bmp(os.path.join(folder, name)) for name in SHOTS]
            for shot in shots:
                common.require("shot size", (shot.width, shot.height) == (640, 480))
            layout = maze_viewing.LAYOUTS["high"]
            glyphs = maze_viewing.Glyphs(os.path.join(dist, "ART", "HUDFONT.BMP"), layout["cell"])
            before, after = (time_text(state) for state in shots_logged)
            common.expect_equal("the panel's time reads", glyphs.read(shots[0], *layout["time"], len(before)), before)
            gone = glyphs.read(shots[1], *layout["time"], len(after))
            common.expect("no time text once the HUD is off (read %r)" % gone, gone != after)
    common.report("head-up display window: the panel's time read back, and the HUD key turns it off")


if __name__ == "__main__":
    main()
