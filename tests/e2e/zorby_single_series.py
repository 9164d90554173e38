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
from gadget_screen import compose, draw_text, mismatches  # noqa: E402
from zorby_run import (HUD_BAR, LOST_ON_TIME, MAZE, change_maze, check_lost_on_time, install_copy,  # noqa: E402
                       listed_levels, matches, maze_set)
from zorby_run_won import FEW_TILES, HOLDS, check_win_shown  # noqa: E402
from zorby_single_player import CHARACTER_GO, GO, SERIES, Path, find_file, run_path  # noqa: E402

NEXT_MAZE = "Level02.maz"
# Where the pointer rests on the level list: inside the frame that the list draws over its
# backdrop, beside the rows.
LIST_REST = (100, 300)
# The source sheet's cells (line, cell; counted from 1) of the maze's name and description.
NAME_CELL = (1, 10)
DESCRIPTION_CELL = (2, 10)
DESCRIPTIONS = {MAZE: "Claim four tiles of the crater floor", NEXT_MAZE: "Wait here until the time runs out"}
# The description dialog: its backdrop centred on the screen, the title and the text in the HUD
# font inside its margin, the OK button centred at its foot.
DESCRIPTION = (120, 110, 520, 370)
DESCRIPTION_BACKDROP = "MenuDesc.bmp"
MARGIN = 5
HUD_FONT = "HUDFONT.BMP"
FONT_CELL = (12, 16)
OK_BUTTON = (280, 337)
OK_HIGHLIGHTED = "gobutn1.bmp"
OK_CLICK = (OK_BUTTON[0] + 40, OK_BUTTON[1] + 14)
# The local player's row of the HUD's bar, with its share.
SHARE_ROW = (0, 110, 54, 136)
# The countdown's pictures in the order they are shown, centred on the screen.
COUNTDOWN = ["count3.bmp", "count2.bmp", "count1.bmp", "go.bmp"]
PLAYER = "ZED"
# The shots a second from the countdown's end until Space closes the next maze's description, and
# after that; the shot taken while the next maze loads is lost.
AFTER_WIN = 24
AFTER_SPACE = 22


def source_cell(tree, maze, cell):
    with open(os.path.join(tree, "DATARAW", maze_set(tree, maze), maze), newline="") as file:
        return file.read().split("\r\n")[cell[0] - 1].split(",")[cell[1] - 1]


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


def description_picture(art, font, title, text):
    """The description dialog as its pictures and font draw it, on black."""
    x0, y0, x1, _ = DESCRIPTION
    black = [[(0, 0, 0)] * 640 for _ in range(480)]
    picture = compose(art, black, [(DESCRIPTION_BACKDROP, x0, y0), (OK_HIGHLIGHTED, *OK_BUTTON)])
    width = FONT_CELL[0]
    draw_text(picture, font, FONT_CELL, title, x0 + (x1 - x0 - width * len(title)) // 2, y0 + MARGIN)
    per_line = (x1 - x0 - MARGIN) // width
    lines, line = [], ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > per_line:
            lines.append(line)
            line = word
        else:
            line = (line + " " + word).strip()
    lines.append(line)
    for i, line in enumerate(lines):
        draw_text(picture, font, FONT_CELL, line, x0 + MARGIN, y0 + FONT_CELL[1] + 4 * MARGIN + i * FONT_CELL[1])
    return picture


def check_description(art, font, shot, label, title, text):
    bad = description_mismatches(art, font, shot, title, text)
    common.expect(f"{label}: the description dialog with the maze's name, its description and OK", not bad,
                  f"{len(bad)} pixels differ, {bad[:3]}")


def description_mismatches(art, font, shot, title, text):
    """The pixels where the shot does not show the description dialog."""
    expected = description_picture(art, font, title, text)
    # Black in the dialog's picture is transparent: only the drawn pixels are compared. The mouse
    # cursor is drawn over the dialog wherever the pointer is: its arrow's tip is the first pixel
    # that differs.
    differ = lambda picture: [b for b in mismatches(shot, picture, DESCRIPTION) if picture[b[1]][b[0]] != (0, 0, 0)]
    bad = differ(expected)
    if bad:
        tip = min((b[1], b[0]) for b in bad)
        bad = min((differ(compose(art, expected, [("cursor%02d.bmp" % frame, tip[1] - dx, tip[0])]))
                   for frame in range(1, 8) for dx in range(4)), key=len)
    return bad


def countdown_seen(art, shots):
    """The countdown pictures the shots show, in order, each once."""
    seen = []
    for shot in shots:
        for name in COUNTDOWN:
            picture = read_bmp(os.path.join(art, name))
            at = ((640 - picture.width) // 2, (480 - picture.height) // 2)
            box = (*at, at[0] + picture.width, at[1] + picture.height)
            if matches(shot, art, [(name, *at)], box) and (not seen or seen[-1] != name):
                seen.append(name)
    return seen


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
