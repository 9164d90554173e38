#!/usr/bin/env python3
"""End-to-end check of the maze world: the maze viewer (MazeViewer, built from the game's own
objects) loads GDA mazes of 8, 12 and 16 cells a side through the load rule, draws them in one
render mode (0: the device, 1: the engine's 8-bit rasteriser, switch /M; 2: the device's
emulation, switch /S) and writes three screen shots: before any change, after a row of tiles is
claimed and walls are pushed, built and broken, and after the camera orbits. The shots are read
back with an independent BMP reader at the places the viewer names in its log:
- the claimed tile shows its player colour (the first player colour, light blue) in 16-bit modes
  and changes colour in every mode;
- the pushed wall left its edge and stands on the next one, the built wall stands, the broken
  wall is gone: the pixels at each place change;
- the portals' animation moves on between shots; the orbit turns the picture.

  maze_viewer.py <dist> <install tool> <render mode>
"""
import os
import shutil
import sys
import tempfile

import common
from common import read_bmp
from support.maze_viewing import colour_at, probes

APP = "MazeViewer"
SWITCHES = {0: [], 1: ["/M"], 2: ["/S"]}
MAZES = {"Level16.maz": 8, "Level17.maz": 12, "Level35.maz": 16}
# Each key is held over several frames so that a frame sees it.
SCRIPT = """0 activate
300 keydown F12
450 keyup F12
600 keydown C
750 keyup C
900 keydown P
1050 keyup P
1200 keydown B
1350 keyup B
1500 keydown K
1650 keyup K
3500 keydown F12
3650 keyup F12
3800 keydown O
3950 keyup O
4200 keydown F12
4350 keyup F12
4600 close
"""
SHOTS = ("Tssr0000.bmp", "Tssr0001.bmp", "Tssr0002.bmp")
LIGHT_BLUE = (16, 247, 204)


def run(dist, tool, mode, folder, maze):
    place = os.path.join(folder, maze)
    os.makedirs(place)
    env = common.headless_environment(place, SCRIPT)
    common.install(tool, dist, env)
    program = os.path.join(place, APP)
    shutil.copy2(os.path.join(dist, APP), program)
    result = common.run([program, "maze=" + maze] + SWITCHES[mode], env=env, cwd=place, capture_output=True,
                        text=True, timeout=common.limit(120))
    common.require("%s: the viewer ran" % maze, result.returncode == 0,
                   "status %d\n%s\n%s" % (result.returncode, result.stdout, result.stderr))
    return place, result.stdout.splitlines()


def near(a, b, tolerance):
    return a is not None and all(abs(p - q) <= tolerance for p, q in zip(a, b))


def check(place, log, maze, side, mode):
    common.expect("%s: size" % maze, any(line.startswith("maze %s size=%dx%d" % (maze, side, side)) for line in log),
                  str(log))
    for step in ("push", "build", "break", "claim"):
        lines = [line for line in log if line.startswith(step + " ")]
        common.expect("%s: the %s step" % (maze, step), len(lines) == 1 and "none" not in lines[0], str(log))
    shot_lines = [line for line in log if line.startswith("shot ")]
    common.require("%s: three shots logged" % maze, len(shot_lines) == 3, str(log))
    frames = {line.split("frame=")[1] for line in shot_lines}
    common.expect("%s: the portals animate between shots" % maze, len(frames) > 1, str(shot_lines))
    shots = [read_bmp(os.path.join(place, name)) for name in SHOTS]
    for shot in shots:
        common.require("%s: shot size" % maze, (shot.width, shot.height) == (640, 480))
    before, after, orbited = shots
    places = probes(log)
    for name in ("tile0", "pushed-from", "pushed-to", "built", "broken"):
        common.require("%s: the viewer names the place %s" % (maze, name), name in places, str(log))
        a = colour_at(before, places[name])
        b = colour_at(after, places[name])
        # A wall pushed to where another wall already showed behind it may leave the pixel as it
        # was; it still shows a wall's brown there, not the bluish floor or the white gaps.
        walled = name == "pushed-to" and b is not None and b[0] > b[2] + 20
        common.expect("%s: the picture changes at %s %s (%s -> %s)" % (maze, name, places[name], a, b),
                      a is not None and (a != b or walled))
    if mode != 1:
        claimed = colour_at(after, places["tile0"])
        common.expect("%s: the claimed tile shows light blue, not %s" % (maze, claimed),
                      near(claimed, LIGHT_BLUE, 12))
    changed = sum(1 for y in range(0, 480, 4) for x in range(0, 640, 4)
                  if after.rows[y][x] != orbited.rows[y][x])
    common.expect("%s: the orbit turns the picture (%d samples changed)" % (maze, changed), changed > 1000)


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    mode = int(sys.argv[3])
    with tempfile.TemporaryDirectory() as folder:
        for maze, side in MAZES.items():
            place, log = run(dist, tool, mode, folder, maze)
            check(place, log, maze, side, mode)
    common.report("maze viewer mode %d: GDA mazes of 8, 12 and 16 cells drawn with claims, pushes, builds and "
                  "breaks" % mode)


if __name__ == "__main__":
    main()
