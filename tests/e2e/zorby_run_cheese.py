#!/usr/bin/env python3
"""End-to-end check of a cheese maze played to its end in the game program: Zorby starts from a
quick-start game file straight into the series' cheese maze against a computer player, its time cut
to fifteen seconds and its cheese laid beside the local player, who takes it with a held key. F12
shots follow the run to its end on time, the end banner, the game over's picture of the player's
hero and what follows it; the outcome, the progress saved and the screen after agree.

  zorby_run_cheese.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gadget_screen import mismatches  # noqa: E402
from zorby_run import (TIME_CELL, first, last_maze_completed, listed_levels, matches, maze_set,  # noqa: E402
                       quick_start_tree, run_boxes, run_zorby, shots_then_close, shows_banner)

CHEESE_MAZE = "Level09.maz"
# Its place in the series, counted from 0: a win raises the progress to the maze after it.
CHEESE_LEVEL = 8
SECONDS = 15
# The local player starts in the top left cell; the cell below it (row 1, column 0) gets the cheese.
BELOW_START = (19, 2)
HOLDS = [("DOWN", 1000, 2500)]
SHOTS_UNTIL = 30000
PICTURES = {"WINLOSE2.BMP": True, "WINLOSE1.BMP": False}


def cheese_cell(dist):
    """The source sheet's cell (line, cell; from 1) that holds the maze's cheese."""
    with open(os.path.join(dist, "DATARAW", maze_set(dist, CHEESE_MAZE), CHEESE_MAZE), newline="") as file:
        for line, text in enumerate(file.read().split("\r\n"), start=1):
            cells = text.split(",")
            if "CH" in cells:
                return line, cells.index("CH") + 1
    common.fail("the cheese maze has a cheese")


def check_cheese_run(art, shots, tree):
    ending = first(shots, lambda shot: shows_banner(art, shot))
    common.require("the end banner is drawn", ending is not None)
    common.expect("the maze runs until its time is up", ending >= SECONDS - 1, f"the banner at shot {ending}")
    clock, _ = run_boxes(shots[0])
    run = shots[:ending]
    common.expect("the run: the HUD's clock counts down", all(mismatches(a, b, clock) for a, b in zip(run, run[1:])))
    shown = lambda picture: lambda shot: matches(shot, art, [], (0, 0, 640, 480), picture)
    results = {picture: first(shots, shown(picture), ending) for picture in PICTURES}
    found = [picture for picture, at in results.items() if at is not None]
    common.require("the game over shows the win or the lose picture of the player's hero", len(found) == 1,
                   f"{results}")
    picture = found[0]
    won = PICTURES[picture]
    common.require("the picture gives way", first(shots, lambda shot: not shown(picture)(shot), results[picture]))
    if won:
        common.expect_equal("a won cheese maze raises the progress", last_maze_completed(tree), CHEESE_LEVEL + 1)
        common.expect("the next maze runs after a won one", listed_levels(art, shots[-1]) is None)
    else:
        common.expect_equal("a lost cheese maze leaves the progress", last_maze_completed(tree), 0)
        common.expect("the level list follows a lost maze", listed_levels(art, shots[-1]) is not None)
    return won


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    art = os.path.join(dist, "ART")
    with tempfile.TemporaryDirectory() as folder:
        cells = {TIME_CELL: "0:%02d" % SECONDS, cheese_cell(dist): "", BELOW_START: "CH"}
        tree = quick_start_tree(dist, folder, cells, CHEESE_MAZE)
        shots = run_zorby(dist, tool, folder, tree, shots_then_close(SHOTS_UNTIL, HOLDS), lost_in_loading=1)
        won = check_cheese_run(art, shots, tree)
    common.report("Zorby plays a quick-start cheese maze to its end (%s)" % ("won" if won else "lost"))


if __name__ == "__main__":
    main()
