"""The textures of the maze themes: backdrops, wall looks by kind and the two floor overlays.
Their names and colours come from the theme table of the maze generator."""

import os
import sys

import painters as p
from canvas import darker, lighter, mix

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mazes"))
import themes  # noqa: E402

WALL = (64, 64)
FULL = (640, 480)


def _bricks(c, colour, mortar):
    c.rect(0, 0, c.width, c.height, mortar)
    rows = 4
    h = c.height // rows
    for row in range(rows):
        offset = (c.width // 4) if row % 2 else 0
        for x in range(-offset, c.width, c.width // 2):
            shade = lighter(colour, 0.1) if (row + x // 8) % 3 == 0 else colour
            c.rect(max(0, x + 1), row * h + 1, min(c.width, x + c.width // 2 - 1), row * h + h - 1, shade)


def _plates(c, colour):
    c.rect(0, 0, c.width, c.height, darker(colour, 0.2))
    c.rect(3, 3, c.width - 3, c.height - 3, colour)
    for x, y in ((6, 6), (c.width - 8, 6), (6, c.height - 8), (c.width - 8, c.height - 8)):
        c.rect(x, y, x + 2, y + 2, lighter(colour, 0.5))


def _false(c, colour):
    for y in range(c.height):
        for x in range(c.width):
            if (x + y) % 8 < 4:
                c.pixel(x, y, colour)
            else:
                c.pixel(x, y, darker(colour, 0.5))


def _portal(c, theme, inward, second):
    glow = theme.accent if not second else mix(theme.accent, (255, 255, 255), 0.4)
    c.rect(0, 0, c.width, c.height, darker(theme.base, 0.3))
    for ring in range(5):
        t = ring / 5
        colour = mix(glow, (10, 10, 30), t) if inward else mix((10, 10, 30), glow, t)
        r = (c.width // 2 - 4) * (1 - t)
        c.ellipse(c.width / 2, c.height / 2, r, r, colour)


def _overlay(c, colour, drops):
    c.rect(0, 0, c.width, c.height, (0, 0, 0))
    for i in range(drops):
        x = (i * 37) % c.width
        y = (i * 23) % c.height
        c.ellipse(x, y, 6 + i % 4, 4 + i % 3, colour)


def _paint(theme, role):
    def paint(c):
        if role == "backdrop":
            p.sky(c, theme.backdrop)
            p.moon(c, c.width * 0.78, c.height * 0.22, c.height * 0.12)
            p.ground(c, theme.backdrop)
        elif role.startswith("plain"):
            _bricks(c, theme.base if role == "plain" else lighter(theme.base, 0.15), darker(theme.base, 0.5))
        elif role.startswith("fixed"):
            _plates(c, darker(theme.base, 0.25) if role == "fixed" else darker(theme.base, 0.1))
        elif role.startswith("false"):
            _false(c, theme.base if role == "false" else lighter(theme.base, 0.2))
        elif role.startswith("portin") or role.startswith("portout"):
            _portal(c, theme, role.startswith("portin"), role.endswith("2") or role.endswith("2b"))
        elif role == "slippery":
            _overlay(c, (40, 40, 40), 14)
        elif role == "sticky":
            _overlay(c, (90, 200, 60), 10)
        else:
            _plates(c, theme.base)
    return paint


def rasters(raster_class):
    for theme in themes.THEMES:
        for name, role in theme.textures():
            yield raster_class(name, FULL if role == "backdrop" else WALL, _paint(theme, role))
