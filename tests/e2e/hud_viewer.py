#!/usr/bin/env python3
"""End-to-end check of the head-up display: the maze viewer (MazeViewer hud=1) draws a GDA maze
with the HUD over it in one render mode (0: the device, 1: the engine's 8-bit rasteriser, 2: the
device's emulation) at 640 x 480 or at 320 x 200 (hud=low), with a scripted local player that picks up the maze's first
carryable power-up and then walks along its row claiming tiles. Four screen shots are read back
with an independent BMP reader and the HUD font's own bitmap:
- the panel's time reads the seconds the viewer logged, counting down between shots;
- the local player's row reads its share in whole percent (halves up, computed here from the
  logged tile count) and the share rises as the player claims tiles;
- after the pick-up the icon spot shows the carried power-up's picture;
- the mini-map, whose square is placed and turned here by the display's own rule, shows the
  claimed cells in the player's colour, upright and again after the camera turned;
- after the HUD key the display mode steps on and the panel is gone.

  hud_viewer.py <dist> <install tool> <render mode> <high|low>
"""
import math
import os
import shutil
import sys
import tempfile

import common
from common import read_bmp
from support.maze_viewing import Glyphs, LAYOUTS, fields

APP = "MazeViewer"
MAZES = {"high": ("Level16.maz", 8), "low": ("Level35.maz", 16)}
# Shots: at the start; after the pick-up and two steps; after the camera turned; after the HUD key.
SCRIPT = """0 activate
300 keydown F12
450 keyup F12
600 keydown W
750 keyup W
900 keydown W
1050 keyup W
1200 keydown W
1350 keyup W
3500 keydown F12
3650 keyup F12
3800 keydown O
3950 keyup O
4200 keydown F12
4350 keyup F12
4600 keydown H
4750 keyup H
5000 keydown F12
5150 keyup F12
5400 close
"""
SHOTS = ("Tssr0000.bmp", "Tssr0001.bmp", "Tssr0002.bmp", "Tssr0003.bmp")
PLAYER_ZERO = (16, 247, 204)
CARRIED_PICTURES = {0x2847: "pq34b000.bmp", 0x2846: "pq35b000.bmp", 0x2848: "pq36b000.bmp", 0x2844: "pq37b000.bmp",
                    0x2843: "pq38b000.bmp", 0x2841: "pq39b000.bmp", 0x2845: "pq39b030.bmp", 0x2842: "pq41b000.bmp"}


def art_variant(mode, resolution):
    if mode == 1:
        return "8bit" if resolution == "low" else "8bitHi"
    return "lowres" if resolution == "low" else ""


def map_point(width, side, heading, shown, scale, column, row):
    """Where the middle of a cell falls on the screen: the square's corners as the display places
    and turns them, the cell's middle texel between them."""
    q = side / 2
    cx, cy = width - 6 - q, 5 + q
    a = -heading
    cs, sn = math.cos(a), math.sin(a)
    cs = 0.0 if abs(cs) < 0.0001 else cs
    sn = 0.0 if abs(sn) < 0.0001 else sn
    p1 = (cx + q * (sn - cs), cy - q * (sn + cs))  # texel (0, last row)
    p2 = (cx + q * (cs + sn), cy + q * (sn - cs))  # texel (0, 0)
    p3 = (cx + q * (cs - sn), cy + q * (sn + cs))  # texel (last column, 0)
    tx = (column * (scale + 1) + (scale - 1) / 2 + 0.5) / shown
    ty = (row * (scale + 1) + (scale - 1) / 2 + 0.5) / shown
    x = p2[0] + tx * (p3[0] - p2[0]) + ty * (p1[0] - p2[0])
    y = p2[1] + tx * (p3[1] - p2[1]) + ty * (p1[1] - p2[1])
    return round(x - 0.5), round(y - 0.5)


def near(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def run(dist, tool, mode, resolution, folder):
    maze, side = MAZES[resolution]
    env = common.headless_environment(folder, SCRIPT)
    common.install(tool, dist, env)
    program = os.path.join(folder, APP)
    shutil.copy2(os.path.join(dist, APP), program)
    switches = {0: [], 1: ["/M"], 2: ["/S"]}[mode]
    word = "hud=low" if resolution == "low" else "hud=1"
    result = common.run([program, "maze=" + maze, word] + switches, env=env, cwd=folder, capture_output=True,
                        text=True, timeout=common.limit(120))
    common.require("the viewer ran", result.returncode == 0,
                   "status %d\n%s\n%s" % (result.returncode, result.stdout, result.stderr))
    return result.stdout.splitlines(), side


def check(dist, folder, log, side, mode, resolution):
    layout = LAYOUTS[resolution]
    width, height = (320, 200) if resolution == "low" else (640, 480)
    hud = [line for line in log if line.startswith("hud cell=")]
    common.require("the HUD is built", len(hud) == 1, "\n".join(log))
    built = fields(hud[0])
    common.expect_equal("the map texture", built["texture"], "yes")
    scale = layout["scales"][side]
    common.expect_equal("the map scale", int(built["scale"]), scale)
    shots_logged = [fields(line) for line in log if line.startswith("shot ")]
    common.require("four shots logged", len(shots_logged) == 4, "\n".join(log))
    walks = [fields(line) for line in log if line.startswith("walk ")]
    common.require("three steps logged", len(walks) == 3, "\n".join(log))
    shots = [read_bmp(os.path.join(folder, name)) for name in SHOTS]
    for shot in shots:
        common.require("shot size", (shot.width, shot.height) == (width, height), str((shot.width, shot.height)))
    art = os.path.join(dist, "ART", art_variant(mode, resolution))
    glyphs = Glyphs(os.path.join(art, layout["font"]), layout["cell"])

    # Time and share read back from the panel.
    first, walked = shots[0], shots[1]
    cells = int(built["cells"])
    for shot, state in ((first, shots_logged[0]), (walked, shots_logged[1])):
        seconds = int(state["seconds"])
        text = glyphs.read(shot, *layout["time"], len("%d:%02d" % (seconds // 60, seconds % 60)))
        common.expect_equal("the time left reads", text, "%d:%02d" % (seconds // 60, seconds % 60))
        share = glyphs.read(shot, *layout["share"], 3).strip()
        want = math.floor(100 * int(state["score"]) / cells + 0.5)
        common.expect_equal("the local player's share reads", share, str(want))
    common.expect("the time counts down", int(shots_logged[1]["seconds"]) < int(shots_logged[0]["seconds"]),
                  str(shots_logged))
    common.expect("the share rises", int(shots_logged[1]["score"]) > int(shots_logged[0]["score"]), str(shots_logged))

    # The carried power-up's picture at the icon spot.
    carried = int(shots_logged[1]["carried"])
    common.require("a carryable power-up was picked up", carried in CARRIED_PICTURES, str(shots_logged[1]))
    picture = read_bmp(os.path.join(art, CARRIED_PICTURES[carried]))
    same, total = common.picture_shown(walked.colour, picture, layout["icon"], 24)
    common.expect("the icon spot shows %s (%d of %d pixels)" % (CARRIED_PICTURES[carried], same, total),
                  total > 0 and same >= total * 0.9)

    # The claimed cells on the mini-map, upright and turned with the camera.
    shown = side * (scale + 1) - 1
    square = 128 if width >= 640 else (shown if mode == 1 else 64)
    row = int(walks[-1]["cell"].split(",")[1])
    last = int(walks[-1]["cell"].split(",")[0])
    claimed = [int(w["cell"].split(",")[0]) for w in walks[:-1]]
    common.require("claimed cells behind the player", claimed and last not in claimed, str(walks))
    tolerance = 40 if mode == 1 else 16
    for shot, heading_byte in ((walked, int(shots_logged[1]["heading"])), (shots[2], int(shots_logged[2]["heading"]))):
        heading = heading_byte * 2 * math.pi / 256
        for column in claimed:
            x, y = map_point(width, square, heading, shown, scale, column, row)
            # A cell may be as small as 3 screen pixels: the point or a pixel beside it.
            around = [shot.colour(x + dx, y + dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1)]
            common.expect("cell %d,%d on the map at %s, heading %d, shows the player's colour (%s)"
                          % (column, row, (x, y), heading_byte, around[4]),
                          any(near(colour, PLAYER_ZERO, tolerance) for colour in around))
    common.expect("the camera turned", int(shots_logged[2]["heading"]) != int(shots_logged[1]["heading"]))

    # The HUD key steps the mode on: 3 (panel and map) becomes 4 (nothing).
    common.expect_equal("the mode after the key", int(shots_logged[3]["mode"]), 4)
    tx, ty = layout["time"]
    seconds = int(shots_logged[3]["seconds"])
    time_text = "%d:%02d" % (seconds // 60, seconds % 60)
    gone = glyphs.read(shots[3], tx, ty, len(time_text))
    common.expect("no time text once the HUD is off (read %r)" % gone, gone != time_text)
    backdrop = shots[1].colour(2, 2)
    common.expect("the panel's backdrop is gone (%s at 2,2 before, %s after)" % (backdrop, shots[3].colour(2, 2)),
                  not near(shots[3].colour(2, 2), backdrop, 4))


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    mode = int(sys.argv[3])
    resolution = sys.argv[4]
    with tempfile.TemporaryDirectory() as folder:
        log, side = run(dist, tool, mode, resolution, folder)
        check(dist, folder, log, side, mode, resolution)
    common.report("head-up display in render mode %d at %s resolution: time, share, carried icon, mini-map and "
                  "mode key" % (mode, resolution))


if __name__ == "__main__":
    main()
