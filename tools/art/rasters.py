"""Every picture of the art folder: its file name, its size at 640 x 480 and how it is painted."""

import game_end_art
import hud_art
import lobby_art
import maze_textures
import options_art
import painters as p
import single_player_art
from canvas import Canvas

FULL = (640, 480)


class Raster:
    """A picture; `paint_small`, when given, paints it at full size for the 320 x 200 variants
    instead of `paint`, for pictures whose small layout is not their large one halved."""

    def __init__(self, name, size, paint, paint_small=None):
        self.name = name
        self.width, self.height = size
        self.paint = paint
        self.paint_small = paint_small


DIALOG_GO = (50, 30)
GO_BUTTON = ("GO", 274, 352, p.NAV_WIDTH, p.NAV_HEIGHT, "round")
BACK_BUTTON = ("BACK", 274, 401, p.NAV_WIDTH, p.NAV_HEIGHT, "round")


def _sessions(c):
    """Host and Join on the left, the sessions found on the right with the address field below
    them, Go and Back."""
    p.backdrop(c, "PS54b000.BMP", "MULTIPLAYER GAMES", "", [(236, 136, 560, 232)])
    c.text("GAMES FOUND: PICK ONE, THEN JOIN", 236, 118, 1, p.GOLD, p.SHADOW)
    c.text("ADDRESS TO SEARCH (OPTIONAL):", 236, 246, 1, p.GOLD, p.SHADOW)
    c.rounded_rect(240, 256, 566, 282, 6, p.PANEL)
    c.frame(240, 256, 566, 282, (96, 90, 170), 2)
    c.rect(246, 260, 560, 278, (12, 14, 40))
    p.with_buttons(c, [("HOST", 50, 70, 150, 44, "round"), ("JOIN", 50, 122, 150, 44, "round"), GO_BUTTON,
                       BACK_BUTTON])


def _buttons(names, label, size, shape="round", states=("normal", "roll", "down")):
    return [Raster(n, size, lambda c, s=s: p.button(c, label, s, shape)) for n, s in zip(names, states)]


def _menus():
    # The main menu's backdrop shows its five buttons; their pictures are drawn over it only while
    # one is highlighted, pressed or disabled.
    yield Raster("PS01B000.BMP", FULL, lambda c: (
        p.backdrop(c, "PS01B000.BMP", "ZORBY AND KLUFT", "A MAZE ON THE MOON", heading_at=(0.6, 0.1)),
        p.with_buttons(c, [("SINGLE PLAYER", 178, 155, 284, 80, "oval"), ("MULTIPLAYER", 178, 252, 284, 80, "oval"),
                           ("OPTIONS", 45, 31, 120, 26, "round"), ("CREDITS", 46, 59, 120, 26, "round"),
                           ("QUIT", 47, 87, 120, 26, "round")])))
    # The connection and session screens show their buttons and fields at rest; each button's
    # pictures are drawn over it while it is highlighted, pressed or disabled.
    yield Raster("PQ40B000.BMP", FULL, lambda c: (
        p.backdrop(c, "PQ40B000.BMP", "CONNECTION", "CHOOSE A NETWORK, THEN GO", [(190, 136, 440, 330)]),
        p.with_buttons(c, [GO_BUTTON, BACK_BUTTON])))
    yield Raster("PS54b000.BMP", FULL, _sessions)
    # Buttons shared by the menus.
    yield from _buttons(["PS11B010.bmp", "PS11B020.bmp"], "BACK", (p.NAV_WIDTH, p.NAV_HEIGHT), states=("roll", "down"))
    yield from _buttons(["PS53B010.bmp", "PS53B020.bmp", "PS53B030.bmp"], "GO", (p.NAV_WIDTH, p.NAV_HEIGHT),
                        states=("roll", "down", "dim"))
    yield from _buttons(["PS03B010.bmp", "PS03B020.bmp", "PS03B030.bmp"], "SINGLE PLAYER", (284, 80), "oval",
                        ("roll", "down", "dim"))
    yield from _buttons(["PS02B010.bmp", "PS02B020.bmp", "PS02B030.bmp"], "MULTIPLAYER", (284, 80), "oval",
                        ("roll", "down", "dim"))
    yield from _buttons(["PS43B010.bmp", "PS43B020.bmp"], "LEVELS", (284, 80), "oval", ("roll", "down"))
    yield from _buttons(["PS04B010.bmp", "PS04B020.bmp", "PS04B030.bmp"], "OPTIONS", (120, 26),
                        states=("roll", "down", "dim"))
    yield from _buttons(["PS04B050.bmp", "PS04B060.bmp", "PS04B040.bmp"], "CREDITS", (120, 26),
                        states=("roll", "down", "dim"))
    yield from _buttons(["PS04B070.bmp", "PS04B080.bmp"], "QUIT", (120, 26), states=("roll", "down"))
    yield from _buttons(["PS55B010.bmp", "PS55B020.bmp"], "HOST", (150, 44), states=("roll", "down"))
    yield from _buttons(["PS57B010.bmp", "PS57B020.bmp"], "JOIN", (150, 44), states=("roll", "down"))
    yield Raster("PS39B010.bmp", (32, 32), lambda c: p.plus_minus(c, "+", "roll"))
    yield Raster("PS39B020.bmp", (32, 32), lambda c: p.plus_minus(c, "+", "down"))
    yield Raster("PS39B030.bmp", (32, 32), lambda c: p.plus_minus(c, "-", "roll"))
    yield Raster("PS39B035.bmp", (32, 32), lambda c: p.plus_minus(c, "-", "down"))
    # Computer players.
    for hero, prefix in (("K", "ps28"), ("Z", "ps27")):
        for suffix, state in (("b010", "roll"), ("b020", "checked"), ("b030", "down")):
            yield Raster(prefix + suffix + ".bmp", (40, 32), lambda c, h=hero, s=state: p.hero(c, h, s))
    for name, label in (("ps30b020.bmp", "EASY"), ("ps31b020.bmp", "MEDIUM"), ("ps32b020.bmp", "HARD")):
        yield Raster(name, (single_player_art.SKILL_WIDTHS[label], 28),
                     lambda c, label=label: p.labelled_check(c, label, "down"))
    # Character choice: hero boxes and colour boxes.
    yield Raster("PS74B010.bmp", (100, 70), lambda c: p.hero(c, "Z", "roll"))
    for i, glow in ((1, 0.2), (2, 0.4), (3, 0.6)):
        yield Raster("PS74B02%d.bmp" % i, (100, 70), lambda c, g=glow / 2: p.hero(c, "Z", "checked", g))
    yield Raster("PS75B010.bmp", (100, 70), lambda c: p.hero(c, "K", "roll"))
    for i, glow in ((0, 0.1), (1, 0.25), (2, 0.4), (3, 0.6)):
        yield Raster("PS75B02%d.bmp" % i, (100, 70), lambda c, g=glow / 2: p.hero(c, "K", "checked", g))
    for index, number in enumerate([76, 77, 78, 79, 83, 82, 81, 80]):
        colour = p.PLAYER_COLOURS[index]
        for suffix, state in (("B010", "hover"), ("B020", "roll"), ("B030", "dim"), ("B040", "checked")):
            yield Raster("PS%dB%s.BMP" % (number, suffix[1:]), (26, 24),
                         lambda c, col=colour, s=state: p.colour_box(c, col, s))
    # Doors of the list screens.
    for prefix, size in (("PQ44B00", (196, 220)), ("PQ41B00", (260, 220)), ("PS58B00", (196, 220))):
        for i in range(5):
            yield Raster("%s%d.bmp" % (prefix, i + 1), size, lambda c, f=i: p.door(c, f))
    # Lists and scroll bars.
    # The selected row's marker, drawn left of the row inside the list's panel.
    yield Raster("pick.bmp", (9, 9), lambda c: p.marker(c, p.TEAL))
    for name, height in (("scrlbar3.bmp", 150), ("scrlbar4.bmp", 57), ("scrlbar5.bmp", 80)):
        yield Raster(name, (16, height), p.scrollbar)
    yield Raster("sldrbar1.bmp", (16, 16), p.thumb)
    for name, direction in (("uparrow1.bmp", "up"), ("dnarrow1.bmp", "down"), ("uparw.bmp", "up"),
                            ("downarw.bmp", "down")):
        yield Raster(name, (16, 16), lambda c, d=direction: p.arrow(c, d, "normal"))
    yield Raster("textbox1.bmp", (180, 16), lambda c: p.row_bar(c, False))
    yield Raster("textbox2.bmp", (180, 16), lambda c: p.row_bar(c, True))
    # Gadgets of the engine's test screen: a push button in its normal, highlighted, pressed and
    # disabled pictures, a check box in its seven, the list marker and the message box.
    yield from _buttons(["gadbtn0.bmp", "gadbtn1.bmp", "gadbtn2.bmp", "gadbtn4.bmp"], "PUSH", (120, 32),
                        states=("normal", "roll", "down", "dim"))
    for i, (checked, state) in enumerate([(False, "normal"), (True, "normal"), (False, "roll"), (True, "roll"),
                                          (False, "down"), (False, "dim"), (True, "dim")]):
        yield Raster("chkbox%d.bmp" % i, (130, 24), lambda c, k=checked, s=state: p.check_box(c, "OPTION", k, s))
    yield Raster("listmark.bmp", (10, 10), lambda c: p.marker(c, p.GOLD))
    yield Raster("msgbox.bmp", (360, 220), lambda c: p.panel(c, ""))
    # Cursor.
    for i in range(7):
        yield Raster("cursor%02d.bmp" % (i + 1), (32, 32), lambda c, f=i: p.cursor(c, f))


def _dialogs():
    yield Raster("exit.BMP", (400, 240), lambda c: p.panel(c, "THANKS FOR PLAYING", ["ZORBY AND KLUFT", "",
                                                                                     "SEE YOU ON THE MOON!"]))
    # The maze description: the dialog writes the maze's name on the bar and its goal below.
    yield Raster("MenuDesc.bmp", (400, 260), lambda c: (
        p.panel(c, ""), c.vertical_gradient(6, 6, c.width - 6, 26, (60, 64, 140), (34, 36, 88))))
    # The game-name dialog writes the name in its field at (118, 40)-(300, 60) and the number of
    # players at (170, 110) between its arrows at (157, 105) and (184, 105): each label stands left
    # of what it names, on its row, and the field has a well of its own.
    # Go and the two arrows are shown at rest: their pictures are drawn over them while pressed.
    yield Raster("gamename.BMP", (320, 140), lambda c: (
        p.panel(c, "NEW GAME", labels=[("NAME:", 52, 38, 2), ("PLAYERS:", 53, 108, 2)]),
        c.rounded_rect(115, 37, 303, 63, 4, (12, 14, 40)),
        _paste_painted(c, lambda d: p.button(d, "GO", "normal"), DIALOG_GO, 265, 90),
        _paste_painted(c, lambda d: _count_arrow(d, "left", "normal"), (20, 20), 157, 105),
        _paste_painted(c, lambda d: _count_arrow(d, "right", "normal"), (20, 20), 184, 105)))
    yield Raster("waiting.BMP", (300, 100), lambda c: p.panel(c, "PLEASE WAIT", ["WAITING FOR PLAYERS"]))
    # The network messages: the dialog writes each message's title on the bar and its text below.
    yield Raster("Error.bmp", (300, 160), lambda c: (
        p.panel(c, "", accent=(200, 60, 50)), c.vertical_gradient(6, 6, c.width - 6, 26, (60, 64, 140), (34, 36, 88))))
    # The in-game dialogs show their buttons; the buttons' pictures are drawn over them while one is
    # highlighted, pressed or disabled.
    # At 320 x 200 the two dialogs place their buttons otherwise than at half their places: the
    # small pictures are painted with the buttons where that layout puts them (at twice the size).
    escape = [("RESUME", 180, 30, (50, 64), (25, 27)), ("QUIT TO MENU", 180, 30, (50, 155), (25, 66)),
              ("QUIT GAME", 180, 30, (50, 251), (25, 106))]
    yield Raster("escape.BMP", (280, 300), lambda c: _dialog_with_buttons(c, "PAUSED", escape, False),
                 lambda c: _dialog_with_buttons(c, "PAUSED", escape, True))
    quit_buttons = [("YES", 100, 30, (5, 87), (2, 36)), ("NO", 100, 30, (217, 87), (108, 36))]
    yield Raster("quit.BMP", (322, 130), lambda c: _dialog_with_buttons(c, "QUIT THE GAME?", quit_buttons, False),
                 lambda c: _dialog_with_buttons(c, "QUIT THE GAME?", quit_buttons, True))
    yield Raster("continue.BMP", (300, 296), lambda c: (
        p.panel(c, "SKIP THIS MAZE?", ["", "YOU HAVE TRIED THIS", "MAZE SEVERAL TIMES"]),
        p.with_buttons(c, [("YES", 75, 259, 100, 30, "round"), ("NO", 196, 256, 100, 30, "round")])))
    yield from _buttons(["gobutn0.bmp", "gobutn1.bmp", "gobutn2.bmp"], "OK", (80, 28))
    # Go of the game-name and maze configuration dialogs, inside the dialogs' right edge.
    yield from _buttons(["goroll.bmp", "godown.bmp"], "GO", DIALOG_GO, states=("roll", "down"))
    yield Raster("ritearow.bmp", (20, 20), lambda c: _count_arrow(c, "left", "roll"))
    yield Raster("leftarow.bmp", (20, 20), lambda c: _count_arrow(c, "right", "roll"))
    yield from _buttons(["resume01.bmp", "resume02.bmp", "resume03.bmp"], "RESUME", (180, 30),
                        states=("roll", "down", "dim"))
    yield from _buttons(["menu01.bmp", "menu02.bmp"], "QUIT TO MENU", (180, 30), states=("roll", "down"))
    yield from _buttons(["game01.bmp", "game02.bmp"], "QUIT GAME", (180, 30), states=("roll", "down"))
    yield from _buttons(["nope.bmp", "nope02.bmp"], "NO", (100, 30), states=("roll", "down"))
    yield from _buttons(["yup.bmp", "yup02.bmp"], "YES", (100, 30), states=("roll", "down"))
    yield from _buttons(["conty1.bmp", "conty2.bmp"], "YES", (100, 30), states=("roll", "down"))
    yield from _buttons(["contn1.bmp", "contn2.bmp"], "NO", (100, 30), states=("roll", "down"))


def _dialog_with_buttons(c, heading, buttons, small):
    """A dialog's panel with its buttons at rest, each (label, width, height, place, small place)."""
    p.panel(c, heading)
    for label, width, height, at, small_at in buttons:
        x, y = (2 * small_at[0], 2 * small_at[1]) if small else at
        p.with_buttons(c, [(label, x, y, width, height, "round")])


def _count_arrow(c, direction, state):
    """An arrow of the game-name dialog's number of players, in the left part of its place: the
    number is written from 13 pixels right of the left arrow's corner."""
    _paste_painted(c, lambda d: p.arrow(d, direction, state), (12, 20), 0, 0)


def _paste_painted(c, painter, size, x, y):
    picture = Canvas(*size)
    painter(picture)
    c.paste(picture, x, y)


def _run():
    yield Raster("Loading0.bmp", FULL, lambda c: p.backdrop(c, "Loading0", "LOADING THE MAZE", "", [(140, 198, 500, 238)]))
    for i in range(1, 6):
        yield Raster("Load%d.bmp" % i, (360, 40), lambda c, n=i: p.progress(c, n))
    for name, text in (("count1.bmp", "1"), ("count2.bmp", "2"), ("count3.bmp", "3"), ("go.bmp", "GO!")):
        yield Raster(name, (160, 120), lambda c, t=text: p.big_text(c, t, p.GOLD))
    # The banner grows to a text that stays clear of the mini-map in the screen's top right corner
    # (from x = 506 at 640 x 480, the banner being centred from x = 120).
    for i in range(1, 21):
        grow = 0.3 + 0.55 * min(1.0, i / 19)
        yield Raster("game%03d.bmp" % i, (400, 100), lambda c, g=grow: p.big_text(c, "GAME OVER", p.ORANGE, g))
    yield Raster("Cordv.bmp", FULL, lambda c: p.logo(c, "Cordv", "CORDAVINE", "PRESENTS", (60, 90, 200)))
    yield Raster("DRLogo.bmp", FULL, lambda c: p.logo(c, "DRLogo", "DRAVEL", "UNDER LICENCE FROM", (180, 60, 60)))
    yield Raster("Tessaron.bmp", FULL, lambda c: p.logo(c, "Tessaron", "TESSARON", "STUDIOS", (60, 150, 90)))
    yield Raster("MOONBG02.bmp", FULL, _moon_backdrop)


def _moon_backdrop(c):
    p.sky(c, "MOONBG02")
    p.moon(c, c.width * 0.5, c.height * 1.25, c.height * 0.75)


def all_rasters():
    return (list(_menus()) + list(_dialogs()) + list(_run()) + list(hud_art.rasters(Raster))
            + list(single_player_art.rasters(Raster)) + list(maze_textures.rasters(Raster))
            + list(options_art.rasters(Raster)) + list(game_end_art.rasters(Raster))
            + list(lobby_art.rasters(Raster)))
