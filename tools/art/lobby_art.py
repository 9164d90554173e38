"""The pictures of the maze-options screen, where the mazes of a game are chosen: the available
mazes above, the chosen ones below with their columns named, Add and Remove between them, the chat
of a tournament and the players' roster beside the lists, Go and Back. The backdrop shows its
buttons at rest; their highlighted, pressed and dimmed pictures are drawn over it."""

import painters as p
from canvas import Canvas

FULL = (640, 480)
AVAILABLE = (83, 127, 403, 184)
CHOSEN = (83, 257, 403, 325)
CHAT_LOG = (363, 378, 555, 458)
CHAT_ENTRY = (363, 359, 539, 375)
ROSTER = (445, 113, 625, 190)
GO = ("GO", 274, 350, p.NAV_WIDTH, p.NAV_HEIGHT, "round")
BACK = ("BACK", 274, 400, p.NAV_WIDTH, p.NAV_HEIGHT, "round")
# The columns of a maze row, from the row's left edge.
COLUMNS = [("MAZE", 0), ("SIZE", 155), ("GOAL", 190), ("TIME", 233), ("SHARE", 280)]


def _columns(c, box, heading):
    x0, y0 = box[0], box[1]
    c.text(heading, x0, y0 - 30, 2, p.GOLD, p.SHADOW)
    for name, dx in COLUMNS:
        c.text(name, x0 + dx, y0 - 14, 1, p.WHITE, p.SHADOW)


# Room left of a maze list's rows for the selected row's marker.
MARKER_ROOM = 12


def _tight_panel(c, box, margin=2):
    """A panel that keeps closer to its gadget than the backdrop's: the chat's boxes end a few
    pixels right of Go and Back."""
    x0, y0, x1, y1 = box
    c.rounded_rect(x0 - margin, y0 - margin, x1 + margin, y1 + margin, 4, p.PANEL)
    c.frame(x0 - margin, y0 - margin, x1 + margin, y1 + margin, (96, 90, 170), 1)


def _lobby(c, name, tournament):
    lists = [(x0 - MARKER_ROOM, y0, x1, y1) for x0, y0, x1, y1 in (AVAILABLE, CHOSEN)]
    p.backdrop(c, name, "CHOOSE THE MAZES", "" if tournament else "AGAINST THE COMPUTER",
               lists + ([ROSTER] if tournament else []), heading_at=(0.5, 0.06))
    if tournament:
        _tight_panel(c, CHAT_ENTRY)
        _tight_panel(c, CHAT_LOG)
    _columns(c, AVAILABLE, "MAZES")
    _columns(c, CHOSEN, "TO PLAY")
    c.text("DOUBLE-CLICK A MAZE TO SET ITS GOAL", 83, 336, 1, (200, 200, 230), p.SHADOW)
    if tournament:
        c.text("CHAT", CHAT_ENTRY[0], CHAT_ENTRY[1] - 16, 1, p.GOLD, p.SHADOW)
        c.text("PLAYERS", ROSTER[0], ROSTER[1] - 16, 1, p.GOLD, p.SHADOW)
    p.with_buttons(c, [GO, BACK])
    for sign, x in (("+", 252), ("-", 288)):
        picture = Canvas(32, 32)
        p.plus_minus(picture, sign, "normal")
        c.paste(picture, x, 210)
    c.text("ADD", 226, 222, 1, p.WHITE, p.SHADOW)
    c.text("REMOVE", 324, 222, 1, p.WHITE, p.SHADOW)


def rasters(Raster):
    yield Raster("PS07B000.BMP", FULL, lambda c: _lobby(c, "PS07B000.BMP", True))
    yield Raster("PS07b001.bmp", FULL, lambda c: _lobby(c, "PS07b001.bmp", False))
    for name, state in (("PS10B010.bmp", "roll"), ("PS10B020.bmp", "down")):
        yield Raster(name, (p.NAV_WIDTH, p.NAV_HEIGHT), lambda c, s=state: p.button(c, "GO", s))
