#!/usr/bin/env python3
"""The maze viewer (MazeViewer, the game's own load rule) given mazes that the game cannot play: a
source of 20 x 20 cells, a cache whose head claims 20 x 20 cells, and a cache with a damaged wall
kind, each in the USER set of a copy of the installation's maze folders. Each ends in the fatal
error box with the game's text for a refused maze and the maze's file name, draws nothing (no
screen shot is written) and leaves no cache behind for the refused source.

  maze_bad_input.py <dist> <install tool> <mazetool>
"""
import os
import shutil
import sys
import tempfile

import common
from common import expect
from support.maze_sheets import maze_sheet

APP = "MazeViewer"
SCRIPT = """0 activate
300 keydown F12
450 keyup F12
900 close
"""
REFUSED = "The maze is not one the game can play"
# Where a cache's body starts is found from its description, which lies 32 bytes in.
DESCRIPTION = b"A small test maze"
WIDTH, HEIGHT, HEAD_SIZE, CELL_WALL_B_KIND = 160, 164, 439, 3


def tree(dist, work):
    """A tree of the installation whose maze folders are copies (so the test can add mazes); every
    other entry is a link to the installation's."""
    root = os.path.join(work, "dist")
    os.makedirs(root)
    for entry in os.listdir(dist):
        if entry in ("DATA", "DATARAW"):
            os.makedirs(os.path.join(root, entry))
            for inner in os.listdir(os.path.join(dist, entry)):
                source = os.path.join(dist, entry, inner)
                if inner == "MAZES":
                    shutil.copytree(source, os.path.join(root, entry, inner))
                else:
                    os.symlink(source, os.path.join(root, entry, inner))
        else:
            os.symlink(os.path.join(dist, entry), os.path.join(root, entry))
    return root


def sized(sheet, side):
    """The sheet with its width and height cells (line 4, cells 4 and 8) set to `side`."""
    lines = sheet.split("\r\n")
    cells = lines[3].split(",")
    cells[3] = cells[7] = str(side)
    lines[3] = ",".join(cells)
    return "\r\n".join(lines)


def damaged_cache(mazetool, work, name, change):
    """A cache made by mazetool from a good source, then changed at the body's offsets by `change`."""
    source = os.path.join(work, name + ".src")
    with open(source, "w", newline="") as file:
        file.write(maze_sheet())
    cache = os.path.join(work, name)
    common.run([mazetool, "parse", source, cache], timeout=60, check=True, capture_output=True)
    with open(cache, "rb") as file:
        data = bytearray(file.read())
    body = data.find(DESCRIPTION) - 32
    common.require("%s: the cache's body is found" % name, body >= 0)
    change(data, body)
    return bytes(data)


def view(root, tool, work, maze):
    place = os.path.join(work, maze + ".run")
    os.makedirs(place)
    env = common.headless_environment(place, SCRIPT)
    common.install(tool, root, env)
    program = os.path.join(place, APP)
    shutil.copy2(os.path.join(root, APP), program)
    return place, common.run([program, "maze=" + maze], env=env, cwd=place, capture_output=True, text=True,
                             timeout=common.limit(60))


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    mazetool = sys.argv[3]
    with tempfile.TemporaryDirectory() as work:
        root = tree(dist, work)
        user_source = os.path.join(root, "DATARAW", "MAZES", "USER")
        user_cache = os.path.join(root, "DATA", "MAZES", "USER")
        os.makedirs(user_source, exist_ok=True)
        os.makedirs(user_cache, exist_ok=True)

        with open(os.path.join(user_source, "Big20.maz"), "w", newline="") as file:
            file.write(sized(maze_sheet("Big"), 20))

        def claim_twenty(data, body):
            data[body + WIDTH] = data[body + HEIGHT] = 20

        def damage_wall(data, body):
            at = body + HEAD_SIZE + CELL_WALL_B_KIND
            data[at:at + 2] = b"\xff\x7f"

        with open(os.path.join(user_cache, "Wide20.maz"), "wb") as file:
            file.write(damaged_cache(mazetool, work, "Wide20.maz", claim_twenty))
        with open(os.path.join(user_cache, "BadWall.maz"), "wb") as file:
            file.write(damaged_cache(mazetool, work, "BadWall.maz", damage_wall))

        for maze, what in (("Big20.maz", "a source of 20 x 20 cells"), ("Wide20.maz", "a cache of 20 x 20 cells"),
                           ("BadWall.maz", "a cache with a damaged wall kind")):
            place, result = view(root, tool, work, maze)
            output = result.stdout + result.stderr
            expect("%s: refused" % what, result.returncode != 0, "status 0\n" + output)
            expect("%s: the game's text for a refused maze" % what, REFUSED in output, output)
            expect("%s: not a file that cannot be opened" % what, "could not be opened" not in output, output)
            expect("%s: names %s" % (what, maze), maze in output, output)
            expect("%s: no abort" % what, "terminate called" not in output and "Sanitizer" not in output, output)
            expect("%s: nothing drawn" % what, not os.path.exists(os.path.join(place, "Tssr0000.bmp")))
        expect("the refused source leaves no cache", not os.path.exists(os.path.join(user_cache, "Big20.maz")))
    common.report("maze viewer: a maze of the wrong size or with a damaged wall is refused with the game's text")


if __name__ == "__main__":
    main()
