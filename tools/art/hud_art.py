"""The head-up display's pictures: the panel backdrop, the eight colour markers and the icons of the
power-up effects and carried power-ups. Each icon is a badge with a picture of its power-up, so
that a player tells them apart at a glance; the animated ones move over their frames.

The icon files, their frame numbering and the marker order follow the game's table in
game/hud/HudPictures.h; the marker colours are the player colours of
game/object3d/PlayerColours.h."""

import math

from canvas import darker, lighter, mix
from painters import PLAYER_COLOURS

FULL = (640, 480)
ICON = (64, 64)
# A marker is as wide as the numbers of its row: a share with its "%" or the cheese seconds end
# 48 pixels in, so they stand on the plate and clear of its pointed end.
MARKER = (52, 28)
INK = (240, 240, 250)
DARK = (30, 26, 50)

# The marker file of each player colour.
MARKER_FILES = ["pq27b020.bmp", "pq27b070.bmp", "pq27b030.bmp", "pq27b060.bmp", "pq27b080.bmp", "pq27b040.bmp",
                "pq27b010.bmp", "pq27b050.bmp"]


def backdrop(c):
    """The panel's frame: a bar behind the time and the share goal with a divider between the two
    (right of the longest time, "10:00" from x = 16 in 12-pixel cells, and left of the share goal at
    x = 84), a column behind the player rows and a box around the icon spot; transparent elsewhere."""
    w, h = c.width, c.height
    edge = (110, 100, 190)
    c.rect(0, 0, w * 0.2, h * 0.09, (36, 32, 80))
    c.frame(0, 0, w * 0.2, h * 0.09, edge, 2)
    c.rect(w * 0.122, h * 0.03, w * 0.127, h * 0.075, edge)
    c.rect(0, h * 0.2, w * 0.085, h * 0.815, (30, 26, 70))
    c.frame(0, h * 0.2, w * 0.085, h * 0.815, edge, 2)
    c.frame(0, h * 0.825, w * 0.108, h * 0.975, edge, 2)


def marker(c, colour):
    """A player's row plate in its colour, with a bright rim; the row's white number stands on it."""
    w, h = c.width, c.height
    c.polygon([(0, 0), (w - 5, 0), (w, h / 2), (w - 5, h), (0, h)], lighter(colour, 0.3))
    c.polygon([(0, 2), (w - 6, 2), (w - 3, h / 2), (w - 6, h - 2), (0, h - 2)], darker(colour, 0.45))


def _badge(c, colour, glow=0.0):
    r = min(c.width, c.height) / 2
    c.ellipse(c.width / 2, c.height / 2, r - 0.5, r - 0.5, mix(colour, INK, glow))
    c.ellipse(c.width / 2, c.height / 2, r - 4, r - 4, DARK)


def _scaled(c, points):
    return [(x * c.width / 64, y * c.height / 64) for x, y in points]


def strength(c, frame, frames):
    """A dumbbell, glowing as the frames go by."""
    glow = 0.5 - 0.5 * math.cos(2 * math.pi * frame / frames)
    _badge(c, (220, 50, 50), glow * 0.6)
    s = c.width / 64
    steel = mix((170, 170, 185), (255, 230, 200), glow)
    c.rect(14 * s, 30 * s, 50 * s, 34 * s, steel)
    for x in (12, 44):
        c.rect(x * s, 20 * s, (x + 8) * s, 44 * s, (200, 60, 60))
        c.rect((x + 1) * s, 21 * s, (x + 3) * s, 43 * s, (250, 140, 140))


def speed(c, frame, frames):
    """Three chevrons running to the right."""
    _badge(c, (60, 160, 230))
    shift = (frame % frames) / frames * 12
    for i in range(3):
        x = 12 + i * 12 + shift - (12 if i * 12 + shift >= 30 else 0)
        colour = mix((120, 210, 255), INK, i / 3)
        c.polygon(_scaled(c, [(x, 18), (x + 10, 32), (x, 46), (x + 6, 46), (x + 16, 32), (x + 6, 18)]), colour)


def colour_curse(c, frame, frames):
    """Four paint blots whose colours rotate."""
    _badge(c, (190, 80, 200))
    s = c.width / 64
    for i in range(4):
        angle = 2 * math.pi * (i / 4 + frame / frames / 4)
        x, y = 32 + 12 * math.cos(angle), 32 + 12 * math.sin(angle)
        colour = PLAYER_COLOURS[(i * 2 + frame) % len(PLAYER_COLOURS)]
        c.ellipse(x * s, y * s, 8 * s, 8 * s, colour)


def camera_curse(c, frame, frames):
    """A camera whose lens holds a turning spiral arm."""
    _badge(c, (230, 160, 40))
    s = c.width / 64
    c.rect(14 * s, 22 * s, 50 * s, 46 * s, (200, 200, 210))
    c.rect(20 * s, 17 * s, 30 * s, 22 * s, (200, 200, 210))
    c.ellipse(32 * s, 34 * s, 9 * s, 9 * s, (60, 60, 90))
    angle = 2 * math.pi * frame / frames
    for k in range(5):
        a = angle + k * 0.7
        d = 2 + k * 1.5
        c.ellipse((32 + d * math.cos(a)) * s, (34 + d * math.sin(a)) * s, 1.6 * s, 1.6 * s, (250, 200, 60))


def spool(c):
    """A spool of thread."""
    _badge(c, (120, 200, 220))
    s = c.width / 64
    c.rect(22 * s, 18 * s, 42 * s, 46 * s, (230, 90, 120))
    for y in range(21, 45, 4):
        c.rect(22 * s, y * s, 42 * s, (y + 1) * s, (250, 160, 180))
    c.rect(16 * s, 13 * s, 48 * s, 18 * s, (190, 150, 90))
    c.rect(16 * s, 46 * s, 48 * s, 51 * s, (190, 150, 90))


def zap(c):
    """A lightning bolt."""
    _badge(c, (240, 230, 80))
    c.polygon(_scaled(c, [(36, 10), (18, 36), (30, 36), (24, 54), (46, 26), (34, 26), (40, 10)]), (255, 240, 80))


def bomb(c):
    """A round bomb with a lit fuse."""
    _badge(c, (230, 70, 50))
    s = c.width / 64
    c.ellipse(30 * s, 38 * s, 14 * s, 14 * s, (70, 70, 86))
    c.ellipse(25 * s, 33 * s, 4 * s, 4 * s, (150, 150, 170))
    c.rect(36 * s, 20 * s, 42 * s, 27 * s, (120, 110, 100))
    c.polygon(_scaled(c, [(41, 20), (45, 14), (47, 15), (43, 21)]), (200, 170, 120))
    c.ellipse(47 * s, 13 * s, 4 * s, 4 * s, (255, 200, 60))
    c.ellipse(47 * s, 13 * s, 2 * s, 2 * s, INK)


def sticky(c):
    """A green puddle of glue with drips."""
    _badge(c, (120, 200, 60))
    s = c.width / 64
    c.ellipse(32 * s, 42 * s, 20 * s, 8 * s, (90, 190, 40))
    for x, length in ((22, 14), (32, 20), (42, 12)):
        c.rect((x - 3) * s, 16 * s, (x + 3) * s, (16 + length) * s, (110, 210, 50))
        c.ellipse(x * s, (16 + length) * s, 4 * s, 4 * s, (110, 210, 50))
    c.rect(14 * s, 14 * s, 50 * s, 18 * s, (90, 190, 40))


def slippery(c):
    """A drop of oil over a blue slick, with a shine."""
    _badge(c, (120, 180, 250))
    s = c.width / 64
    c.ellipse(32 * s, 46 * s, 20 * s, 6 * s, (70, 110, 200))
    c.polygon(_scaled(c, [(32, 10), (22, 30), (42, 30)]), (60, 60, 80))
    c.ellipse(32 * s, 32 * s, 11 * s, 11 * s, (60, 60, 80))
    c.ellipse(28 * s, 30 * s, 3 * s, 5 * s, (200, 220, 255))


def _bricks(c, x0, y0, x1, y1, colour):
    s = c.width / 64
    c.rect(x0 * s, y0 * s, x1 * s, y1 * s, darker(colour, 0.4))
    row = 0
    for y in range(y0, y1, 7):
        offset = 0 if row % 2 == 0 else 5
        for x in range(x0 - offset, x1, 10):
            c.rect(max(x0, x + 1) * s, (y + 1) * s, min(x1, x + 9) * s, min(y1, y + 6) * s, colour)
        row += 1


def break_wall(c):
    """A brick wall split by a crack."""
    _badge(c, (200, 120, 60))
    _bricks(c, 14, 16, 50, 48, (200, 110, 70))
    c.polygon(_scaled(c, [(30, 14), (36, 24), (28, 32), (36, 40), (31, 50), (27, 50), (31, 40), (23, 32),
                          (31, 24), (26, 14)]), DARK)


def grenade(c):
    """A ribbed grenade with its lever and ring."""
    _badge(c, (160, 160, 70))
    s = c.width / 64
    c.ellipse(30 * s, 38 * s, 12 * s, 15 * s, (110, 130, 60))
    for y in (30, 38, 46):
        c.rect(19 * s, y * s, 41 * s, (y + 1) * s, (70, 90, 40))
    c.rect(25 * s, 18 * s, 35 * s, 24 * s, (150, 150, 160))
    c.rect(35 * s, 16 * s, 46 * s, 19 * s, (150, 150, 160))
    c.ellipse(44 * s, 24 * s, 5 * s, 5 * s, (220, 200, 90))
    c.ellipse(44 * s, 24 * s, 3 * s, 3 * s, DARK)


def build_wall(c):
    """A brick wall with a plus."""
    _badge(c, (90, 150, 230))
    _bricks(c, 12, 24, 44, 50, (200, 110, 70))
    s = c.width / 64
    c.rect(40 * s, 12 * s, 46 * s, 30 * s, (90, 230, 90))
    c.rect(34 * s, 18 * s, 52 * s, 24 * s, (90, 230, 90))


def freeze(c):
    """A snowflake."""
    _badge(c, (160, 220, 250))
    s = c.width / 64
    ice = (200, 240, 255)
    for k in range(6):
        a = k * math.pi / 3
        for t in range(0, 20):
            x, y = 32 + t * math.cos(a), 32 + t * math.sin(a)
            c.ellipse(x * s, y * s, 1.6 * s, 1.6 * s, ice)
        for side in (-1, 1):
            for t in range(0, 6):
                b = a + side * math.pi / 4
                x = 32 + 12 * math.cos(a) + t * math.cos(b)
                y = 32 + 12 * math.sin(a) + t * math.sin(b)
                c.ellipse(x * s, y * s, 1.2 * s, 1.2 * s, ice)


# The icons: file prefix, first number and frame count (a prefix without a number is the whole
# name), and the painter.
ANIMATED = [("pq30b", 1, 15, strength), ("pq31b", 0, 15, speed), ("pq32b", 1, 7, colour_curse),
            ("pq33b", 1, 5, camera_curse)]
STILL = [("pq34b000.bmp", spool), ("pq35b000.bmp", zap), ("pq36b000.bmp", bomb), ("pq37b000.bmp", sticky),
         ("pq38b000.bmp", slippery), ("pq39b000.bmp", break_wall), ("pq39b030.bmp", grenade),
         ("pq41b000.bmp", build_wall), ("pufrzhud.bmp", freeze)]


def rasters(Raster):
    """Every picture of the head-up display as the art folder's rasters."""
    yield Raster("pq20b000.BMP", FULL, backdrop)
    for colour, name in zip(PLAYER_COLOURS, MARKER_FILES):
        yield Raster(name, MARKER, lambda c, col=colour: marker(c, col))
    for prefix, first, frames, paint in ANIMATED:
        for k in range(frames):
            yield Raster("%s%03d.bmp" % (prefix, first + k), ICON, lambda c, f=k, n=frames, p=paint: p(c, f, n))
    for name, paint in STILL:
        yield Raster(name, ICON, paint)
