"""The pictures of the single-player screens: name entry, single games, computer players, level
list and character choice. Each backdrop shows its buttons at rest, with what they do written on
them; the buttons' highlighted and pressed pictures are drawn over it."""

import painters as p
from canvas import Canvas

FULL = (640, 480)
BACK = ("BACK", 274, 401, 92, 40, "round")
GO = ("GO", 274, 352, 92, 40, "round")


def _screen(c, name, heading, subtitle="", panels=(), buttons=(), labels=()):
    p.backdrop(c, name, heading, subtitle, panels)
    p.with_buttons(c, buttons)
    for text, x, y, scale in labels:
        c.text(text, x, y, scale, p.WHITE, p.SHADOW)


def _computer_players(c):
    # A row per computer player: its number, then the two heroes and the three skills.
    labels = [("KLUFT", 190, 146, 1), ("ZORBY", 238, 146, 1), ("EASY", 300, 146, 1), ("MEDIUM", 368, 146, 1),
              ("HARD", 476, 146, 1)]
    labels += [("CPU %d" % (i + 1), 130, y + 10, 1) for i, y in enumerate((166, 200, 233))]
    _screen(c, "PS26B001.BMP", "COMPUTER PLAYERS", "HERO AND SKILL", [(180, 150, 560, 270)], [GO, BACK], labels)


def _character(c, name):
    _screen(c, name, "CHOOSE YOUR HERO", "AND YOUR COLOUR", [(60, 276, 130, 400)],
            [("GO", 274, 350, 92, 40, "round"), ("BACK", 274, 400, 92, 40, "round")],
            [("HERO", 40, 130, 1), ("COLOUR", 62, 262, 1)])


def rasters(Raster):
    yield Raster("PS51B000.BMP", FULL, lambda c: _screen(
        c, "PS51B000.BMP", "ENTER YOUR NAME", "TYPE IT, THEN PRESS GO", [(210, 296, 410, 330)], [GO, BACK]))
    yield Raster("PS42B000.BMP", FULL, lambda c: _screen(
        c, "PS42B000.BMP", "SINGLE GAMES", "", (),
        [("LEVELS", 178, 155, 284, 80, "oval"), ("TOURNAMENT", 178, 252, 284, 80, "oval"), BACK]))
    yield Raster("PS26B001.BMP", FULL, _computer_players)
    yield Raster("PQ43B000.BMP", FULL, lambda c: _screen(
        c, "PQ43B000.BMP", "LEVEL LIST", "", [(222, 124, 418, 344)], [GO, BACK]))
    yield Raster("PS73B000.BMP", FULL, lambda c: _character(c, "PS73B000.BMP"))
    yield Raster("PS73B001.BMP", FULL, lambda c: _character(c, "PS73B001.BMP"))
    # The single games' tournament against computer players.
    for name, state in (("PS44B010.bmp", "roll"), ("PS44B020.bmp", "down")):
        yield Raster(name, (284, 80), lambda c, s=state: p.button(c, "TOURNAMENT", s, "oval"))
