"""The pictures of the options screen, the gamepad and keyboard set-up, the credits pages and the
maze configuration dialog. Every backdrop shows its gadgets at rest; the gadgets' own pictures
are drawn over it only while one is highlighted, pressed, checked or dimmed."""

import painters as p
from canvas import Canvas

FULL = (640, 480)
LABEL = (200, 200, 230)

BACK = ("BACK", 274, 401, p.NAV_WIDTH, p.NAV_HEIGHT)
SLIDERS = [("EFFECTS", "volsl001.BMP", 158), ("VOICES", "volsl002.BMP", 194), ("MUSIC", "volsl003.BMP", 232)]
SLIDER_X = 142
TRACK = (200, 20)
# The resolution boxes: 640 x 480 at (390, 200), 320 x 200 at (520, 200); dimmed, the low one
# shows a wider picture from (471, 199).
HIGH_BOX = (80, 32)
LOW_BOX = (110, 32)
DIM_AT = (471, 199)
DIM_BOX = (160, 34)
OPTION_BUTTONS = [("GAMEPAD", "pq52b00", 108, 320), ("KEYBOARD", "pq53b00", 316, 320)]
OPTION_BUTTON = (200, 40)

SLOT = (120, 22)
# The actions of bindings 0-8, then the four directions of the keyboard (bindings 10-13).
ACTIONS = ["USE POWER-UP", "JUMP", "PUSH", "SHOUT", "PAUSE", "NEXT CAMERA", "TURN CAMERA", "TURN BACK", "HUD MODE"]
DIRECTIONS = ["LEFT", "RIGHT", "UP", "DOWN"]
SLOT_POSITIONS = [(109, 178), (270, 178), (449, 178), (270, 220), (449, 220), (225, 279), (225, 328), (225, 379),
                  (499, 137), (500, 279), (500, 313), (500, 351), (500, 385)]
# Where each slot's action is written: above the box, or to its left.
ABOVE = {0, 1, 2, 3, 4}

# The credits: the buttons of the pages with more than one.
OVAL = (262, 70)
CREDITS_BACK = ("BACK", 277, 398, 86, 40)
INDEX_BUTTONS = [("cpag1b1", "THE TEAM", 189, 95), ("cpag1b2", "MADE WITH", 189, 186), ("cpag1b3", "THANKS", 189, 280)]
ABOUT = ("cpag1b5", "ABOUT", 471, 391, 100, 40)
MADE_WITH_BUTTONS = [("cpag3b1", "LIBRARIES", 189, 39), ("cpag3b2", "BUILD TOOLS", 189, 129),
                     ("cpag3b3", "TEST TOOLS", 189, 222), ("cpag3b4", "GENERATORS", 189, 312)]
NEXT = ("cpag7b1", "NEXT", 487, 400, 90, 40)

# Each page's text: a heading and its lines (a line "" leaves a gap).
PAGES = {
    "cpage2.BMP": ("THE TEAM", [
        "ZORBY AND KLUFT WAS REBUILT BY A SMALL TEAM:", "",
        "LEAD: ARCHITECTURE, PLATFORM LAYER, REVIEW",
        "ENGINE: OBJECTS, FILES, SCREENS, GADGETS, 3D",
        "GAME WORLD: MAZES, HEROES, POWER-UPS, CAMERA",
        "FRONT END: MENUS, DIALOGS, TOURNAMENT LOBBY",
        "MOVIES: THE MPEG-1 PLAYER AND ITS TABLES",
        "PUZZLE: THE GEM PUZZLE LUMO",
        "CONTENT: THE ART, SOUND, MAZE AND MODEL MAKERS",
        "TESTS: UNIT AND END-TO-END CHECKS"]),
    "cpage4.BMP": ("LIBRARIES", [
        "THE GAME PROGRAM LINKS WITH:", "",
        "SDL 2 - WINDOW, INPUT, SOUND - ZLIB LICENCE",
        "LIBCURL - MOVIES OVER HTTP - CURL LICENCE",
        "ENET - NETWORK PLAY - MIT LICENCE",
        "MESA OSMESA - 3D WITHOUT A WINDOW - MIT LICENCE",
        "GNU C++ LIBRARY - GPL 3 WITH RUNTIME EXCEPTION"]),
    "cpage5.BMP": ("BUILD TOOLS", [
        "THE GAME IS BUILT WITH:", "",
        "GCC 12 - C++20 COMPILER - GPL 3",
        "CMAKE - BUILD SET-UP - BSD 3-CLAUSE",
        "NINJA - BUILD RUNNER - APACHE 2.0",
        "PYTHON 3 - CONTENT MAKERS - PSF LICENCE",
        "CLANG-FORMAT - LAYOUT - APACHE 2.0"]),
    "cpage6.BMP": ("TEST TOOLS", [
        "THE GAME IS CHECKED WITH:", "",
        "GOOGLETEST - UNIT TESTS - BSD 3-CLAUSE",
        "FFMPEG - MOVIES AND SOUND - LGPL 2.1",
        "ASSIMP - MODEL FILES - BSD 3-CLAUSE",
        "XVFB - A DISPLAY WITHOUT A SCREEN - MIT LICENCE",
        "XDOTOOL - POINTER AND KEYS - BSD 3-CLAUSE"]),
    "cpage7a.BMP": ("GENERATORS", [
        "EVERYTHING THE GAME SHOWS OR PLAYS IS MADE", "AT BUILD TIME BY THE GAME'S OWN TOOLS:", "",
        "TOOLS/ART - EVERY PICTURE AND FONT",
        "TOOLS/SOUNDS - EVERY EFFECT AND VOICE LINE",
        "TOOLS/MUSIC - THE MUSIC TRACKS"]),
    "cpage7b.BMP": ("GENERATORS", [
        "AND FURTHER:", "",
        "TOOLS/MAZES - THE MAZES AND THEIR THEMES",
        "TOOLS/MODELS - THE MAZE'S 3D OBJECTS",
        "TOOLS/HEROES - THE HEROES AND THEIR MOVES",
        "TOOLS/MOVIES - THE MPEG-1 MOVIES"]),
    "cpage8.BMP": ("THANKS", [
        "THANKS TO THE PEOPLE WHO MAKE AND", "SHARE THE FREE SOFTWARE THIS GAME",
        "STANDS ON: SDL, CURL, ENET, MESA, GCC,", "CMAKE, NINJA, PYTHON, GOOGLETEST,",
        "FFMPEG, ASSIMP, XVFB AND XDOTOOL."]),
    "cpage9.BMP": ("ABOUT", [
        "ZORBY AND KLUFT", "A 3D MAZE GAME ON THE MOON", "",
        "PLAY THE LEVELS ALONE, A TOURNAMENT",
        "AGAINST THE COMPUTER, OR A TOURNAMENT",
        "WITH FRIENDS OVER THE NETWORK.", "",
        "F12 TAKES A SCREEN SHOT AT ANY TIME."]),
}


def _text_lines(c, lines, top=160, bottom=380):
    """A page's lines, centred below the moon, all in the size that the longest one fits."""
    step = min(30, (bottom - top) // max(1, len(lines)))
    scale = min((c.fitting_scale(line, c.width - 60, 14, 2) for line in lines if line), default=2)
    for i, line in enumerate(lines):
        if line:
            c.centred_text(line, c.width / 2, top + i * step, scale, p.WHITE, p.SHADOW)


def _label(c, text, x, y, right_aligned=False):
    if right_aligned:
        x -= c.text_width(text, 1)
    c.text(text, x, y, 1, LABEL, p.SHADOW)


def _slot_frame(c, x, y):
    c.frame(x - 1, y - 1, x + SLOT[0] + 1, y + SLOT[1] + 1, (96, 90, 170), 1)


def _paste_painted(c, painter, size, x, y):
    picture = Canvas(*size)
    painter(picture)
    c.paste(picture, x, y)


def options_backdrop(c, name, gamepad):
    p.backdrop(c, name, "OPTIONS", "SOUND, DISPLAY AND CONTROLS" if gamepad else "NO GAMEPAD ATTACHED",
               [(20, 146, 360, 262), (380, 170, 630, 240)])
    for label, _, y in SLIDERS:
        _label(c, label, 30, y + 6)
        _paste_painted(c, lambda t: p.slider_track(t, label), TRACK, SLIDER_X, y)
    c.text("RESOLUTION", 390, 178, 2, p.GOLD, p.SHADOW)
    _paste_painted(c, lambda t: p.check_box(t, "640x480", False, "normal"), HIGH_BOX, 390, 200)
    _paste_painted(c, lambda t: p.check_box(t, "320x200", False, "normal"), LOW_BOX, 520, 200)
    for label, _, x, y in OPTION_BUTTONS:
        state = "normal" if gamepad or label != "GAMEPAD" else "dim"
        _paste_painted(c, lambda t: p.button(t, label, state), OPTION_BUTTON, x, y)
    p.with_buttons(c, [BACK[:5] + ("round",)])


def binding_backdrop(c, name, heading, slots):
    p.backdrop(c, name, heading, "CLICK A BOX, THEN PRESS A " + ("BUTTON" if slots == 9 else "KEY"),
               [(30, 120, 624, 410)])
    labels = ACTIONS + DIRECTIONS
    for index in range(slots):
        x, y = SLOT_POSITIONS[index]
        _slot_frame(c, x, y)
        if index in ABOVE:
            _label(c, labels[index], x, y - 11)
        else:
            _label(c, labels[index], x - 8, y + 8, right_aligned=True)
    p.with_buttons(c, [BACK[:5] + ("round",)])


def _oval_scale(ovals):
    """One size for the labels of a page's oval buttons: the size the longest one fits."""
    picture = Canvas(*OVAL)
    return min((picture.fitting_scale(label, OVAL[0] * 0.7, OVAL[1] * 0.5, 4, bold=True) for _, label, _, _ in ovals),
               default=None)


def credits_page(c, name, heading, lines=(), buttons=(), ovals=()):
    # Over a column of oval buttons from the top the heading keeps, smaller, to the strip above them.
    top = min((y for _, _, _, y in ovals), default=480)
    if top > 60:
        p.backdrop(c, name, heading)
    else:
        p.backdrop(c, name, heading, heading_at=(0.5, 0.04), heading_scale=3)
    _text_lines(c, lines)
    p.with_buttons(c, [(label, x, y, OVAL[0], OVAL[1], "oval") for _, label, x, y in ovals], _oval_scale(ovals))
    p.with_buttons(c, [(label, x, y, w, h, "round") for label, x, y, w, h in buttons])


# The spinner arrows keep to the left part of their 20-pixel places, clear of the values written
# from x = 380 right of the left arrows.
ARROW = (14, 20)


def _spinner_arrow(c, direction, state):
    _paste_painted(c, lambda t: p.arrow(t, direction, state), ARROW, 0, 0)


def maze_config(c):
    """The dialog at rest: the camera shots on (ticked), the kind boxes empty, the arrows and Go."""
    p.panel(c, "", labels=[("MAZE:", 160, 12, 2), ("CAMERA", 14, 50, 1), ("CHEESE", 322, 50, 1),
                           ("LAND", 200, 78, 1), ("TIME", 200, 105, 1)])
    for label, x in (("WIDE", 218), ("MEDIUM", 150), ("CLOSE", 80)):
        _paste_painted(c, lambda t: p.check_box(t, label, True, "normal"), (64, 24), x, 44)
    for y in (44, 72, 101):
        c.rect(298, y, 318, y + 20, (230, 230, 240))
        c.frame(297, y - 1, 319, y + 21, (96, 90, 170), 1)
    for x, y, direction in ((364, 72, "left"), (425, 72, "right"), (364, 99, "left"), (425, 99, "right")):
        _paste_painted(c, lambda t: p.arrow(t, direction, "normal"), ARROW, x, y)
    _paste_painted(c, lambda t: p.button(t, "GO", "normal"), (50, 30), 470, 46)


def rasters(Raster):
    yield Raster("PQ46b000.BMP", FULL, lambda c: options_backdrop(c, "PQ46b000.BMP", True))
    yield Raster("PQ46b002.bmp", FULL, lambda c: options_backdrop(c, "PQ46b002.bmp", False))
    for label, name, _ in SLIDERS:
        yield Raster(name, TRACK, lambda c, label=label: p.slider_track(c, label))
    yield Raster("pq54b001.bmp", (12, 20), p.thumb)
    # Checked; unchecked under the pointer; checked under the pointer.
    for name, label, size, checked, state in (("hires.bmp", "640x480", HIGH_BOX, True, "normal"),
                                              ("pq50b001.bmp", "640x480", HIGH_BOX, False, "roll"),
                                              ("pq50b002.bmp", "640x480", HIGH_BOX, True, "roll"),
                                              ("lores.bmp", "320x200", LOW_BOX, True, "normal"),
                                              ("pq51b001.bmp", "320x200", LOW_BOX, False, "roll"),
                                              ("pq51b002.bmp", "320x200", LOW_BOX, True, "roll")):
        yield Raster(name, size, lambda c, label=label, k=checked, state=state: _resolution_box(c, label, k, state))
    yield Raster("optndim.bmp", DIM_BOX, _dimmed_low)
    for label, prefix, _, _ in OPTION_BUTTONS:
        for suffix, state in (("1.bmp", "roll"), ("2.bmp", "down")):
            yield Raster(prefix + suffix, OPTION_BUTTON, lambda c, label=label, state=state: p.button(c, label, state))
    yield Raster("rollover.bmp", SLOT, lambda c: p.highlight(c, p.GOLD))
    yield Raster("PQ55b000.BMP", FULL, lambda c: binding_backdrop(c, "PQ55b000.BMP", "GAMEPAD SET-UP", 9))
    yield Raster("PQ56b000.BMP", FULL, lambda c: binding_backdrop(c, "PQ56b000.BMP", "KEYBOARD SET-UP", 13))
    yield from _credits(Raster)
    yield from _maze_config(Raster)


def _resolution_box(c, label, checked, state):
    # The checked pictures are drawn opaque over the resolution panel: they carry its fill.
    if state == "normal":
        c.rect(0, 0, c.width, c.height, p.PANEL)
    p.check_box(c, label, checked, state)


def _dimmed_low(c):
    c.rect(0, 0, c.width, c.height, (50, 48, 80))
    box = Canvas(*LOW_BOX)
    p.check_box(box, "320x200", False, "dim")
    c.paste(box, 520 - DIM_AT[0], 200 - DIM_AT[1])
    # Why the box cannot be chosen: the low resolution is drawn without the 3D card.
    for i, line in enumerate(("ONLY", "WITHOUT", "3D CARD")):
        c.text(line, 4, 4 + 9 * i, 1, (170, 170, 180))


def _credits(Raster):
    back = [CREDITS_BACK]
    yield Raster("cpage1.BMP", FULL, lambda c: credits_page(c, "cpage1.BMP", "CREDITS", (), back + [ABOUT[1:]],
                                                            INDEX_BUTTONS))
    yield Raster("cpage3.BMP", FULL, lambda c: credits_page(c, "cpage3.BMP", "MADE WITH", (), back,
                                                            MADE_WITH_BUTTONS))
    yield Raster("cpage7a.BMP", FULL, lambda c: credits_page(c, "cpage7a.BMP", *PAGES["cpage7a.BMP"],
                                                             back + [NEXT[1:]]))
    for name in ("cpage2.BMP", "cpage4.BMP", "cpage5.BMP", "cpage6.BMP", "cpage7b.BMP", "cpage8.BMP", "cpage9.BMP"):
        yield Raster(name, FULL, lambda c, name=name: credits_page(c, name, *PAGES[name], back))
    for group in (INDEX_BUTTONS, MADE_WITH_BUTTONS):
        for prefix, label, _, _ in group:
            for suffix, state in (("r.bmp", "roll"), ("d.bmp", "down")):
                yield Raster(prefix + suffix, OVAL, lambda c, label=label, state=state, scale=_oval_scale(group):
                             p.button(c, label, state, "oval", scale))
    for prefix, label, _, _, w, h in (("cpag1b4",) + CREDITS_BACK, ABOUT, NEXT):
        for suffix, state in (("r.bmp", "roll"), ("d.bmp", "down")):
            yield Raster(prefix + suffix, (w, h), lambda c, label=label, state=state: p.button(c, label, state))


def _maze_config(Raster):
    yield Raster("MazeConf.BMP", (540, 130), maze_config)
    for name, direction in (("ps16b010.bmp", "left"), ("ps16b020.bmp", "right"), ("ps16b030.bmp", "left"),
                            ("ps16b040.bmp", "right")):
        yield Raster(name, (20, 20), lambda c, d=direction: _spinner_arrow(c, d, "down"))
    # A camera shot's picture shows while the shot is off: its box without the tick.
    for name, label in (("ps12b010.bmp", "WIDE"), ("ps12b020.bmp", "MEDIUM"), ("ps12b030.bmp", "CLOSE")):
        yield Raster(name, (64, 24), lambda c, label=label: p.check_box(c, label, False, "normal"))
    # A game kind's picture shows while the kind is chosen: the tick over its box.
    for name in ("ps14b000.bmp", "ps15b000.bmp", "ps17b000.bmp"):
        yield Raster(name, (20, 20), lambda c: (c.rect(0, 0, c.width, c.height, (230, 230, 240)),
                                                p.tick(c, (30, 140, 40))))
