"""Painters for each kind of picture. Every painter draws at the picture's full size; black is
left only where the picture is meant to be transparent."""

import math
import zlib

from canvas import Canvas, darker, lighter, mix

SKY_TOP = (10, 8, 40)
SKY_BOTTOM = (62, 44, 124)
WHITE = (240, 240, 250)
SHADOW = (22, 18, 44)
GOLD = (250, 204, 64)
ORANGE = (240, 132, 40)
TEAL = (40, 176, 196)
BLUE = (44, 110, 196)
GREY = (110, 110, 122)
MOON = (222, 222, 204)
# The fill of a backdrop's framed areas.
PANEL = (30, 26, 70)

# The players' colours 0-7 as the game paints its objects with them (fractions of 255, truncated):
# the colour box of index i shows the colour that choosing it gives the player's tiles.
PLAYER_COLOURS = [(16, 247, 204), (255, 0, 0), (89, 0, 153), (0, 0, 255), (255, 255, 0), (255, 0, 127),
                  (11, 255, 0), (255, 153, 51)]

STATE_COLOURS = {
    "normal": (BLUE, WHITE),
    "roll": (lighter(BLUE, 0.3), GOLD),
    "down": (darker(BLUE, 0.4), lighter(GOLD, 0.4)),
    "dim": (GREY, (170, 170, 178)),
}


def _seeded(name):
    """A small deterministic random generator per picture, so that builds are repeatable."""
    state = [zlib.crc32(name.encode()) or 1]

    def next_value(limit):
        state[0] = (state[0] * 1103515245 + 12345) & 0x7FFFFFFF
        return state[0] % limit

    return next_value


def sky(c, name):
    c.vertical_gradient(0, 0, c.width, c.height, SKY_TOP, SKY_BOTTOM)
    rnd = _seeded(name)
    for _ in range(c.width * c.height // 900):
        x, y = rnd(c.width), rnd(c.height)
        v = 150 + rnd(100)
        c.pixel(x, y, (v, v, min(255, v + 20)))


def moon(c, cx, cy, r):
    c.ellipse(cx, cy, r + 3, r + 3, (70, 70, 110))
    c.ellipse(cx, cy, r, r, MOON)
    for dx, dy, rr in ((-0.35, -0.2, 0.22), (0.3, 0.25, 0.15), (0.05, 0.45, 0.1), (0.4, -0.35, 0.08)):
        c.ellipse(cx + dx * r, cy + dy * r, rr * r, rr * r, (188, 188, 172))


def ground(c, name):
    """The lunar plain along the bottom of a backdrop: grey hills with a few craters."""
    rnd = _seeded(name + "ground")
    base = c.height * 0.86
    phase = rnd(100) / 10
    tops = [int(base - c.height * 0.025 * (1 + math.sin(x / c.width * 9.0 + phase))) for x in range(c.width)]
    for y in range(min(tops), c.height):
        colour = mix((150, 148, 160), (74, 72, 90), (y - min(tops)) / max(1, c.height - min(tops)))
        x = 0
        while x < c.width:
            if tops[x] > y:
                x += 1
                continue
            start = x
            while x < c.width and tops[x] <= y:
                x += 1
            c.span(y, start, x, colour)
    for _ in range(6):
        cx, cy = rnd(c.width), base + rnd(max(1, int(c.height * 0.1)))
        r = c.width / 40 + rnd(max(1, c.width // 40))
        c.ellipse(cx, cy, r, r / 3, (84, 82, 98))
        c.ellipse(cx, cy + r / 12, r * 0.8, r / 4, (62, 60, 78))


def title(c, text, y, largest=5, colour=GOLD):
    scale = c.fitting_scale(text, c.width - 40, 7 * largest, largest, bold=True)
    c.centred_text(text, c.width / 2, y, scale, colour, SHADOW, bold=True)


def backdrop(c, name, heading, subtitle="", panels=(), heading_at=(0.5, 0.07)):
    """A screen's full backdrop: night sky, the moon, a heading (centred on a point given in parts
    of the picture's size) and framed areas for gadgets."""
    sky(c, name)
    moon(c, c.width * 0.9, c.height * 0.22, c.height * 0.07)
    ground(c, name)
    cx, cy = c.width * heading_at[0], c.height * heading_at[1]
    room = 2 * min(cx, c.width - cx) - 20
    scale = c.fitting_scale(heading, room, 35, 5, bold=True)
    c.centred_text(heading, cx, cy, scale, GOLD, SHADOW, bold=True)
    if subtitle:
        c.centred_text(subtitle, cx, cy + c.height * 0.065, 2, WHITE, SHADOW)
    for x0, y0, x1, y1 in panels:
        c.rounded_rect(x0 - 6, y0 - 6, x1 + 6, y1 + 6, 10, PANEL)
        c.frame(x0 - 6, y0 - 6, x1 + 6, y1 + 6, (96, 90, 170), 2)


def with_buttons(c, buttons):
    """Paints buttons in their normal state onto a picture that shows them: each (label, x, y,
    width, height, shape)."""
    for label, x, y, width, height, shape in buttons:
        picture = Canvas(width, height)
        button(picture, label, "normal", shape)
        c.paste(picture, x, y)


def logo(c, name, big, small, colour):
    sky(c, name)
    ground(c, name)
    cx, cy = c.width / 2, c.height * 0.42
    c.ellipse(cx, cy, c.width * 0.2, c.width * 0.2, darker(colour, 0.5))
    c.ellipse(cx, cy, c.width * 0.17, c.width * 0.17, colour)
    scale = c.fitting_scale(big, c.width * 0.8, 60, 7, bold=True)
    c.centred_text(big, cx, cy, scale, WHITE, SHADOW, bold=True)
    c.centred_text(small, cx, c.height * 0.78, 3, GOLD, SHADOW)


def panel(c, heading, lines=(), accent=TEAL, labels=()):
    """A dialog picture: a framed panel with a heading bar (none when the heading is empty), lines
    of centred text and labels placed at given points, each (text, x, y, scale)."""
    c.rounded_rect(0, 0, c.width, c.height, 14, accent)
    c.rounded_rect(3, 3, c.width - 3, c.height - 3, 12, (26, 30, 72))
    if heading:
        c.vertical_gradient(6, 6, c.width - 6, 30, (60, 64, 140), (34, 36, 88))
        scale = c.fitting_scale(heading, c.width - 20, 21, 3, bold=True)
        c.centred_text(heading, c.width / 2, 18, scale, GOLD, SHADOW, bold=True)
    y = 44
    for line in lines:
        c.centred_text(line, c.width / 2, y, 2 if c.width >= 260 else 1, WHITE, SHADOW)
        y += 20 if c.width >= 260 else 11
    for text, x, ty, scale in labels:
        c.text(text, x, ty, scale, (200, 200, 230), SHADOW)


def button(c, label, state, shape="round"):
    base, ink = STATE_COLOURS[state]
    offset = 1 if state == "down" else 0
    if shape == "oval":
        c.ellipse(c.width / 2, c.height / 2, c.width / 2 - 1, c.height / 2 - 1, darker(base, 0.5))
        c.ellipse(c.width / 2, c.height / 2, c.width / 2 - 4, c.height / 2 - 4, base)
        c.ellipse(c.width / 2, c.height / 2 - c.height * 0.12, c.width / 2 - 12, c.height * 0.22,
                  lighter(base, 0.15))
        box_w, box_h = c.width * 0.7, c.height * 0.5
    else:
        c.rounded_rect(0, 0, c.width, c.height, min(10, c.height // 3), darker(base, 0.5))
        c.rounded_rect(2, 2, c.width - 2, c.height - 2, min(8, c.height // 3), base)
        c.rect(6, 3, c.width - 6, max(4, c.height // 3), lighter(base, 0.15))
        box_w, box_h = c.width - 10, c.height - 6
    scale = c.fitting_scale(label, box_w, box_h, 4, bold=True)
    c.centred_text(label, c.width / 2 + offset, c.height / 2 + offset, scale, ink, SHADOW, bold=True)


def arrow(c, direction, state="normal"):
    base, ink = STATE_COLOURS[state]
    c.rounded_rect(0, 0, c.width, c.height, 4, darker(base, 0.5))
    c.rounded_rect(1, 1, c.width - 1, c.height - 1, 3, base)
    w, h = c.width, c.height
    m = 0.25
    points = {
        "left": [(w * (1 - m), h * m), (w * (1 - m), h * (1 - m)), (w * m, h / 2)],
        "right": [(w * m, h * m), (w * (1 - m), h / 2), (w * m, h * (1 - m))],
        "up": [(w * m, h * (1 - m)), (w / 2, h * m), (w * (1 - m), h * (1 - m))],
        "down": [(w * m, h * m), (w * (1 - m), h * m), (w / 2, h * (1 - m))],
    }[direction]
    c.polygon(points, ink)


def plus_minus(c, sign, state):
    base, ink = STATE_COLOURS[state]
    c.ellipse(c.width / 2, c.height / 2, c.width / 2 - 0.5, c.height / 2 - 0.5, darker(base, 0.5))
    c.ellipse(c.width / 2, c.height / 2, c.width / 2 - 2.5, c.height / 2 - 2.5, base)
    t = max(2, c.width // 8)
    c.rect(c.width * 0.25, c.height / 2 - t / 2, c.width * 0.75, c.height / 2 + t / 2, ink)
    if sign == "+":
        c.rect(c.width / 2 - t / 2, c.height * 0.25, c.width / 2 + t / 2, c.height * 0.75, ink)


def tick(c, colour=GOLD):
    """A check mark on transparent ground."""
    w, h = c.width, c.height
    t = max(2, min(w, h) // 5)
    c.polygon([(w * 0.1, h * 0.5), (w * 0.4, h * 0.9), (w * 0.4, h * 0.9 - t), (w * 0.1 + t * 0.7, h * 0.5 - t * 0.4)],
              colour)
    c.polygon([(w * 0.4, h * 0.9), (w * 0.92, h * 0.12), (w * 0.92 - t * 0.8, h * 0.12), (w * 0.4, h * 0.9 - t)],
              colour)


def labelled_check(c, label, state):
    """A check box with its label: a framed box on the left, the text beside it."""
    base, ink = STATE_COLOURS[state]
    box = c.height - 4
    c.rect(2, 2, 2 + box, 2 + box, darker(base, 0.5))
    c.rect(4, 4, box, box, (230, 230, 240))
    if state in ("down", "roll"):
        inner = Canvas(box - 6, box - 6)
        tick(inner, (30, 140, 40))
        c.paste(inner, 5, 5)
    scale = c.fitting_scale(label, c.width - box - 10, c.height - 4, 2)
    c.text(label, box + 8, (c.height - 7 * scale) // 2, scale, ink, SHADOW)


def check_box(c, label, checked, state):
    """A gadget check box with its label: normal, "roll" (hovered), "down" (being clicked) or
    "dim" (disabled), with or without its tick."""
    base, ink = STATE_COLOURS[state]
    box = c.height - 4
    c.rect(2, 2, 2 + box, 2 + box, darker(base, 0.5) if state != "roll" else GOLD)
    c.rect(4, 4, box, box, (230, 230, 240) if state != "dim" else (150, 150, 160))
    if state == "down":
        c.rect(6, 6, box - 2, box - 2, lighter(BLUE, 0.3))
    if checked:
        inner = Canvas(box - 6, box - 6)
        tick(inner, (30, 140, 40) if state != "dim" else GREY)
        c.paste(inner, 5, 5)
    scale = c.fitting_scale(label, c.width - box - 10, c.height - 4, 2)
    c.text(label, box + 8, (c.height - 7 * scale) // 2, scale, ink, SHADOW)


def colour_box(c, colour, state):
    frame = {"roll": GOLD, "hover": WHITE, "dim": GREY, "checked": WHITE}[state]
    c.rect(0, 0, c.width, c.height, frame)
    c.rect(2, 2, c.width - 2, c.height - 2, colour if state != "dim" else mix(colour, GREY, 0.6))
    if state == "checked":
        c.ellipse(c.width / 2, c.height / 2, c.width / 5, c.height / 5, WHITE)


def marker(c, colour):
    """A player's row marker: a pennant in the player's colour."""
    w, h = c.width, c.height
    c.polygon([(0, 0), (w * 0.75, 0), (w, h / 2), (w * 0.75, h), (0, h)], darker(colour, 0.5))
    c.polygon([(0, 2), (w * 0.75 - 1, 2), (w - 2, h / 2), (w * 0.75 - 1, h - 2), (0, h - 2)], colour)


def big_text(c, text, colour, fill=0.9):
    scale = c.fitting_scale(text, c.width * fill, c.height * fill, 40, bold=True)
    c.centred_text(text, c.width / 2, c.height / 2, scale, colour, darker(colour, 0.7), bold=True)


def cursor(c, frame):
    """The menu pointer: an arrow whose tip glints as the frames go by."""
    w, h = c.width, c.height
    outline = [(0, 0), (0, h * 0.8), (w * 0.22, h * 0.62), (w * 0.38, h * 0.95), (w * 0.5, h * 0.9),
               (w * 0.36, h * 0.58), (w * 0.62, h * 0.58)]
    c.polygon(outline, SHADOW)
    inner = [(2, 3), (2, h * 0.72), (w * 0.23, h * 0.55), (w * 0.39, h * 0.88), (w * 0.45, h * 0.85),
             (w * 0.3, h * 0.53), (w * 0.53, h * 0.53)]
    c.polygon(inner, mix(GOLD, WHITE, frame / 6))
    c.ellipse(3 + frame, 3 + frame * 1.5, 2, 2, WHITE)


def scrollbar(c):
    c.rect(0, 0, c.width, c.height, (40, 38, 90))
    c.rect(c.width // 2 - 1, 2, c.width // 2 + 1, c.height - 2, (110, 104, 190))


def thumb(c):
    c.rounded_rect(0, 0, c.width, c.height, 3, darker(GOLD, 0.4))
    c.rounded_rect(1, 1, c.width - 1, c.height - 1, 3, GOLD)


def slider_track(c, label):
    c.rect(0, 0, c.width, c.height, (30, 28, 70))
    c.vertical_gradient(2, c.height // 2 - 3, c.width - 2, c.height // 2 + 3, TEAL, darker(TEAL, 0.5))
    for i in range(11):
        x = 2 + (c.width - 5) * i // 10
        c.rect(x, c.height - 4, x + 1, c.height, WHITE)


def door(c, frame):
    """One step of a door opening: frame 0 is shut, frame 4 nearly open."""
    c.rect(0, 0, c.width, c.height, (70, 60, 40))
    c.rect(4, 4, c.width - 4, c.height - 4, (20, 16, 30))
    opening = frame / 4 * 0.45
    leaf = c.width / 2 - 4
    for side in (0, 1):
        width = leaf * (1 - opening * 2)
        x0 = 4 if side == 0 else c.width - 4 - width
        c.vertical_gradient(x0, 4, x0 + width, c.height - 4, (150, 110, 60), (100, 70, 40))
        for y in range(20, c.height - 10, 40):
            c.rect(x0 + 4, y, x0 + width - 4, y + 3, (80, 56, 32))
    c.ellipse(c.width / 2 - leaf * opening * 2 - 10, c.height / 2, 4, 4, GOLD)


def progress(c, filled, total=5):
    c.rounded_rect(0, 0, c.width, c.height, 6, (110, 100, 190))
    c.rounded_rect(3, 3, c.width - 3, c.height - 3, 4, (26, 24, 60))
    seg = (c.width - 10) / total
    for i in range(filled):
        c.rect(5 + i * seg + 2, 6, 5 + (i + 1) * seg - 2, c.height - 6, mix(TEAL, GOLD, i / (total - 1)))


def row_bar(c, ready):
    c.rect(0, 0, c.width, c.height, (34, 30, 76))
    c.frame(0, 0, c.width, c.height, (90, 84, 160))
    lamp = (60, 200, 70) if ready else (200, 50, 40)
    c.ellipse(c.width - c.height / 2 - 2, c.height / 2, c.height / 3, c.height / 3, lamp)


def highlight(c, colour=GOLD, filled=True):
    if filled:
        c.rect(0, 0, c.width, c.height, darker(colour, 0.55))
    c.frame(0, 0, c.width, c.height, colour, 1)


def hero(c, which, state="normal", glow=0.0):
    """A hero's face in the skin colour of its model (tools/heroes/figure.py): Zorby is a round green
    fellow, Kluft an orange block with a crest."""
    w, h = c.width, c.height
    ring = {"normal": None, "roll": GOLD, "checked": WHITE, "down": lighter(GOLD, 0.4)}[state]
    if ring:
        c.ellipse(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, ring)
    body = (140, 217, 89) if which == "Z" else (242, 140, 64)
    body = mix(body, (255, 255, 220), glow)
    if which == "Z":
        c.ellipse(w / 2, h / 2, w * 0.4, h * 0.4, darker(body, 0.4))
        c.ellipse(w / 2, h / 2, w * 0.37, h * 0.37, body)
    else:
        c.rounded_rect(w * 0.15, h * 0.18, w * 0.85, h * 0.88, int(min(w, h) * 0.12), darker(body, 0.4))
        c.rounded_rect(w * 0.18, h * 0.21, w * 0.82, h * 0.85, int(min(w, h) * 0.1), body)
        c.polygon([(w * 0.35, h * 0.2), (w * 0.5, h * 0.04), (w * 0.65, h * 0.2)], (200, 60, 60))
    for ex in (0.38, 0.62):
        c.ellipse(w * ex, h * 0.45, w * 0.08, h * 0.1, WHITE)
        c.ellipse(w * ex + w * 0.02, h * 0.47, w * 0.035, h * 0.05, SHADOW)
    c.rect(w * 0.4, h * 0.66, w * 0.6, h * 0.66 + max(2, h // 20), SHADOW)
