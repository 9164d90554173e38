#!/usr/bin/env python3
"""End-to-end check of the power-ups: the maze viewer's power-up run (powerups=1) lays a power-up of
each kind, made by the game's factory, on the hero's cell (on the second character's for the camera
curse, which acts on the others); a jump (left shift) takes it and the use button (left control)
uses a carried one. Checked from the viewer's log of effects and from the screen shots:
- speed: the hero runs at 1.5 times its speed; strength: it holds the strength power-up;
- colour curse: the tiles the second character claims take the hero's colour;
- camera curse: the hero is camera-cursed and the camera spins between two shots;
- freeze: the second character is frozen and stands where it was;
- zap: held three seconds, the hero lands three cells on, with the flash;
- spool: the decoy stands in the maze; tile bomb: a block of tiles takes the hero's colour;
- grenade: thrown, flying (a shot while it flies), landing with its flash over the tiles it claims;
- build and break: a wall more, a wall less; oil and glue: a slippery and a sticky tile laid.

  powerup_viewer.py <dist> <install tool> <render mode>
"""
import os
import shutil
import sys
import tempfile

import common
from common import read_bmp
from support.maze_viewing import fields

APP = "MazeViewer"
SWITCHES = {0: [], 1: ["/M"], 2: ["/S"]}
MAZE = "Level09.maz"
STEP_MS = 5
# Each station: its name, when it starts (N is pressed; the first is laid at the start), how long the
# use button is held (None: not used) and when, after the station's start, shots are taken.
STATIONS = [
    ("speed", 0, None, (2400,)),
    ("strength", 3500, None, (1500,)),
    ("colour", 5500, None, (3000,)),
    ("camera", 9000, None, (300, 900)),
    ("freeze", 11000, None, (2500,)),
    ("zap", 14000, 3200, (5300,)),
    ("spool", 20000, 150, (4000,)),
    ("bomb", 25000, 150, (3500,)),
    ("grenade", 29000, 1400, (3500, 3800, 4100, 6000)),
    ("build", 36000, 150, (4000,)),
    ("break", 41000, 150, (4000,)),
    ("oil", 46000, 150, (3000,)),
    ("glue", 50000, 150, (3000,)),
]
END_MS = 54000


def script():
    lines = ["0 activate", "200 keydown F12", "350 keyup F12"]

    def press(at, key, hold=150):
        lines.append("%d keydown %s" % (at, key))
        lines.append("%d keyup %s" % (at + hold, key))

    for name, start, use, shots in STATIONS:
        if start:
            press(start, "N")
        press(start + 400, "LSHIFT")  # the jump takes the power-up
        if name == "speed":
            press(start + 1600, "UP", 1400)
        if use is not None:
            press(start + 1800, "LCONTROL", use)
        for at in shots:
            press(start + at, "F12")
    lines.append("%d close" % END_MS)
    lines.sort(key=lambda line: int(line.split()[0]))
    return "\n".join(lines) + "\n"


def run(dist, tool, mode, folder):
    env = common.headless_environment(folder, script(), step_ms=STEP_MS)
    common.install(tool, dist, env)
    program = os.path.join(folder, APP)
    shutil.copy2(os.path.join(dist, APP), program)
    result = common.run([program, "maze=" + MAZE, "powerups=1"] + SWITCHES[mode], env=env, cwd=folder,
                        capture_output=True, text=True, timeout=common.limit(240))
    common.require("the viewer ran", result.returncode == 0,
                   "status %d\n%s\n%s" % (result.returncode, result.stdout, result.stderr))
    return result.stdout.splitlines()


def by_station(log):
    """The log's lines of each station, in order."""
    found = {}
    current = None
    for line in log:
        if line.startswith("station "):
            current = line.split()[2]
            found[current] = []
        elif current:
            found[current].append(line)
    return found


def effects(lines):
    return [fields(line) for line in lines if line.startswith("effects ")]


def tiles(entry):
    mine, theirs = entry["tiles"].split("/")
    return int(mine), int(theirs)


def shots_with_effects(lines):
    """Each shot line of the station with the effects line logged last before it."""
    last = None
    found = []
    for line in lines:
        if line.startswith("effects "):
            last = fields(line)
        elif line.startswith("shot "):
            found.append((fields(line), last))
    return found


def check(folder, log, mode):
    stations = by_station(log)
    names = [name for name, *_ in STATIONS]
    common.require("every station was reached", list(stations) == names, str(list(stations)))
    expect = common.expect
    e = {name: effects(lines) for name, lines in stations.items()}

    expect("speed: the hero runs at 1.5 times its speed",
           any(x["speed"] == "1.50" and "0x2831" in x["held"] for x in e["speed"]), str(e["speed"][-3:]))
    expect("strength: the hero holds it", any("0x2832" in x["held"] for x in e["strength"]), str(e["strength"][-3:]))

    forced = [x for x in e["colour"] if x["forced"] == "0"]
    expect("colour: the hero's colour is forced", forced, str(e["colour"][-3:]))
    if forced:
        expect("colour: the second character claims tiles in the hero's colour",
               tiles(forced[-1])[0] > tiles(forced[0])[0] and tiles(forced[-1])[1] == tiles(forced[0])[1],
               "%s -> %s" % (forced[0]["tiles"], forced[-1]["tiles"]))

    expect("camera: the hero is camera-cursed", any(x["heroflags"] == "0x10" for x in e["camera"]),
           str(e["camera"][-3:]))
    headings = [shot["heading"] for shot, _ in shots_with_effects(stations["camera"])]
    expect("camera: the view spins between the shots", len(set(headings)) == 2, str(headings))

    frozen = [x for x in e["freeze"] if x["otherflags"] == "0x20"]
    expect("freeze: the second character is frozen", frozen, str(e["freeze"][-3:]))
    expect("freeze: and stands where it was", frozen and len({x["other"] for x in frozen}) == 1,
           str([x["other"] for x in frozen]))

    zap_cells = [fields(line)["cell"] for line in stations["zap"] if line.startswith("hero cell=")]
    expect("zap: the hero lands three cells on", "3,2" in zap_cells, str(zap_cells))
    expect("zap: with its flash", any(int(x["flashes"]) > 0 for x in e["zap"]))

    expect("spool: the decoy is out", any("decoy" in x for x in e["spool"]), str(e["spool"][-3:]))

    bomb = [tiles(x)[0] for x in e["bomb"]]
    expect("bomb: a block of tiles takes the hero's colour",
           any(b - a >= 12 for a, b in zip(bomb, bomb[1:])), str(bomb))

    flying = [x["grenade"] for x in e["grenade"] if "grenade" in x]
    heights = {int(g.split(":")[1]) for g in flying}
    expect("grenade: it flies up and down", len(heights) >= 5 and max(heights) > 15, str(flying))
    landed = [x for x in e["grenade"] if int(x["flashes"]) > 0]
    expect("grenade: it lands with its flash", landed, str(e["grenade"][-3:]))
    grenade_tiles = [tiles(x)[0] for x in e["grenade"]]
    expect("grenade: the tiles where it lands take the hero's colour",
           any(b - a >= 6 for a, b in zip(grenade_tiles, grenade_tiles[1:])), str(grenade_tiles))
    grenade_shots = shots_with_effects(stations["grenade"])
    expect("grenade: a shot while it flies", any(last and "grenade" in last for _, last in grenade_shots),
           str(grenade_shots))

    for name, change in (("build", 1), ("break", -1)):
        walls = [int(x["walls"]) for x in e[name]]
        expect("%s: a wall %s" % (name, "more" if change > 0 else "less"),
               any(b - a == change for a, b in zip(walls, walls[1:])), str(walls))
    expect("oil: a slippery tile laid", any(x["slippery"] == "1" for x in e["oil"]), str(e["oil"][-3:]))
    expect("glue: a sticky tile laid", any(x["sticky"] == "1" for x in e["glue"]), str(e["glue"][-3:]))

    shots = sorted(name for name in os.listdir(folder) if name.startswith("Tssr") and name.endswith(".bmp"))
    shot_lines = [line for line in log if line.startswith("shot ")]
    wanted = 1 + sum(len(s) for *_, s in STATIONS)
    common.require("the shots were written", len(shots) == len(shot_lines) == wanted,
                   "%d %d of %d" % (len(shots), len(shot_lines), wanted))
    pictures = [read_bmp(os.path.join(folder, name)) for name in shots]
    for name, picture in zip(shots, pictures):
        common.require("%s: size" % name, (picture.width, picture.height) == (640, 480))
    for (a, pa), (b, pb) in zip(zip(shots, pictures), zip(shots[1:], pictures[1:])):
        changed = sum(1 for y in range(0, 480, 4) for x in range(0, 640, 4) if pa.rows[y][x] != pb.rows[y][x])
        expect("%s and %s differ" % (a, b), changed > 20, str(changed))
    if mode == 1:
        return
    # The pictures of each station, in order; the first shot is taken before the first station.
    taken = iter(pictures[1:])
    of = {name: [next(taken) for _ in at] for name, _, _, at in STATIONS}
    blue = {name: [light_blue(p) for p in shown] for name, shown in of.items()}
    expect("bomb: the block shows the hero's colour", blue["bomb"][0] > blue["spool"][0] + 100,
           "%s after %s" % (blue["bomb"], blue["spool"]))
    expect("grenade: the tiles where it landed show the hero's colour", blue["grenade"][-1] > blue["grenade"][0] + 50,
           str(blue["grenade"]))


def light_blue(picture):
    """How many of every fourth pixel show the first player colour, light blue, or a tile still
    fading towards it (the unclaimed floor is a greyish blue, far redder and less green)."""
    return sum(1 for y in range(0, 480, 4) for x in range(0, 640, 4)
               if picture.rows[y][x][0] < 80 and picture.rows[y][x][1] > 200 and picture.rows[y][x][2] > 170)


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    mode = int(sys.argv[3])
    with tempfile.TemporaryDirectory() as folder:
        check(folder, run(dist, tool, mode, folder), mode)
    common.report("power-up viewer mode %d: every power-up kind taken and used, its effect logged and shot" % mode)


if __name__ == "__main__":
    main()
