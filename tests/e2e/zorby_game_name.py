#!/usr/bin/env python3
"""End-to-end check of the game-name dialog in the game program: Zorby runs headless from a copy of
the installation's data; the player goes from the main menu through the connection choice (TCP/IP)
and the name entry to the sessions and presses Start. The F12 shot of the open dialog shows its
backdrop, centred on the screen, with the name field's first text written in the field's well
right of the "NAME:" label and the number of players right of "PLAYERS:": nothing covers a label,
the name stays inside its well, and the program is then closed from the dialog.

  zorby_game_name.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from support.lobby import AWAY, Machine, START, to_session_screen  # noqa: E402
from support.screens import mismatches  # noqa: E402

BACKDROP = "gamename.BMP"
# The dialog's size and its corner once centred on the 640 x 480 screen.
SIZE = (320, 140)
CORNER = ((640 - SIZE[0]) // 2, (480 - SIZE[1]) // 2)
# Within the dialog: the name field's text rectangle, where the number of players is written, and
# the labels' rows left of them.
NAME_FIELD = (118, 40, 300, 60)
COUNT = (170, 110, 184, 122)
NAME_LABEL = (6, 36, 118, 62)
PLAYERS_LABEL = (6, 104, 157, 126)
# The first name that the field shows.
FIRST_NAME = "Z&K Session"


def on_screen(box):
    x0, y0, x1, y1 = box
    return x0 + CORNER[0], y0 + CORNER[1], x1 + CORNER[0], y1 + CORNER[1]


def game_name_script(s):
    to_session_screen(s, "HOST")
    s.click(START)
    s.goto(AWAY)
    s.snap("game name", 900)
    s.quit()
    return s


def backdrop_under(shot, art):
    """The shot with the dialog's backdrop drawn opaque at the dialog's corner."""
    backdrop = read_bmp(os.path.join(art, BACKDROP))
    common.require("the backdrop has the dialog's size", (backdrop.width, backdrop.height) == SIZE)
    rows = [list(r) for r in shot]
    for y in range(backdrop.height):
        rows[CORNER[1] + y][CORNER[0]:CORNER[0] + backdrop.width] = backdrop.rows[y]
    return rows


def check_dialog(art, shot):
    expected = backdrop_under(shot, art)
    field, count = on_screen(NAME_FIELD), on_screen(COUNT)
    inside = lambda box, p: box[0] <= p[0] < box[2] and box[1] <= p[1] < box[3]
    drawn = mismatches(shot, expected, on_screen((0, 0) + SIZE))
    stray = [p for p in drawn if not inside(field, p) and not inside(count, p)]
    common.expect("the dialog's backdrop shows outside the name and the number of players", not stray,
                  f"{len(stray)} pixels differ, {stray[:3]}")
    for label, box in (("NAME:", NAME_LABEL), ("PLAYERS:", PLAYERS_LABEL)):
        common.expect(f"nothing is drawn over the {label} label", not mismatches(shot, expected, on_screen(box)))
    name = [p for p in drawn if inside(field, p)]
    common.expect("the name field shows its first name", len(name) > 10 * len(FIRST_NAME), f"{len(name)}")
    common.expect("the number of players is written", any(inside(count, p) for p in drawn))
    # Each text is written on a plain ground, with its label (ink and shadow on the panel) on the same
    # rows to its left.
    backdrop = read_bmp(os.path.join(art, BACKDROP)).rows
    colours = lambda box: {backdrop[y][x] for y in range(box[1], box[3]) for x in range(box[0], box[2])}
    for label, text, beside in (("NAME:", NAME_FIELD, NAME_LABEL), ("PLAYERS:", COUNT, PLAYERS_LABEL)):
        common.expect(f"no label lies under the text beside {label}", len(colours(text)) == 1,
                      f"{len(colours(text))} colours")
        common.expect(f"the {label} label stands left of its text", len(colours(beside)) >= 3,
                      f"{len(colours(beside))} colours")


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    with tempfile.TemporaryDirectory() as root:
        machine = Machine(dist, tool, root, "HOST", game_name_script)
        machine.end()
        check_dialog(os.path.join(dist, "ART"), machine.shots()["game name"])
    common.report("Zorby's game-name dialog writes the name and the number of players beside their labels")


if __name__ == "__main__":
    main()
