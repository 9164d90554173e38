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
from support.screens import compose, mismatches  # noqa: E402
from support.zorby_runs import (TIME_CELL, first, last_maze_completed, listed_levels, matches, maze_set,  # noqa: E402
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
# The HUD panel's backdrop and the players' markers, one row per player from base line 121 every 37
# pixels; a marker's top lies 11 pixels above the base line, the numbers' top 4.
HUD_BACKDROP = "pq20b000.BMP"
MARKERS = ["pq27b020.bmp", "pq27b070.bmp", "pq27b030.bmp", "pq27b060.bmp", "pq27b080.bmp", "pq27b040.bmp",
           "pq27b010.bmp", "pq27b050.bmp"]
PLAYERS = 2
# The time from x 16 and the cheese seconds in a field of three 12 x 16 cells from x 12.
TIME_TEXT = (16, 21, 16 + 4 * 12, 21 + 16)
CHEESE_FIELD_X = (12, 12 + 3 * 12)


def cheese_cell(dist):
    """The source sheet's cell (line, cell; from 1) that holds the maze's cheese."""
    with open(os.path.join(dist, "DATARAW", maze_set(dist, CHEESE_MAZE), CHEESE_MAZE), newline="") as file:
        for line, text in enumerate(file.read().split("\r\n"), start=1):
            cells = text.split(",")
            if "CH" in cells:
                return line, cells.index("CH") + 1
    common.fail("the cheese maze has a cheese")


def row_marker(art, shot, top):
    """The marker that the shot shows at the row whose marker's top is `top`."""
    for name in MARKERS:
        if matches(shot, art, [(name, 0, top)], (0, top, 8, top + 28)):
            return name
    return None


def grounds_under_text(shot, expected, box):
    """The colours of the pictures under what the shot draws over them in the box: one colour when
    the text stands on plain ground, more when it crosses a picture's lines."""
    return {expected[y][x] for x, y, _, _ in mismatches(shot, expected, box)}


def check_hud_texts(art, shot):
    """The HUD's time and every row's cheese seconds stand on plain ground: no line of the panel or
    of a marker runs through their digits."""
    expected = compose(art, [[(0, 0, 0)] * 640 for _ in range(480)], [(HUD_BACKDROP, 0, 0)])
    common.expect("the HUD's time stands clear of the panel's lines",
                  len(grounds_under_text(shot, expected, TIME_TEXT)) == 1)
    for row in range(PLAYERS):
        base = 121 + 37 * row
        marker = row_marker(art, shot, base - 11)
        common.require(f"row {row} shows a player's marker", marker is not None)
        on_marker = compose(art, expected, [(marker, 0, base - 11)])
        grounds = grounds_under_text(shot, on_marker, (CHEESE_FIELD_X[0], base - 4, CHEESE_FIELD_X[1], base + 12))
        common.expect(f"row {row}: the cheese seconds stand on the marker's plate", len(grounds) == 1,
                      f"{len(grounds)} colours under the digits")


def check_cheese_run(art, shots, tree):
    ending = first(shots, lambda shot: shows_banner(art, shot))
    common.require("the end banner is drawn", ending is not None)
    common.expect("the maze runs until its time is up", ending >= SECONDS - 1, f"the banner at shot {ending}")
    clock, _ = run_boxes(shots[0])
    run = shots[:ending]
    common.expect("the run: the HUD's clock counts down", all(mismatches(a, b, clock) for a, b in zip(run, run[1:])))
    for shot in run[::4]:
        check_hud_texts(art, shot)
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
