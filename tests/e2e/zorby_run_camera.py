#!/usr/bin/env python3
"""End-to-end check of the maze run's camera as a player sees it: Zorby starts from a quick-start
game file straight into the first maze of the series, changed so that it allows every view. The
player runs the hero across the maze in each view in turn, C stepping to the next one, and turns
the view with X and Z. Every shot is searched whole for the hero by its colours:

- in every view the hero stays on screen while it runs;
- the overview shows the whole floor, with room around it; it stands still while the hero runs,
  and the held Down arrow runs the hero down the picture;
- the follow views move with the hero: most of the 3D picture changes from one shot to the next;
- C steps to another view: a different picture with the hero standing;
- a tap of X turns the view: two taps show another picture, eight (a whole turn of 45 degree
  steps) the first one again; Z turns it back the other way;
- at 320 x 200 in a window (at the desktop's depth, which the 8-bit rasteriser cannot draw) the
  crates stand across the whole floor in their colour.

  zorby_run_camera.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.zorby_runs import (HERO_PIXELS, LOST_ON_TIME, OTHER_VIEW_SHARE, TIME_CELL, changed_share,  # noqa: E402
                                hero_pixels, in_hud, quick_start_tree, run_zorby)
from support.zorby_startup import Script  # noqa: E402

# The source sheet's camera cells, one a view: overview, high follow, low follow, from the hero.
CAMERA_CELLS = {(8, 26): "X", (8, 28): "X", (8, 30): "X", (8, 32): "X"}
RUNNING = {**LOST_ON_TIME, TIME_CELL: "1:30", **CAMERA_CELLS}
VIEWS = ["overview", "high follow", "low follow", "from the hero"]

# The crates' lit brown, and how many pixels of it the maze's crates show in the right half of the
# floor's rows at 320 x 200 in a window, whose picture is shown doubled (the 8-bit rasteriser drew
# into the window's deeper pixels squeezed into the left half, in wrong colours).
CRATE = (131, 85, 41)
LOW_FLOOR_ROWS = (120, 420)
LOW_CRATE_PIXELS = 1000
# The unclaimed floor's colour.
FLOOR = (148, 170, 205)
# A view that moves with the hero changes at least this share of the picture's pixels between two
# shots a half second apart.
MOVING_SHARE = 0.25
# The same view again differs only where something moves on its own: the hero's idle animation, the
# spinning gift and the rail, which takes the leader's colour as the hero claims tiles.
SAME_VIEW_SHARE = 0.1

# How far down the overview's picture the hero runs in the first view's run at the least.
DOWN_THE_SCREEN = 100

SHOT_EVERY = 500
# Each view: the hero runs for a while with these keys held, one after another.
RUN_KEYS = ["DOWN", "RIGHT", "UP", "LEFT"]
RUN_MS = 2500


def centre(points):
    return (sum(x for x, _ in points) // len(points), sum(y for _, y in points) // len(points))


def floor_bounds(shot):
    """The box around every pixel of unclaimed floor."""
    points = [(x, y) for y, row in enumerate(shot) for x, colour in enumerate(row)
              if max(abs(c - f) for c, f in zip(colour, FLOOR)) <= 8 and not in_hud(x, y)]
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return (min(xs), min(ys), max(xs), max(ys)) if points else None


class Plan:
    """The input script and, for each shot in its order, what it shows."""

    def __init__(self):
        self.script = Script()
        self.labels = []
        self.t = 1500

    def shot(self, label):
        self.script.shot(self.t, label)
        self.labels.append(label)
        self.t += SHOT_EVERY

    def tap(self, key, times=1):
        for _ in range(times):
            # Shorter than a frame: the run sees the press once and starts one turn.
            self.script.at(self.t, "keydown " + key)
            self.script.at(self.t + 20, "keyup " + key)
            self.t += 400

    def run(self, view, key):
        self.script.at(self.t, "keydown " + key)
        for _ in range(RUN_MS // SHOT_EVERY):
            self.shot(("run", view))
        self.script.at(self.t, "keyup " + key)
        self.t += 300


def camera_plan():
    p = Plan()
    for index, view in enumerate(VIEWS):
        p.shot(("standing", view))
        p.run(view, RUN_KEYS[index])
        if index + 1 < len(VIEWS):
            p.shot(("stopped", view))
            p.tap("C")
    # Back to the overview: two taps of X turn it by a quarter, two of Z back; eight of X once around.
    p.tap("C")
    p.shot("turn 0")
    p.tap("X", 2)
    p.shot("turned by X")
    p.tap("Z", 2)
    p.shot("turned back by Z")
    p.tap("X", 8)
    p.shot("turned around by X")
    p.t += 1000
    p.script.at(p.t, "close")
    p.script.at(p.t + 500, "mousedown 0")
    p.script.at(p.t + 600, "mouseup 0")
    return p


def check_views(shots):
    for view in VIEWS:
        running = shots[("run", view)]
        hidden = [i for i, shot in enumerate(running) if len(hero_pixels(shot)) < HERO_PIXELS]
        common.expect(f"{view}: the hero stays on screen while it runs", not hidden,
                      f"not found in shots {hidden} of {len(running)}")
        shares = [changed_share(a, b) for a, b in zip(running, running[1:])]
        if view == "overview":
            common.expect(f"{view}: the floor stands still while the hero runs",
                          all(share < OTHER_VIEW_SHARE for share in shares), f"{shares}")
            start, end = (centre(hero_pixels(shot)) for shot in (shots[("standing", view)][0], running[-1]))
            common.expect(f"{view}: the held Down arrow runs the hero down the screen, toward the viewer",
                          end[1] - start[1] > DOWN_THE_SCREEN and abs(end[0] - start[0]) < end[1] - start[1],
                          f"from {start} to {end}")
        else:
            common.expect(f"{view}: the view moves with the running hero",
                          sum(share >= MOVING_SHARE for share in shares) * 2 > len(shares), f"{shares}")
    bounds = floor_bounds(shots[("standing", "overview")][0])
    common.expect("the overview shows the whole floor with room around it",
                  bounds and bounds[0] > 10 and bounds[1] > 10 and bounds[2] < 630 and bounds[3] < 470, f"{bounds}")
    for before, after in zip(VIEWS, VIEWS[1:]):
        share = changed_share(shots[("stopped", before)][0], shots[("standing", after)][0])
        common.expect(f"C steps from the {before} to the {after}: another picture", share >= OTHER_VIEW_SHARE,
                      f"{share:.2f} of the picture changed")


def check_turns(shots):
    first = shots["turn 0"][0]
    turned = shots["turned by X"][0]
    for label, want_same, what in (("turned by X", False, "two taps of X turn the overview to another picture"),
                                   ("turned back by Z", True, "two taps of Z turn it back to the first picture"),
                                   ("turned around by X", True,
                                    "eight taps of X turn it once around, to the first picture")):
        share = changed_share(first, shots[label][0])
        common.expect(what, share <= SAME_VIEW_SHARE if want_same else share >= OTHER_VIEW_SHARE, f"{share:.3f}")
    common.expect("the hero stays on screen in the turned overview", len(hero_pixels(turned)) >= HERO_PIXELS)


def low_resolution_window_shot(dist, tool):
    """The first shot of a run at 320 x 200 in a window."""
    script = Script()
    script.shot(1500, "start")
    script.at(2500, "close")
    script.at(3000, "mousedown 0")
    script.at(3100, "mouseup 0")
    with tempfile.TemporaryDirectory() as folder:
        tree = quick_start_tree(dist, folder, RUNNING)
        return run_zorby(dist, tool, folder, tree, script, args=("/W", "/M"))[0]


def check_low_resolution_window(dist, tool):
    shot = low_resolution_window_shot(dist, tool)
    width = len(shot[0])
    crates = sum(1 for row in shot[LOW_FLOOR_ROWS[0]:LOW_FLOOR_ROWS[1]] for colour in row[width // 2:]
                 if max(abs(c - w) for c, w in zip(colour, CRATE)) <= 12)
    common.expect("at 320 x 200 in a window the crates stand across the whole floor in their colour",
                  crates >= LOW_CRATE_PIXELS, f"{crates} crate pixels in the right half")


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    plan = camera_plan()
    with tempfile.TemporaryDirectory() as folder:
        tree = quick_start_tree(dist, folder, RUNNING)
        taken = run_zorby(dist, tool, folder, tree, plan.script)
    shots = {}
    for label, shot in zip(plan.labels, taken):
        shots.setdefault(label, []).append(shot)
    check_views(shots)
    check_turns(shots)
    check_low_resolution_window(dist, tool)
    common.report("the camera follows the hero in every view, C steps through the views and X and Z turn them")


if __name__ == "__main__":
    main()
