#!/usr/bin/env python3
"""End-to-end check of the series played from the menus: Zorby runs headless from a copy of the
installation whose first two series mazes are changed in their sources (the first won with a few
tiles, the second lost in ten seconds), driven by an input script. From the main menu a new player
types a name, goes through the single games to the level list (one level offered) and the
character choice into the first maze: its description shows the maze's name and the description
from its source over its backdrop, with the OK button; OK starts the countdown (3, 2, 1, GO), and
the run shows the HUD while held keys steer the player to the tiles it needs. The end banner and
the win picture of the player's hero follow, then the next maze's description; Space closes it, the
idle player loses that maze on time and the game over leads to the level list, which now offers
both levels. The player's preferences file holds the raised progress. F12 shots are compared with
the generated pictures.

  zorby_single_series.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from support.screens import mismatches  # noqa: E402
from support.zorby_menus import CHARACTER_GO, GO, Path, SERIES, find_file, run_path  # noqa: E402
from support.zorby_runs import (COUNTDOWN, DESCRIPTIONS, DESCRIPTION_CELL, FEW_TILES, HOLDS, HUD_BAR,  # noqa: E402
                                HUD_FONT, LIST_REST, LOST_ON_TIME, MAZE, NAME_CELL, NEXT_MAZE, OK_CLICK, PLAYER,
                                change_maze, check_lost_on_time, check_win_shown, countdown_seen,
                                description_mismatches, install_copy, listed_levels, source_cell)

# The local player's row of the HUD's bar, with its share.
SHARE_ROW = (0, 110, 54, 136)
# The shots a second from the countdown's end until Space closes the next maze's description, and
# after that; the shot taken while the next maze loads is lost.
AFTER_WIN = 24
AFTER_SPACE = 22


def series_script():
    s = Path()
    s.enter_name(PLAYER)
    s.click(SERIES, wait=900)
    s.goto(LIST_REST)
    s.snap("list", 2500)
    s.click(GO)
    s.click(CHARACTER_GO, wait=2500)
    s.snap("description", 1500)
    s.click(OK_CLICK, wait=0)
    for i in range(9):
        s.snap("countdown %d" % i, 100)
    # The keys that steer the player to its tiles, then a shot a second through the ending, the game
    # over and into the next maze's description.
    start = s.step(0)
    for key, down, up in HOLDS:
        s.at(start + down, "keydown " + key)
        s.at(start + up, "keyup " + key)
    for i in range(AFTER_WIN):
        s.snap("after %d" % i, 600)
    s.key("SPACE")
    # The next maze's countdown, then a shot a second while its time runs out, through its game
    # over to the level list.
    s.step(4400)
    for i in range(AFTER_SPACE):
        s.snap("after %d" % (AFTER_WIN + i), 600)
    s.at(s.step(500), "close")
    s.at(s.step(600), "mousedown 0")
    s.at(s.step(100), "mouseup 0")
    return s


def check_description(art, font, shot, label, title, text):
    bad = description_mismatches(art, font, shot, title, text)
    common.expect(f"{label}: the description dialog with the maze's name, its description and OK", not bad,
                  f"{len(bad)} pixels differ, {bad[:3]}")


def check_won(art, countdown, shots):
    """Checks the won maze in the shots taken after its countdown; answers the index of the first
    shot after the win picture."""
    ending, after = check_win_shown(art, shots)
    run = shots[:ending]
    common.expect("the run shows the HUD's bar of players over the maze",
                  all(mismatches(countdown, shot, HUD_BAR) for shot in run))
    common.expect("the HUD's share rises as the player claims tiles", mismatches(run[0], run[-1], SHARE_ROW))
    return after


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    art = os.path.join(dist, "ART")
    font = read_bmp(os.path.join(art, HUD_FONT)).rows
    with tempfile.TemporaryDirectory() as folder:
        tree = install_copy(dist, folder)
        change_maze(tree, MAZE, {**FEW_TILES, DESCRIPTION_CELL: DESCRIPTIONS[MAZE]})
        change_maze(tree, NEXT_MAZE, {**LOST_ON_TIME, DESCRIPTION_CELL: DESCRIPTIONS[NEXT_MAZE]})
        script = series_script()
        tree, shots = run_path(dist, tool, folder, script, tree, lost_in_loading=1)
        common.expect_equal("the level list offers the first level", listed_levels(art, shots["list"]), 1)
        check_description(art, font, shots["description"], "first maze", source_cell(tree, MAZE, NAME_CELL).upper(),
                          DESCRIPTIONS[MAZE])
        countdown = [shots["countdown %d" % i] for i in range(9)]
        common.expect_equal("OK starts the countdown's pictures", countdown_seen(art, countdown), COUNTDOWN)
        after = [shot for label, shot in shots.items() if label.startswith("after")]
        next_maze = check_won(art, countdown[0], after)
        check_description(art, font, after[next_maze], "next maze", source_cell(tree, NEXT_MAZE, NAME_CELL).upper(),
                          DESCRIPTIONS[NEXT_MAZE])
        check_lost_on_time(art, after[-AFTER_SPACE:], levels=2)
        progress = int.from_bytes(find_file(tree, PLAYER + ".dat")[-4:], "little")
        common.expect_equal("the player's file holds the progress raised by the win", progress, 1)
    common.report("a new player goes from the main menu through the first maze won to the level list")


if __name__ == "__main__":
    main()
