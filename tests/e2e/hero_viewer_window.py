#!/usr/bin/env python3
"""End-to-end check of the hero in the real window: the maze viewer with its hero (hero=1) draws a
maze with the SDL backend under Xvfb, and xdotool presses the hero's keys in the window: left shift
(the hero jumps), the up arrow held (it runs and leaves its cell) and F12 (a shot). Each key is held
until the viewer's log shows that the hero took it. The shot, read back with an independent BMP
reader, shows the hero where the log says it stands. Skipped (exit code 77) when Xvfb cannot start.

  hero_viewer_window.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common
from common import read_bmp
from support import maze_viewing
from support.maze_viewing import fields

MAZE = "Level09.maz"
# Each key and the line that shows the hero took it in.
PRESSES = [("Shift_L", "hero state=Jump"), ("Up", "hero cell="), ("F12", "shot ")]


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    with common.virtual_display() as display:
        with tempfile.TemporaryDirectory() as folder:
            log = maze_viewing.run_in_window(dist, tool, folder, display, ("maze=" + MAZE, "hero=1"),
                                                   "station 0 run", PRESSES)
            states = [fields(line)["state"] for line in log if line.startswith("hero state=")]
            common.expect("the hero jumped", "Jump" in states, str(states))
            common.expect("the hero ran", "Move" in states, str(states))
            cells = [fields(line)["cell"] for line in log if line.startswith(("station ", "hero cell="))]
            common.expect("the hero left its first cell", len(set(cells)) > 1, str(cells))
            shot_lines = [line for line in log if line.startswith("shot ")]
            common.require("the shot was logged", len(shot_lines) == 1, str(log))
            shot = read_bmp(os.path.join(folder, "Tssr0000.bmp"))
            common.require("the shot's size", (shot.width, shot.height) == (640, 480))
            x, y = (int(v) for v in fields(shot_lines[0])["hero"].split(","))
            # The hero's body is drawn around its middle in strong colours, unlike the greyish blue floor
            # and the backdrop's dark sky.
            around = [maze_viewing.colour_at(shot, (x + dx, y + dy)) for dx in range(-4, 5, 2) for dy in range(-6, 7, 2)]
            strong = [c for c in around if c and max(c) - min(c) > 100]
            common.expect("the hero is drawn where the log says (%d,%d)" % (x, y), len(strong) >= 3, str(around))
    common.report("hero viewer window: the hero jumps and runs on key presses in the window")


if __name__ == "__main__":
    main()
