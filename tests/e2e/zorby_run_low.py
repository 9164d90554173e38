#!/usr/bin/env python3
"""End-to-end check of a maze run at low resolution: Zorby, told so on its command line (with the
software 3D device, without which low resolution is not offered), starts from a quick-start game
file straight into the first maze of the series and loses it on time. The run's F12 shots are
320 x 200, with the HUD's clock written in the low-resolution font and the end banner drawn from
the low-resolution art; the game over and the level list after it are back at 640 x 480.

  zorby_run_low.py <dist> <install tool>
"""
import os
import sys

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from support.screens import draw_text, mismatches  # noqa: E402
from support.zorby_runs import LOW_ART, LOW_CLOCK_BOX, first, lose_on_time, low_resolution, shows_banner  # noqa: E402

COMMAND_LINE = ("/S", "/L")
# The low-resolution HUD's font: figures in cells of 5 x 7 pixels; the clock's place on the panel.
LOW_FONT = "FONTWHIT.BMP"
LOW_CELL = (5, 7)
LOW_CLOCK_AT = (9, 6)
# The maze's ten seconds; the first shot comes a second after the start.
FIRST_SECONDS_LEFT = 9


def shows_clock(shot, font, seconds):
    """Whether the shot's clock reads 0:<seconds> in the low-resolution font."""
    expected = [list(row) for row in shot]
    draw_text(expected, font, LOW_CELL, "0:%02d" % seconds, *LOW_CLOCK_AT)
    return not mismatches(shot, expected, LOW_CLOCK_BOX)


def check_low_resolution(art, shots):
    font = read_bmp(os.path.join(art, LOW_ART, LOW_FONT)).rows
    ending = first(shots, lambda shot: shows_banner(art, shot))
    common.require("the end banner, from the low-resolution art, is drawn", ending is not None and ending >= 2)
    common.expect("the run's shots are 320 x 200", all(map(low_resolution, shots[:ending + 1])))
    clocks = [shows_clock(shot, font, FIRST_SECONDS_LEFT - i) for i, shot in enumerate(shots[:ending])]
    common.expect("the HUD's clock counts down in the low-resolution font", all(clocks), f"{clocks}")
    after = first(shots, lambda shot: not low_resolution(shot), ending)
    common.expect("the game over and the level list are back at 640 x 480",
                  after is not None and not any(map(low_resolution, shots[after:])))


def main():
    lose_on_time(COMMAND_LINE, check_low_resolution)
    common.report("Zorby plays a quick-start maze at 320 x 200 with the low-resolution art and loses it on time")


if __name__ == "__main__":
    main()
