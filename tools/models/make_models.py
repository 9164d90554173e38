#!/usr/bin/env python3
"""Writes the game's model set into the art folder: the text X files of the maze's objects, their
textures (ART\\ at 16 bits and ART\\8bit\\ at 8 bits), the UV animations (".uva") and the wall's
character file ("Wall2.met"). Sizes follow the maze: a cell is 10 units, an object stands on
y = 0 with its centre on the cell's centre.

usage: make_models.py <ART folder> [<stamp file>]
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "art"))

import bmpfile  # noqa: E402
from canvas import Canvas  # noqa: E402
import catalogue  # noqa: E402
import xwriter  # noqa: E402


def write_texture(art, name, paint, size=64):
    c = Canvas(size, size)
    paint(c, size)
    bmpfile.write_bmp16(os.path.join(art, name), c)
    bmpfile.write_bmp8(os.path.join(art, "8bit", name), c)


def write_uva(art, uva):
    lines = ["ANIMUV", "# steps", str(len(uva.steps)), "# frames", str(len(uva.frames))]
    lines.append(" ".join(str(steps) for steps, _ in uva.frames))
    lines.extend('"%s"' % texture for _, texture in uva.frames)
    for rect in uva.steps:
        lines.append(", ".join("%.4f" % v for v in rect))
    with open(os.path.join(art, uva.name), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    art = sys.argv[1]
    os.makedirs(os.path.join(art, "8bit"), exist_ok=True)
    for name, paint in catalogue.TEXTURES.items():
        write_texture(art, name, paint)
    for model in catalogue.models():
        xwriter.write_x(os.path.join(art, model.file_name), model)
    for uva in catalogue.UV_ANIMATIONS:
        write_uva(art, uva)
    with open(os.path.join(art, "Wall2.met"), "w", newline="\r\n") as f:
        f.write(catalogue.WALL_CHARACTER)
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w") as f:
            f.write("models written\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
