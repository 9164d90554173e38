#!/usr/bin/env python3
"""Computer players playing the generated mazes: the level simulation (LevelSim, the game's own
session object, world, goal rules and computer players on a clock of 17 frames a second) plays a
maze with computer players only (`ai=` levels, `seed=`), for the maze's time limit or until its
goal ends it, and reports the outcome, each player's tiles and cheese time, the longest time each
stood still with no reason the game gives, and how often each pushed, broke or built walls,
jumped, took and used power-ups.

`selection` (the end-to-end test) plays a seeded selection: GDA mazes of each size with three
computer players of levels 1, 2 and 3 (each level in each start place once), a cheese hunt, MULTI
mazes with a player on every start cell, and a decoy; then the level comparison, the timed 12 x 12
and 16 x 16 GDA mazes with the three levels in each start place, each with twenty seeds. It checks
that every level ends, that nobody stands still longer than the stuck time plus its re-plan
interval with no reason the game gives, that walls and power-ups are used as the levels allow
(every level pushes and breaks walls and takes and uses power-ups, a higher level jumps more over
slippery and sticky floor, a decoy takes and uses none), and that over the GDA runs a higher level
claims more tiles on average than a lower one; the means are printed. `table` plays every GDA maze with levels 1, 2, 3 and
every MULTI maze with as many players as start cells, and prints the table.

  computer_players.py <dist> <install tool> selection|table
"""
import os
import shutil
import sys
import tempfile

import common
from support import level_simulation
from support.level_simulation import fields, numbers

LEVEL_NAMES = {1: "L1", 2: "L2", 3: "L3", 4: "L4", 5: "decoy"}
ROTATIONS = [[1, 2, 3], [2, 3, 1], [3, 1, 2]]
# name, maze, levels; GDA sizes 8 (1-16), 12 (17-34), 16 (35-50); level 19 a cheese hunt.
# The selection: each level in each start place of an 8 x 8 maze, mazes of each size, a cheese hunt,
# two MULTI mazes and a decoy; every one with a time limit, so that each ends however the tiles
# change hands (a share goal alone is not always reached by players taking tiles from each other).
SELECTION = [("Level05.maz %s" % "".join(map(str, levels)), "Level05.maz", levels) for levels in ROTATIONS]
SELECTION += [
    ("Level27.maz 123", "Level27.maz", [1, 2, 3]),
    ("Level31.maz 231", "Level31.maz", [2, 3, 1]),
    ("Level35.maz 312", "Level35.maz", [3, 1, 2]),
    ("Level41.maz 123", "Level41.maz", [1, 2, 3]),
    ("cheese Level19.maz", "Level19.maz", [1, 2, 3]),
    ("Multi4.maz", "Multi4.maz", [1, 2, 3, 3]),
    ("Multi6.maz", "Multi6.maz", [3, 2, 1, 3, 2, 1]),
    ("decoy Level17.maz", "Level17.maz", [3, 5, 2]),
]
SEED = 38
# The level comparison: the levels differ most in how often they jump over slippery and sticky
# floor, which shows in the larger mazes played to their time limit; a single run's tiles depend
# so much on the start places and on who takes whose tiles that only many runs tell the levels
# apart.
COMPARED_MAZES = ["Level%02d.maz" % level for level in (17, 23, 27, 31, 35, 41, 43, 47)]
COMPARED_SEEDS = range(1, 21)
COMPARISON = [("%s %s seed %d" % (maze, "".join(map(str, levels)), seed), maze, levels, seed)
              for maze in COMPARED_MAZES for levels in ROTATIONS for seed in COMPARED_SEEDS]
# LevelSim plays a maze without a time limit for an hour of game time at the most.
SIMULATED_HOUR = 3600


def arguments(maze, levels, seed):
    return ["maze=" + maze, "ai=" + ",".join(map(str, levels)), "seed=%d" % seed]


def play(dist, tool, folder, name, maze, levels):
    return read_run(name, maze, level_simulation.run(dist, tool, folder, name, arguments(maze, levels, SEED)))


def play_comparison(dist, tool, folder):
    """The comparison's runs, all in one installation: they differ only in their switches."""
    place = os.path.join(folder, "comparison")
    os.makedirs(place)
    env = common.headless_environment(place)
    common.install(tool, dist, env)
    program = os.path.join(place, level_simulation.APP)
    shutil.copy2(os.path.join(dist, level_simulation.APP), program)
    runs = []
    for name, maze, levels, seed in COMPARISON:
        result = common.run([program] + arguments(maze, levels, seed), env=env, cwd=place, capture_output=True,
                            text=True, timeout=common.limit(120))
        common.require("%s: the simulation ran" % name, result.returncode == 0,
                       "status %d\n%s" % (result.returncode, result.stderr[-2000:]))
        common.expect("%s: no error box" % name, "[message box]" not in result.stdout + result.stderr,
                      result.stdout[-2000:] + result.stderr[-2000:])
        runs.append(read_run(name, maze, result.stdout.splitlines()))
    return runs


def read_run(name, maze, log):
    ends = [fields(line) for line in log if line.startswith("outcome ")]
    computers = [fields(line) for line in log if line.startswith("computers ")]
    common.require("%s: the outcome and the computer players reported" % name, len(ends) == 1 and len(computers) == 1,
                   "\n".join(log[-20:]))
    run = dict(ends[0])
    run.update(computers[0])
    run["name"] = name
    run["maze"] = maze
    return run


def row(run):
    levels = numbers(run["levels"])
    scores = numbers(run["scores"])
    cheese = numbers(run["cheese"])
    still = numbers(run["standstill"])
    cheese_maze = int(run["goal"]) & 0x8000
    players = " ".join("%s:%d%s" % (LEVEL_NAMES.get(level, level), cheese[i] if cheese_maze else scores[i],
                                    "s" if cheese_maze else "")
                       for i, level in enumerate(levels))
    return "%-22s outcome %2s at %4ss  %-48s still %4.1fs" % (
        run["name"], run["final"], run["game-seconds"], players, max(still) / 1000.0 if still else 0)


def check(runs):
    claimed = {1: [], 2: [], 3: []}
    actions = ("pushes", "breaks", "builds", "pickups", "uses", "jumps")
    used = {level: dict.fromkeys(actions, 0) for level in (1, 2, 3)}
    for run in runs:
        name = run["name"]
        common.expect("%s: the level ended by its goal or its time within the simulation's hour" % name,
                      int(run["game-seconds"]) < SIMULATED_HOUR, str(run))
        levels = numbers(run["levels"])
        still = numbers(run["standstill"])
        allowed = numbers(run["allowed"])
        for i, level in enumerate(levels):
            common.expect("%s: player %d (level %d) stood still %d ms, at most %d" % (
                name, i, level, still[i], allowed[i]), still[i] <= allowed[i])
        for key in actions:
            counts = numbers(run[key])
            for count, level in zip(counts, levels):
                if level in used:
                    used[level][key] += count
            if key in ("pickups", "uses") and 5 in levels:
                decoy = levels.index(5)
                common.expect("%s: the decoy takes and uses nothing (%s %d)" % (name, key, counts[decoy]),
                              counts[decoy] == 0)
        if name.startswith("Level") and not int(run["goal"]) & 0x8000:
            for level, tiles in zip(levels, numbers(run["scores"])):
                if level in claimed:
                    claimed[level].append(tiles)
    means = {level: sum(t) / len(t) for level, t in claimed.items() if t}
    if common.expect("the GDA runs give each level a mean", len(means) == 3, str(claimed)):
        common.expect("a higher level claims more tiles on average: %s" % means,
                      means[1] < means[2] < means[3])
    # Every level pushes and breaks walls, takes power-ups and uses them; a higher level jumps
    # more often over slippery and sticky floor.
    for level, counts in used.items():
        common.expect("level %d pushes and breaks walls: %s" % (level, counts),
                      counts["pushes"] > 0 and counts["breaks"] > 0)
        common.expect("level %d takes power-ups and uses them: %s" % (level, counts),
                      counts["pickups"] > 0 and counts["uses"] > 0)
    common.expect("a higher level jumps more: %s" % used, used[1]["jumps"] < used[2]["jumps"] < used[3]["jumps"])
    return means, used


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    mode = sys.argv[3]
    if mode == "table":
        gda = sorted(f for f in os.listdir(os.path.join(dist, "DATARAW", "MAZES", "GDA")) if f.lower().endswith(".maz"))
        plays = [(maze, maze, [1, 2, 3]) for maze in gda]
        plays += [("Multi%d.maz" % n, "Multi%d.maz" % n, [1 + i % 3 for i in range(n)]) for n in range(2, 9)]
    else:
        plays = SELECTION
    runs = []
    with tempfile.TemporaryDirectory() as folder:
        for name, maze, levels in plays:
            run = play(dist, tool, folder, name, maze, levels)
            print(row(run), flush=True)
            runs.append(run)
        if mode != "table":
            runs += play_comparison(dist, tool, folder)
    means, used = check(runs)
    print("mean tiles by level over %d GDA runs: %s; actions by level: %s" % (
        sum(1 for run in runs if run["name"].startswith("Level") and not int(run["goal"]) & 0x8000),
        ", ".join("L%d %.1f" % (level, mean) for level, mean in sorted(means.items())), used))
    common.report("computer players: %d mazes played to their end" % len(runs))


if __name__ == "__main__":
    main()
