#!/usr/bin/env python3
"""End-to-end check of the maze world in the real window: the maze viewer draws a GDA maze of 16
cells a side with the SDL backend under Xvfb in render mode 0, and xdotool presses F12, the camera
turn key O and F12 again in the window. The game camera turns by 45 degrees (its heading byte goes
from 128 to 96); both shots, read back with an independent BMP reader, show the theme's backdrop
rather than a blank one and the maze's floor at the tile the viewer names, and the turn changes the
picture. Skipped (exit code 77) when Xvfb cannot start.

  maze_viewer_window.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common
from common import read_bmp
from support import maze_viewing
from support.maze_viewing import run_in_window

SHOTS = ("Tssr0000.bmp", "Tssr0001.bmp")


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    with common.virtual_display() as display:
        with tempfile.TemporaryDirectory() as folder:
            log = run_in_window(dist, tool, folder, display)
            shots = [read_bmp(os.path.join(folder, name)) for name in SHOTS]
            for name, shot in zip(SHOTS, shots):
                common.require("%s: size" % name, (shot.width, shot.height) == (640, 480))
                white = sum(1 for y in range(0, 480, 4) for x in range(0, 640, 4)
                            if maze_viewing.colour_at(shot, (x, y)) == (255, 255, 255))
                common.expect("%s: the backdrop is drawn, not left white (%d white samples)" % (name, white),
                              white < 500)
            tile = maze_viewing.probes(log).get("tile0")
            common.require("the viewer names the first tile's place", tile is not None, str(log))
            floor = maze_viewing.colour_at(shots[0], tile)
            common.expect("the first tile shows the bluish unclaimed floor, not %s" % (floor,),
                          floor is not None and floor[2] > floor[0] + 40)
            changed = sum(1 for y in range(0, 480, 4) for x in range(0, 640, 4)
                          if shots[0].rows[y][x] != shots[1].rows[y][x])
            common.expect("the camera turn changes the picture (%d samples changed)" % changed, changed > 1000)
    common.report("maze viewer window: a 16 x 16 maze in the window, the camera turned by a key press")


if __name__ == "__main__":
    main()
