#!/usr/bin/env python3
"""End-to-end check of playing a level: the level simulation (LevelSim, the game's own session
object, world, goal rules and cast, its heroes steered by scripted wanderers like computer players,
on a clock of 17 frames a second) plays GDA
mazes headless to their end, one run for each goal kind (time, share, the three spellings of
"both", cheese), and the outcome it reports is compared with the winner worked out here from the
reported scores by the game's rules. Each second of game time must be reported once, with the time
left counting down for timed goals. With `build-teardown`, every GDA maze is built and torn down
twice in one process (the sanitizer tree's leak check covers the run).

  level_sim.py <dist> <install tool> goals|build-teardown
"""
import os
import sys
import tempfile

import common
from support.level_simulation import fields, numbers, run

# name, maze, switches; each run ends in the outcome the rules give for its final scores.
RUNS = [
    ("time", "Level16.maz", ["goal=0x1000", "limit=40", "players=4"]),
    ("share", "Level16.maz", ["goal=0x2000", "share=20", "players=4"]),
    ("both 0x3000, share reached", "Level16.maz", ["goal=0x3000", "share=20", "limit=600", "players=3"]),
    ("both 0x4000, time up", "Level17.maz", ["goal=0x4000", "share=90", "limit=30", "players=3"]),
    ("both 0x7000, time up", "Level17.maz", ["goal=0x7000", "share=90", "limit=30", "players=3"]),
    ("both, one player below the share", "Level17.maz", ["goal=0x3000", "share=90", "limit=20", "players=1"]),
    ("cheese", "Level16.maz", ["goal=0x9000", "limit=60", "players=4"]),
    ("16 x 16, eight players, maze's own goal", "Level35.maz", ["players=8"]),
]


def leader(values):
    """The first slot with the strictly greatest value; 8 when every value is 0."""
    best, slot = 0, 8
    for i, v in enumerate(values):
        if v > best:
            best, slot = v, i
    return slot


def expected_outcome(goal, scores, cheese, needed, players):
    time, share, cheese_goal = goal & 0x1000, goal & 0x2000, goal & 0x8000
    both = goal & 0x4000 or (time and share)
    reached = [i for i, s in enumerate(scores) if s >= needed]
    if both:
        if reached:
            return reached[-1]
        return leader(scores) if players > 1 else -1
    if share:
        return reached[-1] if reached else -1
    if cheese_goal:
        return leader(cheese)
    return leader(scores)


def check_goals(dist, tool, folder):
    for name, maze, switches in RUNS:
        log = run(dist, tool, folder, name, ["maze=" + maze] + switches)
        seconds = [fields(line) for line in log if line.startswith("second ")]
        outcome = [fields(line) for line in log if line.startswith("outcome ")]
        common.require("%s: an outcome" % name, len(outcome) == 1, "\n".join(log[-20:]))
        end = outcome[0]
        goal = int(end["goal"])
        common.expect("%s: every second reported once" % name,
                      [int(line_number) for line_number in
                       (line.split()[1] for line in log if line.startswith("second "))] == list(range(len(seconds))),
                      "\n".join(log[:5]))
        if goal & 0x5000 or goal & 0x8000:
            lefts = [int(s["left"]) for s in seconds]
            common.expect("%s: the time left counts down" % name, lefts == sorted(lefts, reverse=True), str(lefts))
        scores = numbers(end["scores"])
        cheese = numbers(end["cheese"])
        want = expected_outcome(goal, scores, cheese, int(end["needed"]), int(end["players"]))
        common.expect("%s: the outcome is %d for scores %s cheese %s (reported %s)" %
                      (name, want, scores, cheese, end["final"]), int(end["final"]) == want)
        if goal & 0x8000:
            common.expect("%s: somebody held the cheese" % name, sum(cheese) > 0, str(cheese))
        if name.startswith("share"):
            common.expect("%s: the share decided the run before any time limit" % name,
                          int(end["decided"]) == want and want >= 0, str(end))
        timing = [line for line in log if line.startswith("timing ")]
        common.expect("%s: the timing is reported" % name, len(timing) == 1, "\n".join(log[-5:]))


def check_build_teardown(dist, tool, folder):
    mazes = sorted(f for f in os.listdir(os.path.join(dist, "DATARAW", "MAZES", "GDA")) if f.lower().endswith(".maz"))
    common.require("GDA mazes found", len(mazes) > 10, str(mazes))
    log = run(dist, tool, folder, "build-teardown", ["maze=" + m for m in mazes] + ["build-only", "players=8"])
    built = [line for line in log if line.startswith("built ")]
    common.expect("every GDA maze built and torn down twice", len(built) == 2 * len(mazes),
                  "%d of %d\n%s" % (len(built), 2 * len(mazes), "\n".join(log[-10:])))
    for line in built:
        common.expect("eight characters in %s" % line, fields(line).get("characters") == "8", line)


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    mode = sys.argv[3]
    with tempfile.TemporaryDirectory() as folder:
        if mode == "goals":
            check_goals(dist, tool, folder)
            common.report("level simulation: each goal kind played to the outcome its rules give")
        else:
            check_build_teardown(dist, tool, folder)
            common.report("level simulation: every GDA maze built and torn down twice in one process")


if __name__ == "__main__":
    main()
