#!/usr/bin/env python3
"""End-to-end check of the maze run in the game program: Zorby starts from a quick-start game file
(written by the test) straight into the first maze of the series, whose source in the test's copy
of the installation is changed for the run. The local player stands idle in a maze whose time runs
out: F12 shots show the run with the HUD panel, the end banner over the maze, the lose picture of
the game over and the level list after it; the program is then closed and ends cleanly, and the
player's progress is left as it was.

  zorby_run.py <dist> <install tool>
"""
import os
import sys

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.zorby_runs import lose_on_time  # noqa: E402


def main():
    lose_on_time()
    common.report("Zorby plays a quick-start maze, loses it on time and goes on to the level list")


if __name__ == "__main__":
    main()
