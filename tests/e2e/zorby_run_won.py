#!/usr/bin/env python3
"""End-to-end check of a maze of the series won in the game program: Zorby starts from a quick-start
game file straight into the first maze, whose source asks for only a few tiles. The local player,
steered by keys the input script holds, claims them: F12 shots show the player moving, the end
banner and the win picture of the player's hero, then the next maze of the series running. The
player's progress in the preferences file is raised to the next maze. A second run of the program,
idle until the same maze is lost on time, shows the level list with the next maze unlocked. A third
run, its progress set to ten mazes completed, wins the eleventh and shows the level map's stretch
to the twelfth.

  zorby_run_won.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.screens import mismatches  # noqa: E402
from support.zorby_runs import (CLOCK_BOX, FEW_TILES, HOLDS, HUD_BAR, LOST_ON_TIME, MAZE, WIN_PICTURE,  # noqa: E402
                                change_maze, check_lost_on_time, check_win_shown, first, last_maze_completed,
                                listed_levels, lost_on_time_script, matches, quick_start_game_file, quick_start_tree,
                                run_zorby, set_last_maze_completed, shots_then_close)

SHOTS_UNTIL = 16000
# The eleventh maze (its own computer player left out) opens the map's stretch to the twelfth.
MAP_MAZE = "Level11.maz"
MAP_LEVEL = 11
PLAYERS_CELL = (4, 22)
MAP_BACKDROP = "pq01b001.bmp"
MAP_STRETCH = ["pq01b%03d.bmp" % i for i in range(2, 9)]
MAP_SHOTS_UNTIL = 20000


def check_won(art, shots):
    check_win_shown(art, shots)
    # The next maze runs at once: the HUD's bar shows the same player beside another share panel.
    common.expect("the next maze runs after a won one, not the level list",
                  listed_levels(art, shots[-1]) is None and not mismatches(shots[0], shots[-1], HUD_BAR)
                  and mismatches(shots[0], shots[-1], CLOCK_BOX))


def check_map(art, shots):
    won = first(shots, lambda shot: matches(shot, art, [], (0, 0, 640, 480), WIN_PICTURE))
    common.require("the game over shows the win picture", won is not None)
    stretch = [name for name in MAP_STRETCH if first(shots, lambda shot: matches(
        shot, art, [(name, 0, 0)], (0, 0, 640, 480), MAP_BACKDROP), won) is not None]
    common.expect("the level map shows the stretch the won maze opens", len(stretch) >= 2, f"{stretch}")


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    art = os.path.join(dist, "ART")
    with tempfile.TemporaryDirectory() as folder:
        tree = quick_start_tree(dist, folder, FEW_TILES)
        check_won(art, run_zorby(dist, tool, folder, tree, shots_then_close(SHOTS_UNTIL, HOLDS), lost_in_loading=1))
        common.expect_equal("a won maze raises the player's progress to the next maze", last_maze_completed(tree), 1)
        # The second run loses the same maze; its level list offers the next maze too.
        change_maze(tree, MAZE, LOST_ON_TIME)
        shots = run_zorby(dist, tool, folder, tree, lost_on_time_script())
        check_lost_on_time(art, shots, levels=2)
        common.expect_equal("the lost maze leaves the progress where the win put it", last_maze_completed(tree), 1)
        # A player who has completed the first ten mazes wins the eleventh: the level map shows the
        # stretch to the twelfth, which it unlocks.
        set_last_maze_completed(tree, MAP_LEVEL - 1)
        quick_start_game_file(dist, folder, MAP_MAZE)
        change_maze(tree, MAP_MAZE, {**FEW_TILES, PLAYERS_CELL: "1"})
        shots = run_zorby(dist, tool, folder, tree, shots_then_close(MAP_SHOTS_UNTIL, HOLDS), lost_in_loading=1)
        check_map(art, shots)
        common.expect_equal("the win raises the progress to the maze the map unlocks", last_maze_completed(tree),
                            MAP_LEVEL)
    common.report("Zorby plays a quick-start maze, wins it and goes on; the next run lists the next maze")


if __name__ == "__main__":
    main()
