#!/usr/bin/env python3
"""End-to-end check of a maze played in the SDL window under Xvfb, with the real X pointer and real
key presses (xdotool): from the main menu a new player types a name, goes through the single games
to the series' level list and the character choice into the first maze, whose source is changed so
that it is lost in ten seconds. The maze's description shows its name and the description from its
source; a pressed Space starts the countdown, the idle player's time runs out, and the end banner,
the lose picture of the player's hero and the level list follow. The program is quit from the main
menu. Each screen is waited for by F12 shots taken in the window. Skipped (exit code 77) when Xvfb
cannot start.

  zorby_play_window.py <dist> <install tool>
"""
import os
import sys

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from gadget_screen import mismatches  # noqa: E402
from zorby_menus_window import back_to_main_menu, quit_from_main_menu, run_in_window, to_single_games  # noqa: E402
from zorby_run import (CLOCK_BOX, LEVEL_LIST, LOSE_PICTURE, LOST_ON_TIME, MAZE, change_maze, listed_levels,  # noqa: E402
                       matches, shows_banner)
from zorby_single_player import CHARACTER_GO, GO, SERIES  # noqa: E402
from zorby_single_series import (COUNTDOWN, DESCRIPTION_CELL, HUD_FONT, LIST_REST, NAME_CELL, OK_CLICK,  # noqa: E402
                                 countdown_seen, description_mismatches, source_cell)

DESCRIPTION = "Wait here until the time runs out"
# The lost maze's timings, with room for a loaded machine: the countdown and the ten seconds, the
# ending's five seconds and the game over.
RUN_SECONDS = 90
# Where the mouse cursor may be drawn while the pointer rests on the OK button.
POINTER = (OK_CLICK[0] - 8, OK_CLICK[1] - 4, OK_CLICK[0] + 32, OK_CLICK[1] + 32)


def play(w, tree):
    art = w.art
    font = read_bmp(os.path.join(art, HUD_FONT)).rows
    to_single_games(w)
    w.click(SERIES)
    w.move(LIST_REST)
    shot = w.wait_for("the level list", LEVEL_LIST, (0, 0, 640, 110))
    common.expect_equal("the level list offers the first level", listed_levels(art, shot), 1)
    w.click(GO)
    w.wait_for("the character choice", "PS73B001.BMP", (0, 0, 60, 480))
    # The pointer waits on the description's OK button, which lights up under it.
    w.click(CHARACTER_GO)
    w.move(OK_CLICK)
    title = source_cell(tree, MAZE, NAME_CELL).upper()
    w.wait_until("the maze's description with its name, its text and OK",
                 lambda shot: not description_mismatches(art, font, shot, title, DESCRIPTION))
    w.keys("space")
    run = w.wait_until("the end banner", lambda shot: shows_banner(art, shot), RUN_SECONDS)
    seen = countdown_seen(art, run)
    common.expect("Space starts the countdown: its pictures show in their order",
                  seen and seen == [name for name in COUNTDOWN if name in seen], f"{seen}")
    common.expect("the run: the HUD's clock counts down",
                  any(mismatches(a, b, CLOCK_BOX) for a, b in zip(run[:-1], run[1:-1])))
    lose = lambda shot: matches(shot, art, [], (0, 0, 640, 480), LOSE_PICTURE, POINTER)
    w.wait_until("the game over's lose picture of the player's hero", lose, RUN_SECONDS)
    shot = w.wait_until("the level list after the lost maze", lambda shot: listed_levels(art, shot) is not None)[-1]
    common.expect_equal("the lost maze leaves one level offered", listed_levels(art, shot), 1)
    back_to_main_menu(w)
    quit_from_main_menu(w)


def main():
    dist = os.path.abspath(sys.argv[1])
    trees = []

    def prepare(tree):
        change_maze(tree, MAZE, {**LOST_ON_TIME, DESCRIPTION_CELL: DESCRIPTION})
        trees.append(tree)

    run_in_window(dist, sys.argv[2], lambda w: play(w, trees[0]), prepare)
    common.report("a maze is played in the window from its description to the level list after the game over")


if __name__ == "__main__":
    main()
