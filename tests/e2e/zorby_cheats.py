#!/usr/bin/env python3
"""End-to-end check of the cheat codes in the game program: Zorby starts from a quick-start game
file (written by the test) into the first series maze. The player pauses the running maze (Escape),
types the arming code and the grenade code on the game's buttons (the keyboard's default keys) and
resumes: the head-up display's icon spot shows the carried grenade's picture, which it did not
before. In a second pause the progress code saves the player's progress as the 53rd maze completed
at once. The maze then runs out of time and the program is closed.

  zorby_cheats.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from support.zorby_runs import (GOAL_CELL, MAZE, TIME_CELL, change_maze, install_copy,  # noqa: E402
                                last_maze_completed, quick_start_game_file, run_zorby)
from support.zorby_startup import Script  # noqa: E402

# The keys of the virtual buttons 0 to 8 (the digits of a code): the keyboard record's defaults and,
# for button 8, the virtual joystick's own key. Escape (button 9) pauses and resumes the run.
DIGIT_KEYS = ["LCONTROL", "LSHIFT", "LMENU", "SPACE", "Z", "X", "C", "V", "TAB"]
PAUSE_KEY = "ESCAPE"
ARM_CODE = "26418537"
GRENADE_CODE = "1230"
PROGRESS_CODE = "7801"
PAUSE_AT = 5000
# Each key is held long enough for a frame to see it, however much clock a frame takes.
KEY_HOLD = 400
KEY_STEP = 800
# The icon spot of the head-up display at 640 x 480, and the carried grenade's picture.
ICON_AT = (1, 399)
GRENADE_ICON = "pq39b030.bmp"
PROGRESS = 53
TIME_LIMIT = "0:20"
# Well after the maze's time has run out (the pauses stop its clock), the ending and the game over:
# the level list shows.
CLOSE_AT = 62000


def press(s, t, key):
    s.at(t, "keydown " + key)
    s.at(t + KEY_HOLD, "keyup " + key)
    return t + KEY_STEP


def paused_typing(s, t, digits):
    """A pause in which the digits are typed; answers the time after it."""
    t = press(s, t, PAUSE_KEY)
    for digit in digits:
        t = press(s, t, DIGIT_KEYS[int(digit)])
    return press(s, t, PAUSE_KEY)


def cheats_script():
    """A shot of the running maze; a pause with the arming code and the grenade code, and a shot
    after it; a pause with the progress code. Once the game over has given way to the level list,
    the window is closed and the quit dialog confirmed."""
    s = Script()
    s.shot(PAUSE_AT - 1000, "before")
    t = paused_typing(s, PAUSE_AT, ARM_CODE + GRENADE_CODE)
    s.shot(t + 1000, "grenade")
    paused_typing(s, t + 2000, PROGRESS_CODE)
    s.at(CLOSE_AT, "close")
    s.at(CLOSE_AT + 500, "mousedown 0")
    s.at(CLOSE_AT + 600, "mouseup 0")
    return s


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    picture = read_bmp(os.path.join(dist, "ART", GRENADE_ICON))
    with tempfile.TemporaryDirectory() as folder:
        tree = install_copy(dist, folder)
        quick_start_game_file(dist, folder, MAZE)
        change_maze(tree, MAZE, {GOAL_CELL: "BOTH", TIME_CELL: TIME_LIMIT})
        shots = run_zorby(dist, tool, folder, tree, cheats_script())
        before, grenade = (common.picture_shown(lambda x, y: shot[y][x], picture, ICON_AT, 24) for shot in shots)
        common.expect("no grenade is carried before the codes", before[0] < before[1] * 0.5, str(before))
        common.expect("the grenade code puts a grenade into the hero's hands: its icon shows", grenade[1] > 0
                      and grenade[0] >= grenade[1] * 0.9, str(grenade))
        common.expect_equal("the progress code saves the progress at once", last_maze_completed(tree), PROGRESS)
    common.report("Zorby's cheat codes arm and act in a running maze: a grenade given, the progress saved")


if __name__ == "__main__":
    main()
