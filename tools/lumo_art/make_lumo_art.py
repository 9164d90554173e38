#!/usr/bin/env python3
"""Writes the gem puzzle's pictures and gem meshes into one folder:

  BOARD.bmp    320 x 320, 24 bits: the board, a wooden frame round 9 x 9 stone tiles
  S1-S6.bmp    128 x 128, 24 bits: the gem colours (never pure black, which is transparent)
  S7.bmp       128 x 128, 8 bits with a palette of its own
  SHADOW.bmp   128 x 128, 24 bits: a soft dark blob, black (transparent) in the corners
  SPHERE1-4.x  binary X spheres of radius 45 with 18, 38, 42 and 92 vertices
  TOOLBAR.bmp  176 x 15, 24 bits: the toolbar's eleven 16 x 15 buttons in order
  ICON.bmp     32 x 32, 24 bits: the program's icon, a gem

usage: make_lumo_art.py <folder>
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
import bmpfile  # noqa: E402
from canvas import Canvas, mix  # noqa: E402

import xfile_binary  # noqa: E402

BOARD_SIZE = 320
FRAME = 8  # the rims and outer sides sample the outermost 0.02-0.04 of the picture
GEM_COLOURS = {
    1: (220, 40, 40),  # red
    2: (40, 190, 60),  # green
    3: (50, 80, 230),  # blue
    4: (235, 215, 40),  # yellow
    5: (200, 60, 210),  # violet
    6: (40, 200, 210),  # cyan
    7: (245, 140, 30),  # orange
}
# (rings between the poles, segments round the axis) for 18, 38, 42 and 92 vertices.
SPHERES = {1: (4, 4), 2: (6, 6), 3: (5, 8), 4: (9, 10)}
RADIUS = 45.0


def board():
    """Stone tiles at the ninths of the picture, which the tiles' tops show, and a wooden frame
    over the outer edge, which the rims and sides show."""
    c = Canvas(BOARD_SIZE, BOARD_SIZE, (120, 72, 36))
    for row in range(9):
        for col in range(9):
            x0, x1 = col * BOARD_SIZE // 9, (col + 1) * BOARD_SIZE // 9 - 1
            y0, y1 = row * BOARD_SIZE // 9, (row + 1) * BOARD_SIZE // 9 - 1
            base = (178, 170, 150) if (row + col) % 2 == 0 else (138, 132, 118)
            c.rect(x0, y0, x1, y1, base)
            c.frame(x0, y0, x1, y1, mix(base, (255, 255, 255), 0.3))
    for i in range(FRAME):
        c.frame(i, i, BOARD_SIZE - 1 - i, BOARD_SIZE - 1 - i, mix((150, 95, 50), (90, 50, 24), i / FRAME))
    return c


def gem(colour):
    c = Canvas(128, 128)
    for y in range(128):
        for x in range(128):
            # Bands of light across the texture, brightest towards the top; never black.
            t = 0.55 + 0.35 * math.cos((x / 128) * 2 * math.pi * 2) * 0.5 + 0.25 * (1 - y / 128)
            shade = tuple(max(12, min(255, int(v * t + 40 * (1 - y / 128)))) for v in colour)
            c.pixel(x, y, shade)
    return c


def shadow():
    c = Canvas(128, 128)
    for y in range(128):
        for x in range(128):
            d = math.hypot((x - 63.5) / 64, (y - 63.5) / 64)
            if d < 1:
                v = int(64 * (1 - d))  # dark grey in the middle fading to black at the edge
                c.pixel(x, y, (v, v, v))
    return c


def sphere(rings, segments):
    positions, normals, uvs = [], [], []

    def add(theta, phi, u, v):
        n = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
        positions.append(tuple(RADIUS * k for k in n))
        normals.append(n)
        uvs.append((u, v))

    add(0, 0, 0.5, 0)
    for ring in range(1, rings + 1):
        theta = math.pi * ring / (rings + 1)
        for seg in range(segments):
            add(theta, 2 * math.pi * seg / segments, seg / segments, ring / (rings + 1))
    add(math.pi, 0, 0.5, 1)
    south = len(positions) - 1

    def at(ring, seg):
        return 1 + (ring - 1) * segments + seg % segments

    faces = []
    for seg in range(segments):
        faces.append([0, at(1, seg + 1), at(1, seg)])
        faces.append([south, at(rings, seg), at(rings, seg + 1)])
    for ring in range(1, rings):
        for seg in range(segments):
            faces.append([at(ring, seg), at(ring, seg + 1), at(ring + 1, seg + 1), at(ring + 1, seg)])
    return positions, normals, uvs, faces


# The toolbar's buttons in order: new, top scores, full screen, change mode, music, perspective,
# alternative mouse, flat shading, more faces, fewer faces, about.
TOOLBAR_LABELS = ("N", "T", "F", "C", "M", "P", "A", "S", "+", "-", "?")


def toolbar():
    c = Canvas(16 * len(TOOLBAR_LABELS), 15, (192, 192, 192))
    for i, label in enumerate(TOOLBAR_LABELS):
        colour = GEM_COLOURS[1 + i % 7]
        c.rounded_rect(i * 16 + 1, 1, i * 16 + 14, 13, 3, colour)
        c.text(label, i * 16 + 5, 4, 1, (255, 255, 255))
    return c


def icon():
    c = Canvas(32, 32, (192, 192, 192))
    c.ellipse(16, 16, 13, 13, (120, 20, 20))
    c.ellipse(16, 16, 12, 12, GEM_COLOURS[1])
    c.ellipse(12, 11, 4, 3, (255, 200, 200))
    return c


def main(folder):
    os.makedirs(folder, exist_ok=True)
    bmpfile.write_bmp24(os.path.join(folder, "BOARD.bmp"), board())
    for k in range(1, 7):
        bmpfile.write_bmp24(os.path.join(folder, f"S{k}.bmp"), gem(GEM_COLOURS[k]))
    orange = GEM_COLOURS[7]
    palette = [(0, 0, 0)] + [tuple(max(12, int(v * i / 255)) for v in orange) for i in range(1, 256)]
    bmpfile.write_bmp8_with_palette(os.path.join(folder, "S7.bmp"), gem(orange), palette)
    bmpfile.write_bmp24(os.path.join(folder, "SHADOW.bmp"), shadow())
    bmpfile.write_bmp24(os.path.join(folder, "TOOLBAR.bmp"), toolbar())
    bmpfile.write_bmp24(os.path.join(folder, "ICON.bmp"), icon())
    for j, (rings, segments) in SPHERES.items():
        positions, normals, uvs, faces = sphere(rings, segments)
        assert len(positions) == (18, 38, 42, 92)[j - 1]
        xfile_binary.write_mesh(os.path.join(folder, f"SPHERE{j}.x"), f"Sphere{j}", positions, normals, uvs,
                                faces, (1.0, 1.0, 1.0, 1.0, 50.0))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
