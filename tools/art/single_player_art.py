"""The pictures of the single-player screens: name entry, single games, computer players, level
list and character choice. Each backdrop shows its buttons at rest, with what they do written on
them; the buttons' highlighted and pressed pictures are drawn over it."""

import painters as p
from canvas import Canvas

FULL = (640, 480)
BACK = ("BACK", 274, 401, p.NAV_WIDTH, p.NAV_HEIGHT, "round")
GO = ("GO", 274, 352, p.NAV_WIDTH, p.NAV_HEIGHT, "round")
# The skill boxes' pictures: each as wide as its label needs, up to the next box.
SKILL_WIDTHS = {"EASY": 64, "MEDIUM": 92, "HARD": 64}


def _screen(c, name, heading, subtitle="", panels=(), buttons=(), labels=()):
    p.backdrop(c, name, heading, subtitle, panels)
    p.with_buttons(c, buttons)
    for text, x, y, scale in labels:
        c.text(text, x, y, scale, p.WHITE, p.SHADOW)


def _paste(c, size, x, y, paint):
    picture = Canvas(*size)
    paint(picture)
    c.paste(picture, x, y)


def _colour_at_rest(c, colour):
    c.rect(0, 0, c.width, c.height, p.SHADOW)
    c.rect(2, 2, c.width - 2, c.height - 2, p.mix(colour, p.SHADOW, 0.35))


def _computer_players(c):
    # A row per computer player: its number, then the two heroes and the three skills; below, how a
    # computer player joins the game and how it is left out.
    labels = [("KLUFT", 190, 146, 1), ("ZORBY", 238, 146, 1), ("SKILL", 380, 146, 1)]
    labels += [("CPU %d" % (i + 1), 130, y + 10, 1) for i, y in enumerate((166, 200, 233))]
    _screen(c, "PS26B001.BMP", "COMPUTER PLAYERS", "HERO AND SKILL", [(120, 150, 560, 270)], [GO, BACK], labels)
    for i, line in enumerate(("CLICK A HERO TO LET A COMPUTER PLAYER JOIN,",
                              "CLICK IT AGAIN TO LEAVE THAT PLAYER OUT.",
                              "A ROW WITHOUT A HERO DOES NOT PLAY.")):
        c.centred_text(line, 320, 292 + 14 * i, 1, p.WHITE, p.SHADOW)
    # The heroes at rest where their boxes are.
    for i, (kluft_y, zorby_y, skill_y) in enumerate(((166, 164, 166), (200, 198, 201), (233, 231, 238))):
        _paste(c, (40, 32), 194, kluft_y, lambda d: p.hero(d, "K", "normal"))
        _paste(c, (40, 32), 242, zorby_y, lambda d: p.hero(d, "Z", "normal"))
        for label, x in (("EASY", 296), ("MEDIUM", 364), ("HARD", 472)):
            _paste(c, (SKILL_WIDTHS[label], 28), x - i, skill_y,
                   lambda d, text=label: p.labelled_check(d, text, "normal"))


def _character(c, name):
    _screen(c, name, "CHOOSE YOUR HERO", "AND YOUR COLOUR", [(60, 276, 130, 400)],
            [("GO", 274, 350, p.NAV_WIDTH, p.NAV_HEIGHT, "round"),
             ("BACK", 274, 400, p.NAV_WIDTH, p.NAV_HEIGHT, "round")],
            [("HERO", 40, 130, 1), ("COLOUR", 62, 262, 1)])
    # The heroes and the colours at rest where their boxes are; a box's pictures light them up.
    _paste(c, (100, 70), 88, 60, lambda d: p.hero(d, "K", "normal"))
    _paste(c, (100, 70), 74, 132, lambda d: p.hero(d, "Z", "normal"))
    for index in range(8):
        colour = p.PLAYER_COLOURS[index]
        _paste(c, (26, 24), 70 + 30 * (index // 4), 286 + 28 * (index % 4), lambda d, k=colour: _colour_at_rest(d, k))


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
