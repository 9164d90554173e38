"""The pictures after a maze: the win and lose pictures of each hero, the tournament's score table
and the series' level map with the animation of each stretch it opens."""

import painters as p
from canvas import Canvas

FULL = (640, 480)

# The score table's columns and first row as the score mode draws them (its font's top line).
SCORE_COLUMNS = (("PLAYER", 166), ("WINS", 348), ("LOSSES", 450))
SCORE_FIRST_ROW = 160

# The map's stops: where each stretch of the series begins, with the levels it holds.
MAP_STOPS = ((90, 390, "LEVELS 1-11"), (210, 260, "LEVELS 12-21"), (350, 350, "LEVELS 22-31"),
             (470, 210, "LEVELS 32-41"), (540, 110, "LEVELS 42-50"))
# The pictures of each stretch's animation (first, last) and the level its stretch opens.
MAP_STRETCHES = ((1, 8, 12), (9, 17, 22), (18, 25, 32), (26, 35, 42))
MAP_PICTURES = 35
BANNER = (60, 40, 110)


def _win_lose(c, hero, won):
    name = "KLUFT" if hero == "K" else "ZORBY"
    p.sky(c, "WINLOSE" + hero + str(won))
    p.ground(c, "WINLOSE" + hero)
    face = Canvas(240, 240)
    p.hero(face, hero, "normal", 0.25 if won else 0.0)
    c.paste(face, (c.width - face.width) // 2, 90)
    headline = "YOU WIN!" if won else "YOU LOSE"
    p.title(c, headline, 50, 7, p.GOLD if won else (180, 180, 200))
    line = name + " CLAIMED THE MAZE" if won else name + " WILL TRY AGAIN"
    c.centred_text(line, c.width / 2, 370, 3, p.WHITE, p.SHADOW)


def _score(c):
    p.backdrop(c, "score.BMP", "TOURNAMENT SCORES", "", [(150, 128, 530, 296)])
    for label, x in SCORE_COLUMNS:
        c.text(label, x, SCORE_FIRST_ROW - 26, 2, p.GOLD, p.SHADOW)
    c.rect(150, SCORE_FIRST_ROW - 8, 530, SCORE_FIRST_ROW - 6, (96, 90, 170))


def _stretch_point(stretch, t):
    (xa, ya, _), (xb, yb, _) = MAP_STOPS[stretch], MAP_STOPS[stretch + 1]
    return xa + (xb - xa) * t, ya + (yb - ya) * t


def _map(c):
    p.sky(c, "pq01b001")
    p.title(c, "THE ROAD TO THE MOON", 34, 5)
    for stretch in range(len(MAP_STOPS) - 1):
        for s in range(40):
            x, y = _stretch_point(stretch, s / 40)
            c.ellipse(x, y, 3, 3, (120, 110, 180))
    for x, y, label in MAP_STOPS:
        c.ellipse(x, y, 18, 18, (60, 56, 120))
        c.ellipse(x, y, 12, 12, (110, 100, 190))
        c.centred_text(label, x, y + 32, 2, p.WHITE, p.SHADOW)


def _map_frame(c, number):
    """A frame of a stretch's animation, drawn over the map with black transparent: the hero's
    marker on its way along the stretch and the level it opens."""
    for stretch, (first, last, level) in enumerate(MAP_STRETCHES):
        if first <= number <= last:
            break
    t = (number - first) / (last - first)
    x, y = _stretch_point(stretch, t)
    c.ellipse(x, y, 16, 16, p.ORANGE)
    c.ellipse(x, y, 10, 10, p.GOLD)
    text = "LEVEL %d UNLOCKED" % level
    width = c.text_width(text, 3, bold=True)
    c.rounded_rect(320 - width / 2 - 16, 424, 320 + width / 2 + 16, 466, 10, BANNER)
    c.centred_text(text, 320, 445, 3, p.GOLD, p.SHADOW, bold=True)


def rasters(Raster):
    for name, hero, won in (("WINLOSE1.BMP", "K", False), ("WINLOSE2.BMP", "K", True),
                            ("WINLOSE3.BMP", "Z", False), ("WINLOSE4.BMP", "Z", True)):
        yield Raster(name, FULL, lambda c, h=hero, w=won: _win_lose(c, h, w))
    yield Raster("score.BMP", FULL, _score)
    yield Raster("pq01b001.bmp", FULL, _map)
    for n in range(2, MAP_PICTURES + 1):
        yield Raster("pq01b%03d.bmp" % n, FULL, lambda c, number=n: _map_frame(c, number))
