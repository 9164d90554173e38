#!/usr/bin/env python3
"""End-to-end check of the single tournament played from the menus: Zorby runs headless from a copy
of the installation whose first tournament maze is cut to ten seconds in its source (the maze
lists rebuilt from the sources by the maze tool), driven by an input script. From the main menu
the player types a name and goes through the single games to the computer players' set-up, gives
the first computer player Kluft, picks Zorby in the character choice, adds the first maze in the
maze options and starts it. Space closes the maze's description; the idle player loses to the
computer player, which claims tiles: F12 shots show the end banner, the lose picture of Zorby and
the score table crediting the computer's win, and the program's debug output names the screens from
the run through the game over and the score table back to the maze options.

  zorby_single_tournament.py <dist> <install tool> <maze tool>
"""
import os
import shutil
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.zorby_in_window import ADD  # noqa: E402
from support.zorby_menus import AWAY, CHARACTER_GO, GO, KLUFT_0, Path, TOURNAMENT, ZORBY_BOX  # noqa: E402
from support.zorby_runs import (TIME_CELL, TOURNAMENT_MAZE, change_maze, check_tournament, install_copy,  # noqa: E402
                                run_traced)

SHOTS = 28


def tournament_script():
    s = Path()
    # The name that the score table shows.
    s.enter_name("Player")
    s.click(TOURNAMENT, wait=900)
    s.click(KLUFT_0, wait=900)
    s.click(GO)
    s.click(ZORBY_BOX, wait=2500)
    s.click(CHARACTER_GO, wait=2500)
    s.click(ADD, wait=900)
    s.click(GO)
    s.goto(AWAY, wait=1500)
    s.key("SPACE")
    for i in range(SHOTS):
        s.snap("after %d" % i, 600)
    s.at(s.step(500), "close")
    s.at(s.step(600), "mousedown 0")
    s.at(s.step(100), "mouseup 0")
    return s


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    maze_tool = sys.argv[3]
    art = os.path.join(dist, "ART")
    with tempfile.TemporaryDirectory() as folder:
        tree = install_copy(dist, folder)
        change_maze(tree, TOURNAMENT_MAZE, {TIME_CELL: "0:10"})
        # The maze options offer the mazes of the set's list, which holds each maze's rules.
        common.run([maze_tool, "build", tree], capture_output=True, text=True, check=True)
        shutil.copy2(os.path.join(dist, "Tessaron.gam"), folder)
        shots, trace = run_traced(dist, tool, folder, tree, tournament_script())
        # The screens from the run on: the maze options came before it too.
        check_tournament(art, shots, trace[trace.index("screen MODE_RUN"):])
    common.report("single tournament against a computer player runs from the main menu to the score table")


if __name__ == "__main__":
    main()
