#!/usr/bin/env python3
"""End-to-end check of the power-ups, the jump and the push in the game program: Zorby starts from a
quick-start game file straight into the first maze of the series, whose source the test changes.

- A maze without walls where every cell but the start holds a tile bomb: the player runs a little
  way with a held arrow key, stands, and jumps (the jump takes the power-up of its cell). The hero
  is seen in the air; the bomb's mark leaves the mini-map (the bomb itself lay under the hero's
  feet); the HUD's icon spot shows the carried bomb. The use key sets the bomb off: a block of tiles around the hero takes the
  player's colour on the mini-map, and the HUD's share grows.
- A maze whose start cell is closed by four plain walls: the push key pushes the wall the hero
  faces one cell on, which the mini-map and the 3D view show.

Walking through a cell does not take its power-up: only a jump or a leap onto it does.

  zorby_run_powerups.py <dist> <install tool>
"""
import math
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from support.screens import mismatches  # noqa: E402
from support.zorby_runs import GOAL_CELL, TIME_CELL, quick_start_tree, run_zorby  # noqa: E402
from support.zorby_startup import Script  # noqa: E402

SIDE = 8
START = (3, 3)  # (row, column) of the local player's start cell
BOMB = "TBN"
# Keys of the default bindings: jump, use the carried item, push.
JUMP, USE, PUSH = "LCONTROL", "LSHIFT", "LMENU"
# The mini-map's square (128 pixels a side, 6 from the right and 5 from the top of the screen) turns
# with the camera; the circle inside it shows the same cells at every turn.
MAP_CENTRE = (640 - 6 - 64, 5 + 64)
MAP_RADIUS = 60
# The HUD's icon spot and the carried bomb's picture there, and the share panel of the player's row.
ICON_SPOT = (1, 399)
BOMB_ICON = "pq36b000.bmp"
SHARE_BOX = (0, 110, 54, 140)
# The 3D view of the maze below the mini-map, beside the HUD's panel of players.
VIEW = (60, 140, 640, 390)
PLAYER_COLOUR = (16, 247, 204)
# Kluft, the hero of the first series maze: the colour of its model's suit, and where the camera
# that follows it shows it.
KLUFT_SUIT = (140, 38, 115)
HERO_BOX = (200, 60, 440, 330)
# The run: a short run from the start, a stand, the jump, the landing, the use.
RUN_FROM, RUN_TO = 3000, 3900
JUMP_AT = 5500
USE_AT = 8500
END_AT = 11000
# Shots by label: (time, what the shot is for).
SHOTS = [("before", 5000), ("rising", 5900), ("high", 6500), ("landed", 8000), ("used", 10500)]
PUSH_AT = 3000
PUSH_SHOTS = [("start", 2500), ("pushed", 7000)]


def cell(row, column):
    """The source sheet's (line, cell) of a maze cell's code."""
    return 17 + 2 * row, 2 * column + 2


def column_wall(row, column):
    """The wall between (row, column) and (row, column + 1)."""
    return 17 + 2 * row, 2 * column + 3


def row_wall(row, column):
    """The wall between (row, column) and (row + 1, column)."""
    return 18 + 2 * row, 2 * column + 2


def open_maze(code):
    """The first series maze without walls, the start at START, every other cell holding `code`;
    a 30 s maze whose time runs out."""
    cells = {GOAL_CELL: "TIME", TIME_CELL: "0:30"}
    for r in range(SIDE):
        for c in range(SIDE):
            cells[cell(r, c)] = "P0" if (r, c) == START else code
            cells[column_wall(r, c)] = ""
            cells[row_wall(r, c)] = ""
    return cells


def closed_start():
    """The same without power-ups, the start cell closed by four plain walls."""
    cells = open_maze("")
    r, c = START
    for wall in (column_wall(r, c), column_wall(r, c - 1), row_wall(r, c), row_wall(r - 1, c)):
        cells[wall] = "1"
    return cells


def press(s, t, key, hold=200):
    s.at(t, "keydown " + key)
    s.at(t + hold, "keyup " + key)


def close(s, t):
    s.at(t, "close")
    s.at(t + 500, "mousedown 0")
    s.at(t + 600, "mouseup 0")


def bomb_script():
    s = Script()
    s.at(RUN_FROM, "keydown UP")
    s.at(RUN_TO, "keyup UP")
    press(s, JUMP_AT, JUMP)
    press(s, USE_AT, USE)
    for label, t in SHOTS:
        s.shot(t, label)
    close(s, END_AT)
    return s


def push_script():
    s = Script()
    press(s, PUSH_AT, PUSH)
    for label, t in PUSH_SHOTS:
        s.shot(t, label)
    close(s, PUSH_SHOTS[-1][1] + 1000)
    return s


def in_map(x, y):
    return math.hypot(x - MAP_CENTRE[0], y - MAP_CENTRE[1]) <= MAP_RADIUS


def map_pixels(shot, test):
    """How many pixels of the mini-map's circle pass the test."""
    x0, y0 = MAP_CENTRE[0] - MAP_RADIUS, MAP_CENTRE[1] - MAP_RADIUS
    return sum(1 for y in range(y0, y0 + 2 * MAP_RADIUS + 1) for x in range(x0, x0 + 2 * MAP_RADIUS + 1)
               if in_map(x, y) and test(shot[y][x]))


def dark(colour):
    """The black of an item's mark."""
    return max(colour) < 40


def near(colour, wanted, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def feet(shot):
    """The lowest row that shows the hero's suit: where its feet are on the screen."""
    x0, y0, x1, y1 = HERO_BOX
    rows = [y for y in range(y0, y1) if any(near(shot[y][x], KLUFT_SUIT, 30) for x in range(x0, x1))]
    return rows[-1] if rows else None


def check_bomb(art, shots):
    before, landed, used = shots["before"], shots["landed"], shots["used"]
    # The jump: the hero's feet leave the ground where it stood, and come back to it.
    ground = [feet(before), feet(landed)]
    air = [feet(shots["rising"]), feet(shots["high"])]
    common.require("the hero is in the view", None not in ground + air, f"feet at {ground} and {air}")
    common.expect("a jump is seen: the hero's feet rise above the ground", min(air) < min(ground) - 3,
                  f"on the ground at {ground}, in the air at {air}")
    # The pick-up: the bomb's mark leaves the mini-map (the hero still stands on its cell).
    marks = map_pixels(before, dark), map_pixels(landed, dark)
    common.expect("the bomb's mark leaves the mini-map", marks[1] < marks[0], f"{marks[0]} then {marks[1]} pixels")
    # The HUD shows it carried.
    picture = read_bmp(os.path.join(art, BOMB_ICON))
    shown = [common.picture_shown(lambda x, y, s=shot: s[y][x], picture, ICON_SPOT, 24) for shot in (before, landed)]
    common.expect("the icon spot is empty before the pick-up", shown[0][0] < shown[0][1] * 0.5, f"{shown[0]}")
    common.expect("the icon spot shows the carried bomb", shown[1][0] >= shown[1][1] * 0.9, f"{shown[1]}")
    # The use: a block of tiles takes the player's colour on the mini-map, and the share grows.
    owned = map_pixels(landed, lambda c: near(c, PLAYER_COLOUR)), map_pixels(used, lambda c: near(c, PLAYER_COLOUR))
    common.expect("the bomb claims a block of tiles in the player's colour", owned[1] > owned[0] + 100,
                  f"{owned[0]} then {owned[1]} pixels")
    common.expect("the HUD's share changes", mismatches(used, landed, SHARE_BOX))


def check_push(shots):
    start, pushed = shots["start"], shots["pushed"]
    moved = [(x, y) for x, y, *_ in mismatches(pushed, start, (MAP_CENTRE[0] - MAP_RADIUS, MAP_CENTRE[1] - MAP_RADIUS,
                                                               MAP_CENTRE[0] + MAP_RADIUS, MAP_CENTRE[1] + MAP_RADIUS))
             if in_map(x, y)]
    common.expect("the pushed wall moves on the mini-map", len(moved) > 10, f"{len(moved)} pixels")
    common.expect("the pushed wall moves in the 3D view", len(mismatches(pushed, start, VIEW)) > 200)


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    art = os.path.join(dist, "ART")
    with tempfile.TemporaryDirectory() as folder:
        tree = quick_start_tree(dist, os.path.join(folder), open_maze(BOMB))
        script = bomb_script()
        shots = dict(zip(script.shots, run_zorby(dist, tool, folder, tree, script)))
        check_bomb(art, shots)
    with tempfile.TemporaryDirectory() as folder:
        tree = quick_start_tree(dist, folder, closed_start())
        script = push_script()
        shots = dict(zip(script.shots, run_zorby(dist, tool, folder, tree, script)))
        check_push(shots)
    common.report("in the maze run a jump takes the power-up of its cell, which the HUD then shows carried and "
                  "the use key sets off; the push key pushes a wall")


if __name__ == "__main__":
    main()
