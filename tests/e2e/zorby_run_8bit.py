#!/usr/bin/env python3
"""End-to-end check of a maze run in 8-bit colour: Zorby, told so on its command line (/M, the
engine's rasteriser), starts from a quick-start game file straight into the first maze of the
series and loses it on time. The run's F12 shots are 8-bit pictures with the maze drawn in them;
the game over and the level list after it are back in 16-bit colour (24-bit shots), and the
program goes through the run, the game over and the level list to a clean end.

  zorby_run_8bit.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.zorby_runs import (LOST_ON_TIME, first, last_maze_completed, lost_on_time_script,  # noqa: E402
                                quick_start_tree, run_traced)

SCREENS = ["screen MODE_RUN", "screen GAME_OVER", "screen MENU_GDA"]
# A drawn maze has far more colours than a cleared or single-picture screen.
FEW_COLOURS = 16


def bits_per_pixel(path):
    with open(path, "rb") as file:
        return int.from_bytes(file.read(30)[28:30], "little")


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        tree = quick_start_tree(dist, folder, LOST_ON_TIME)
        shots, trace = run_traced(dist, tool, folder, tree, lost_on_time_script(), args=("/M",))
        names = sorted(f for f in os.listdir(folder) if f.startswith("Tssr"))
        depths = [bits_per_pixel(os.path.join(folder, name)) for name in names]
        after = first(depths, lambda bits: bits != 8)
        common.require("the run's shots are 8-bit and later ones are not",
                       after is not None and after >= 3 and all(bits == 24 for bits in depths[after:]), f"{depths}")
        colours = [len({pixel for row in shot for pixel in row}) for shot in shots[:after]]
        common.expect("the maze is drawn in every shot of the run", min(colours) > FEW_COLOURS, f"{colours}")
        screens = [line for line in trace if line.startswith("screen ")]
        at = [screens.index(name) if name in screens else None for name in SCREENS]
        common.expect("the run, the game over and the level list follow each other",
                      None not in at and at == sorted(at), f"{screens}")
        common.expect_equal("a lost maze leaves the player's progress at the start", last_maze_completed(tree), 0)
    common.report("Zorby plays a quick-start maze in 8-bit colour, loses it on time and goes back to 16 bits")


if __name__ == "__main__":
    main()
