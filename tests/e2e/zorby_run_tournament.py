#!/usr/bin/env python3
"""End-to-end check of a tournament maze in the game program: Zorby starts from a quick-start game
file straight into a maze of the tournament against the computer, its time cut to ten seconds. The
local player stands while the computer player claims tiles, so the computer wins on tile counts:
F12 shots show the end banner, the lose picture of the player's hero, then the score table crediting
the computer's win and the player's loss; the program's debug output names the screens on the way,
from the run through the game over and the score table back to the maze options.

  zorby_run_tournament.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.zorby_runs import (TIME_CELL, TOURNAMENT_KIND, TOURNAMENT_MAZE, check_tournament,  # noqa: E402
                                quick_start_tree, run_traced, shots_then_close)

SHOTS_UNTIL = 24000


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    art = os.path.join(dist, "ART")
    with tempfile.TemporaryDirectory() as folder:
        tree = quick_start_tree(dist, folder, {TIME_CELL: "0:10"}, TOURNAMENT_MAZE, TOURNAMENT_KIND)
        shots, trace = run_traced(dist, tool, folder, tree, shots_then_close(SHOTS_UNTIL))
        check_tournament(art, shots, trace)
    common.report("Zorby plays a quick-start tournament maze through the game over to the score table")


if __name__ == "__main__":
    main()
