#!/usr/bin/env python3
"""End-to-end check that losing the window's focus stops the maze's clock: Zorby starts from a
quick-start game file straight into the first maze of the series, which the idle player loses when
its ten seconds run out. Played once with the focus kept and once with the window deactivated for
twenty seconds early in the maze, the second maze ends later by the time without the focus: the end
banner of the F12 shots (one a second, none while the window is inactive) comes twenty seconds
later, and the HUD's clock counts on after the focus comes back from where it stood.

  zorby_run_focus.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.screens import mismatches  # noqa: E402
from support.zorby_runs import CLOCK_BOX, LOST_ON_TIME, quick_start_tree, run_zorby, shows_banner  # noqa: E402
from support.zorby_startup import Script  # noqa: E402

SHOT_EVERY = 1000
# The focus goes early in the maze and comes back twenty seconds later.
LOSS_FROM = 4000
LOSS_TO = 24000
LOST = LOSS_TO - LOSS_FROM
UNTIL = 45000


def focus_script(loss):
    """A shot a second until UNTIL, none while the window is inactive; with `loss` the window is
    deactivated from LOSS_FROM to LOSS_TO. Then the window is closed and the quit confirmed."""
    s = Script()
    times = []
    for t in range(SHOT_EVERY, UNTIL, SHOT_EVERY):
        if loss and LOSS_FROM - SHOT_EVERY < t < LOSS_TO + SHOT_EVERY:
            continue
        s.shot(t, "t%d" % t)
        times.append(t)
    if loss:
        s.at(LOSS_FROM, "deactivate")
        s.at(LOSS_TO, "activate")
    s.at(UNTIL + 500, "close")
    s.at(UNTIL + 1000, "mousedown 0")
    s.at(UNTIL + 1100, "mouseup 0")
    return s, times


def banner_at(art, shots, times):
    """The script time of the first shot that shows the end banner."""
    return next((t for shot, t in zip(shots, times) if shows_banner(art, shot)), None)


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    art = os.path.join(dist, "ART")
    runs = {}
    for loss in (False, True):
        with tempfile.TemporaryDirectory() as folder:
            tree = quick_start_tree(dist, folder, LOST_ON_TIME)
            script, times = focus_script(loss)
            shots = run_zorby(dist, tool, folder, tree, script)
            common.require("every scripted shot is taken", len(shots) == len(times), f"{len(shots)} shots")
            runs[loss] = (shots, times)
    kept = banner_at(art, *runs[False])
    lost = banner_at(art, *runs[True])
    common.require("the maze played with the focus kept ends on time", kept is not None and kept < LOSS_TO,
                   f"banner at {kept}")
    common.require("the maze that lost the focus ends too", lost is not None, "no banner")
    common.expect("the maze that lost the focus ends later by the time lost",
                  abs((lost - kept) - LOST) <= SHOT_EVERY, f"banner at {lost} ms against {kept} ms")
    # The HUD's clock after the focus came back shows what it showed before the focus went, one
    # shot later: the two seconds between them are the only ones that passed for the maze.
    shots, times = runs[True]
    before = times.index(LOSS_FROM - SHOT_EVERY)
    after = before + 1
    same = [not mismatches(shots[after], runs[False][0][i], CLOCK_BOX) for i in range(before, before + 3)]
    common.expect("the HUD's clock counts on from where it stood when the focus went", any(same),
                  f"shot at {times[after]} against the kept run's shots at {times[before]} ms and on")
    common.report("Zorby stops the maze's clock while the window has lost the focus")


if __name__ == "__main__":
    main()
