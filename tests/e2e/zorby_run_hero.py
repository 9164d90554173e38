#!/usr/bin/env python3
"""End-to-end check that the hero of a maze run is drawn as a solid figure of its model's size:
Zorby starts from a quick-start game file straight into the first maze of the series, changed so
that the player's hero is Zorby, who stands in the start corner seen from the overview. The maze
viewer (MazeViewer) draws the same maze with the same hero model standing in the same corner, seen
by the same game camera. In the F12 shots both figures are found by the hero's colours: the run's
covers about as many pixels, over a box of about the same size at the same place, as the viewer's.

  zorby_run_hero.py <dist> <install tool>
"""
import os
import shutil
import sys
import tempfile

import common
from common import read_bmp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.zorby_runs import LOST_ON_TIME, TIME_CELL, quick_start_tree, run_zorby  # noqa: E402
from support.zorby_startup import Script  # noqa: E402

# The first series maze's player, made Zorby; time enough to stand.
HERO_CELL = (11, 10)
STANDING = {**LOST_ON_TIME, TIME_CELL: "0:30", HERO_CELL: "ZORBY"}
SHOT_AT = 2000
CLOSE_AT = 4000
# Zorby's colours: his blue suit and his green hair and hands, with room for the shading of either
# program's lights (the run's grey ambient light draws him darker than the viewer's).
HERO_BLUE = ((30, 75), (90, 135), (170, 245))
HERO_GREEN = ((110, 200), (170, 255), (60, 135))
# The start corner, far left in the overview, clear of the head-up display.
CORNER = (60, 40, 320, 240)
# How far the run's figure may differ from the viewer's: its pixels and its box's sides.
PIXEL_SHARE = 0.35
SIDE_SHARE = 0.25
PLACE_PIXELS = 12


def in_range(colour, ranges):
    return all(low <= c <= high for c, (low, high) in zip(colour, ranges))


def figure(shot):
    """The pixels of the hero's colours in the start corner: their count and their box."""
    x0, y0, x1, y1 = CORNER
    found = [(x, y) for y in range(y0, y1) for x in range(x0, x1)
             if in_range(shot[y][x], HERO_BLUE) or in_range(shot[y][x], HERO_GREEN)]
    if not found:
        return 0, None
    xs = [x for x, _ in found]
    ys = [y for _, y in found]
    return len(found), (min(xs), min(ys), max(xs) + 1, max(ys) + 1)


def run_viewer(dist, tool, folder):
    place = os.path.join(folder, "viewer")
    os.makedirs(place)
    script = "0 activate\n%d keydown F12\n%d keyup F12\n%d close\n" % (SHOT_AT, SHOT_AT + 200, CLOSE_AT)
    env = common.headless_environment(place, script)
    common.install(tool, dist, env)
    program = os.path.join(place, "MazeViewer")
    shutil.copy2(os.path.join(dist, "MazeViewer"), program)
    # The viewer's hero is Zorby, standing in the start corner; the emulation draws as the run does.
    result = common.run([program, "maze=Level01.maz", "hero=1", "/S"], env=env, cwd=place, capture_output=True,
                        text=True, timeout=common.limit(120))
    common.require("the viewer ran", result.returncode == 0, result.stdout + result.stderr)
    common.require("the viewer's hero stands in the start corner", "station 0 run cell=0,0" in result.stdout,
                   result.stdout)
    return read_bmp(os.path.join(place, "Tssr0000.bmp")).rows


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        tree = quick_start_tree(dist, folder, STANDING)
        script = Script()
        script.shot(SHOT_AT, "standing")
        script.at(CLOSE_AT, "close")
        script.at(CLOSE_AT + 500, "mousedown 0")
        script.at(CLOSE_AT + 600, "mouseup 0")
        run = run_zorby(dist, tool, folder, tree, script)[0]
        viewer = run_viewer(dist, tool, folder)
    run_count, run_box = figure(run)
    viewer_count, viewer_box = figure(viewer)
    common.require("the viewer shows the hero in the start corner", viewer_count > 100, f"{viewer_count} pixels")
    common.require("the run shows the hero in the start corner", run_box is not None, "no pixel of his colours")
    common.expect("the run's hero covers as many pixels as the viewer's: a solid figure",
                  abs(run_count - viewer_count) <= PIXEL_SHARE * viewer_count,
                  f"{run_count} pixels against {viewer_count}")
    sides = [(run_box[2] - run_box[0], viewer_box[2] - viewer_box[0]),
             (run_box[3] - run_box[1], viewer_box[3] - viewer_box[1])]
    common.expect("the run's hero is of the model's size", all(abs(a - b) <= SIDE_SHARE * b for a, b in sides),
                  f"box {run_box} against {viewer_box}")
    common.expect("the run's hero stands where the viewer's does",
                  all(abs(a - b) <= PLACE_PIXELS for a, b in zip(run_box, viewer_box)),
                  f"box {run_box} against {viewer_box}")
    common.report("the run's hero is a solid figure of the size the viewer draws it")


if __name__ == "__main__":
    main()
