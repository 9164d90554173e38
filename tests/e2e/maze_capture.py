#!/usr/bin/env python3
"""End-to-end check of the device benchmark's "game maze": the maze viewer draws a GDA maze of 16
cells a side in render mode 0 and records its first frame's 3D device calls; the frame timing tool
draws that frame again with the software device and with Mesa (a renderer we did not write) for a
few frames. The two pictures, read back with an independent PPM reader, must agree, and the
device's must match the viewer's own screen shot of the same view.

  maze_capture.py <dist> <install tool> <frame timing tool>
"""
import os
import shutil
import sys
import tempfile

import common
from common import read_bmp

APP = "MazeViewer"
MAZE = "Level35.maz"
SCRIPT = """0 activate
100 keydown F12
250 keyup F12
400 close
"""


def read_ppm(path):
    """Answers (width, height, rows of (r, g, b))."""
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    common.require("%s: a binary PPM" % path, fields[0] == b"P6" and fields[3] == b"255", str(fields))
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos:pos + width * height * 3]
    common.require("%s: whole" % path, len(pixels) == width * height * 3)
    rows = [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]
    return width, height, rows


def share_apart(a, b, levels):
    """The share of pixels with a channel more than `levels` apart."""
    apart = sum(1 for row_a, row_b in zip(a, b) for p, q in zip(row_a, row_b)
                if any(abs(x - y) > levels for x, y in zip(p, q)))
    return apart / (len(a) * len(a[0]))


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    timing = sys.argv[3]
    with tempfile.TemporaryDirectory() as folder:
        env = common.headless_environment(folder, SCRIPT)
        common.install(tool, dist, env)
        program = os.path.join(folder, APP)
        shutil.copy2(os.path.join(dist, APP), program)
        frame = os.path.join(folder, "game.frame")
        result = common.run([program, "maze=" + MAZE, "capture=" + frame], env=env, cwd=folder, capture_output=True,
                            text=True, timeout=common.limit(120))
        common.require("the viewer ran", result.returncode == 0,
                       "status %d\n%s\n%s" % (result.returncode, result.stdout, result.stderr))
        captured = [line for line in result.stdout.splitlines() if line.startswith("capture ")]
        common.require("the viewer recorded a frame", len(captured) == 1 and "not written" not in captured[0],
                       result.stdout)
        triangles = int(captured[0].split("triangles=")[1])
        common.expect("the frame holds the maze's triangles (%d)" % triangles, triangles > 1000)

        prefix = os.path.join(folder, "replay-")
        result = common.run([timing, "2", prefix, "game=" + frame], capture_output=True, text=True,
                            timeout=common.limit(300))
        common.require("the timing tool drew the game maze", result.returncode == 0 and "game maze: device" in result.stdout,
                       "status %d\n%s\n%s" % (result.returncode, result.stdout, result.stderr))
        _, _, device = read_ppm(prefix + "game.ppm")
        _, _, mesa = read_ppm(prefix + "game-mesa.ppm")
        apart = share_apart(device, mesa, 48)
        common.expect("the device and Mesa draw the same frame (%.3f of the pixels apart)" % apart, apart < 0.05)

        # The shot's frame differs from the recorded one only in the portals' animation.
        shot = read_bmp(os.path.join(folder, "Tssr0000.bmp"))
        shown = [[tuple(shot.rows[y][x][:3]) for x in range(shot.width)] for y in range(shot.height)]
        apart = share_apart(device, shown, 8)
        common.expect("the drawn-again frame is the viewer's picture (%.3f of the pixels apart)" % apart, apart < 0.02)
    common.report("game maze: the viewer's frame recorded and drawn again alike by the device and by Mesa")


if __name__ == "__main__":
    main()
