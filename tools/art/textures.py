"""The 3D textures: square pictures of flat blocks of colour, written in ART\\ (16 bits) and, at the
same size, in ART\\8bit\\ (8 bits on the shared palette). Every colour lies on the palette's colour
cube, so that both variants show the same colours; the blocks are large, so that most texels keep
their own colour even when a texture is filtered."""

import os

import bmpfile
from canvas import Canvas

SIZE = 64


class Texture:
    def __init__(self, name, paint):
        self.name = name
        self.paint = paint


def _tile(border, first, second):
    """A floor tile: a border and a checker of four blocks inside it."""
    def paint(c):
        c.rect(0, 0, SIZE, SIZE, border)
        half = SIZE // 2
        for bx in range(2):
            for by in range(2):
                colour = first if (bx + by) % 2 == 0 else second
                c.rect(4 + bx * (half - 4), 4 + by * (half - 4), half + bx * (half - 4), half + by * (half - 4),
                       colour)
    return paint


def _bricks(mortar, first, second):
    """A wall of bricks in two colours, courses of 16 texels, joints of 2 texels."""
    def paint(c):
        c.rect(0, 0, SIZE, SIZE, mortar)
        course = 16
        for row in range(SIZE // course):
            offset = 0 if row % 2 == 0 else 16
            for i in range(-1, SIZE // 32 + 1):
                x0 = i * 32 + offset
                colour = first if (row + i) % 2 == 0 else second
                c.rect(max(0, x0 + 1), row * course + 1, min(SIZE, x0 + 31), row * course + course - 1, colour)
    return paint


TEXTURES = [
    Texture("Tile01.bmp", _tile((51, 102, 51), (0, 153, 51), (0, 204, 102))),
    Texture("Tile02.bmp", _tile((51, 102, 102), (0, 153, 153), (51, 204, 153))),
    Texture("Wall01.bmp", _bricks((102, 0, 0), (204, 0, 0), (255, 51, 51))),
    Texture("Wall02.bmp", _bricks((153, 102, 0), (255, 204, 0), (255, 153, 0))),
    Texture("Wall03.bmp", _bricks((102, 51, 102), (153, 51, 204), (204, 102, 255))),
]


def write_textures(art):
    for texture in TEXTURES:
        c = Canvas(SIZE, SIZE)
        texture.paint(c)
        bmpfile.write_bmp16(os.path.join(art, texture.name), c)
        bmpfile.write_bmp8(os.path.join(art, "8bit", texture.name), c)
