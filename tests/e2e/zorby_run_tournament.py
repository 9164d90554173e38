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
from common import read_bmp  # noqa: E402
from gadget_screen import draw_text, mismatches  # noqa: E402
from zorby_run import (TIME_CELL, TOURNAMENT_KIND, first, matches, quick_start_tree, run_traced,  # noqa: E402
                       shots_then_close, shows_banner)

TOURNAMENT_MAZE = "Single01.maz"
SHOTS_UNTIL = 24000
# The maze's hero for the local player is Zorby.
LOSE_PICTURE = "WINLOSE3.BMP"
# The score table: its backdrop, the list font (cells of 7 x 9) and the columns of its rows.
SCORE_BACKDROP = "score.BMP"
LIST_FONT = "LISTFONT.BMP"
LIST_CELL = (7, 9)
FIRST_ROW_Y = 160
ROW_HEIGHT = 16
COLUMNS = (166, 348, 450)
# One maze played: the computer won it, the player lost it.
SCORES = [("Player", 0, 1), ("Computer", 1, 0)]
SCREENS = ["screen MODE_RUN", "screen GAME_OVER", "screen MODE_SCORE", "screen MENU_MAZE_OPTIONS"]


def score_table(art):
    expected = [list(row) for row in read_bmp(os.path.join(art, SCORE_BACKDROP)).rows]
    font = read_bmp(os.path.join(art, LIST_FONT)).rows
    for row, fields in enumerate(SCORES):
        for x, text in zip(COLUMNS, fields):
            draw_text(expected, font, LIST_CELL, str(text), x, FIRST_ROW_Y + ROW_HEIGHT * row)
    return expected


def check_tournament(art, shots, trace):
    ending = first(shots, lambda shot: shows_banner(art, shot))
    common.require("the end banner is drawn once the time runs out", ending is not None and ending >= 2)
    lose = first(shots, lambda shot: matches(shot, art, [], (0, 0, 640, 480), LOSE_PICTURE), ending)
    common.require("the game over shows the lose picture of the player's hero", lose is not None)
    table = score_table(art)
    score = first(shots, lambda shot: not mismatches(shot, table, (0, 0, 640, 480)), lose)
    common.require("the score table credits the computer's win and the player's loss", score is not None)
    common.expect("the score table gives way", first(shots, lambda shot: shot != shots[score], score) is not None)
    screens = [line for line in trace if line.startswith("screen ")]
    at = [screens.index(name) if name in screens else None for name in SCREENS]
    common.expect("the screens follow each other: the run, the game over, the score table, the maze options",
                  None not in at and at == sorted(at), f"{screens}")
    common.expect("the score table's line", "score Player:0:1 Computer:1:0" in trace, f"{trace}")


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
