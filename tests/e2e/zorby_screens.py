#!/usr/bin/env python3
"""Every screen and dialog of the game program's front end as a player first sees it, from one
table: Zorby runs headless through the single-player screens, the options and the credits, the
network screens of a host (in a network namespace of its own where one can be made), and the pause
and quit dialogs of a maze run at 320 x 200. On each screen, with the pointer away, every enabled
button of the table stands out from what surrounds it; with the pointer on the centre of where the
button is drawn its picture changes there and nothing changes beside it (an arrow that shows a
picture only for the frame of its press: a click there changes the value beside it); every list's
selection marker lies inside the list's panel. The name typed on the name entry reaches the field without a click on it
first, and one click on Go goes on with that name. The maze configuration dialog leaves by Escape,
and while it is open the lobby's players' panel stays drawn.

  zorby_screens.py <dist> <install tool> menus|network|low
"""
import os
import sys
import tempfile
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from support import lobby  # noqa: E402
from support.net import private_network  # noqa: E402
from support.screens import close, screen_565  # noqa: E402
from support.zorby_menus import find_file, run_path  # noqa: E402
from support.zorby_runs import quick_start_tree, run_traced  # noqa: E402

AWAY = (600, 20)
CURSOR = 32
# The marker of a list's selected row is drawn in this colour.
MARKER = screen_565((40, 176, 196))
# The gadgets' own pictures change at least this share of a button's pixels where it is drawn.
SHOWN_SHARE = 0.3
CHANGED_SHARE = 0.05
# A button at rest stands out from the ground around it by at least this much (red, green and blue
# differences summed), and so does its picture under the pointer from the picture at rest.
CONTRAST = 60
# How far around a button its pointer's picture may not change anything; how far from an arrow its
# value is written.
BESIDE = 24
VALUE_REACH = 64


@dataclass
class Button:
    name: str
    box: tuple  # left, top, width, height: where the player sees it
    # "hover": a picture under the pointer; "click": a value written beside it changes (arrows that
    # show a picture only for the frame of their press)
    answer: str = "hover"

    def centre(self):
        x, y, w, h = self.box
        return x + w // 2, y + h // 2


@dataclass
class Screen:
    label: str
    buttons: list
    lists: list = field(default_factory=list)  # the panels (left, top, right, bottom) of its lists
    moving: list = field(default_factory=list)  # boxes that change by themselves (3D, blinking)


def nav(x, y, name="GO"):
    return Button(name, (x, y, 84, 40))


GO, BACK = nav(274, 352), nav(274, 401, "BACK")
LOBBY_GO, LOBBY_BACK = nav(274, 350), nav(274, 400, "BACK")
CREDITS_BACK = Button("BACK", (277, 398, 86, 40))
NAME_FIELD = (216, 300, 404, 328)
# The dialogs centred on the 640 x 480 screen, and on the 320 x 200 one.
MAZE_CONFIG = (50, 175)
GAME_NAME = (160, 170)
PAUSE_LOW = (90, 25)
QUIT_LOW = (79, 67)


def at(corner, x, y, w, h):
    return corner[0] + x, corner[1] + y, w, h


def ovals(*tops, x=189, names=()):
    return [Button(name, (x, y, 262, 70)) for name, y in zip(names, tops)]


def maze_config_buttons():
    return [Button("GO", at(MAZE_CONFIG, 470, 46, 50, 30))] + [
        Button(name, at(MAZE_CONFIG, x, y, 14, 20), "click")
        for name, x, y in (("share down", 364, 72), ("share up", 425, 72), ("time down", 364, 99),
                           ("time up", 425, 99))]


MAZE_LISTS = [(65, 121, 409, 190)]
SCREENS = {s.label: s for s in [
    Screen("main menu", [Button("SINGLE PLAYER", (178, 155, 284, 80)), Button("MULTIPLAYER", (178, 252, 284, 80)),
                         Button("OPTIONS", (45, 31, 120, 26)), Button("CREDITS", (46, 59, 120, 26)),
                         Button("QUIT", (47, 87, 120, 26))]),
    Screen("options", [Button("KEYBOARD", (316, 320, 200, 40)), Button("640x480", (390, 200, 80, 32)), BACK]),
    Screen("keyboard set-up", [BACK]),
    Screen("credits", ovals(95, 186, 280, names=("THE TEAM", "MADE WITH", "THANKS"))
           + [CREDITS_BACK, Button("ABOUT", (471, 391, 100, 40))]),
    Screen("made with", ovals(39, 129, 222, 312, names=("LIBRARIES", "BUILD TOOLS", "TEST TOOLS", "GENERATORS"))
           + [CREDITS_BACK]),
    Screen("generators", [CREDITS_BACK, Button("NEXT", (487, 400, 90, 40))]),
    Screen("name entry", [GO, BACK], moving=[NAME_FIELD]),
    Screen("single games", [Button("LEVELS", (178, 155, 284, 80)), Button("TOURNAMENT", (178, 252, 284, 80)), BACK]),
    Screen("level list", [GO, BACK], lists=[(216, 118, 424, 350)]),
    Screen("computer players", [GO, BACK] + [Button("Kluft %d" % i, (194, y, 40, 32)) for i, y in
                                             enumerate((166, 200, 233))]
           + [Button("Zorby %d" % i, (242, y, 40, 32)) for i, y in enumerate((164, 198, 231))]),
    Screen("character choice", [LOBBY_GO, LOBBY_BACK] + [
        Button("colour %d" % i, (70 + 30 * (i // 4), 286 + 28 * (i % 4), 26, 24)) for i in range(8)],
           moving=[(200, 60, 440, 345)]),
    Screen("mazes", [LOBBY_GO, LOBBY_BACK, Button("ADD", (252, 210, 32, 32))], lists=MAZE_LISTS),
    Screen("maze configuration", maze_config_buttons()),
    Screen("connection", [GO, BACK], lists=[(184, 130, 446, 336)]),
    Screen("sessions", [Button("HOST", (50, 70, 150, 44)), Button("JOIN", (50, 122, 150, 44)), BACK],
           moving=[(200, 300, 440, 330)]),
    Screen("game name", [Button("GO", at(GAME_NAME, 265, 90, 50, 30)),
                         Button("more players", at(GAME_NAME, 184, 105, 12, 20), "click"),
                         Button("fewer players", at(GAME_NAME, 157, 105, 12, 20), "click")],
           moving=[at(GAME_NAME, 118, 40, 182, 20)]),
    Screen("lobby", [LOBBY_BACK], lists=MAZE_LISTS, moving=[(363, 359, 540, 376)]),
    Screen("lobby maze configuration", maze_config_buttons(), moving=[(363, 359, 540, 376)]),
    Screen("pause at 320 x 200", [Button(name, at(PAUSE_LOW, 25, y, 90, 15)) for name, y in
                                  (("RESUME", 27), ("QUIT TO MENU", 66), ("QUIT GAME", 106))]),
    Screen("quit at 320 x 200", [Button("YES", at(QUIT_LOW, 2, 36, 50, 15)),
                                 Button("NO", at(QUIT_LOW, 108, 36, 50, 15))]),
]}


# A screen whose door opens over its list is at rest only once the door has opened.
DOOR_OPENED = 2500


def visit(s, label, settle=900):
    """The screen at rest with the pointer away, then each of its buttons answering at its centre."""
    s.goto(AWAY)
    s.snap(label + "/rest", settle)
    for button in SCREENS[label].buttons:
        s.goto(button.centre())
        if button.answer == "click":
            s.press()
            s.goto(AWAY)
        s.snap(label + "/" + button.name, 300)


def click(s, label, name, wait=300):
    """A click on the centre of where the screen's button is drawn."""
    button = next(b for b in SCREENS[label].buttons if b.name == name)
    s.click(button.centre(), wait)


# ---- the runs ----------------------------------------------------------------------------------

def menus_script():
    s = lobby.Path()
    visit(s, "main menu")
    click(s, "main menu", "OPTIONS")
    visit(s, "options")
    click(s, "options", "KEYBOARD")
    visit(s, "keyboard set-up")
    click(s, "keyboard set-up", "BACK")
    click(s, "options", "BACK")
    click(s, "main menu", "CREDITS")
    visit(s, "credits")
    click(s, "credits", "MADE WITH")
    visit(s, "made with")
    click(s, "made with", "GENERATORS")
    visit(s, "generators")
    click(s, "generators", "BACK")
    click(s, "made with", "BACK")
    click(s, "credits", "BACK")
    click(s, "main menu", "SINGLE PLAYER")
    visit(s, "name entry")
    # The name is typed at once: the stored one rubbed out, a new one typed, one click on Go.
    for _ in range(6):
        s.key("BACK")
    for letter in "ZED":
        s.key(letter, "LSHIFT")
    click(s, "name entry", "GO")
    visit(s, "single games")
    click(s, "single games", "LEVELS")
    visit(s, "level list", DOOR_OPENED)
    click(s, "level list", "BACK")
    click(s, "single games", "TOURNAMENT", 900)
    visit(s, "computer players")
    click(s, "computer players", "GO")
    visit(s, "character choice", 2500)
    click(s, "character choice", "GO", 900)
    visit(s, "mazes", 1500)
    s.double_click((240, 133), wait=600)
    visit(s, "maze configuration")
    s.key("ESCAPE")
    s.goto(AWAY)
    s.snap("mazes/after Escape", 900)
    s.at(s.step(900), "close")
    s.at(s.step(600), "mousedown 0")
    s.at(s.step(100), "mouseup 0")
    return s


def host_script(s):
    s.screen("MENU_MAIN")
    click(s, "main menu", "MULTIPLAYER")
    s.screen("MENU_NET_CONNECTION")
    visit(s, "connection", DOOR_OPENED)
    click(s, "connection", "GO")
    s.screen("MENU_ENTERNAME")
    click(s, "name entry", "GO")
    s.screen("MENU_MULTIGAMES")
    visit(s, "sessions", DOOR_OPENED)
    click(s, "sessions", "HOST")
    visit(s, "game name")
    click(s, "game name", "GO")
    s.screen("MENU_CHOOSE_CHARACTER")
    click(s, "character choice", "GO", 1500)
    s.screen("MENU_MAZE_OPTIONS")
    visit(s, "lobby", 1500)
    s.double_click(lobby.AVAILABLE_ROWS[0], wait=900)
    visit(s, "lobby maze configuration")
    s.key("ESCAPE")
    s.quit()
    return s


def low_script():
    # The maze is running six seconds after the start.
    s = lobby.Path()
    s.t = 6000
    s.key("ESCAPE")
    visit(s, "pause at 320 x 200")
    click(s, "pause at 320 x 200", "QUIT GAME")
    visit(s, "quit at 320 x 200")
    click(s, "quit at 320 x 200", "YES")
    return s


# ---- the checks --------------------------------------------------------------------------------

def differs(a, b):
    return sum(abs(x - y) for x, y in zip(a, b)) > CONTRAST


def inside(box, x, y):
    return box[0] <= x < box[2] and box[1] <= y < box[3]


def stands_out(shot, box):
    """The share of a box's pixels that differ from the mean of the ground around it."""
    x, y, w, h = box
    height, width = len(shot), len(shot[0])
    ring = [shot[j][i] for j in range(max(0, y - 6), min(height, y + h + 6))
            for i in range(max(0, x - 6), min(width, x + w + 6))
            if not inside((x - 3, y - 3, x + w + 3, y + h + 3), i, j)]
    ground = tuple(sum(p[k] for p in ring) / len(ring) for k in range(3))
    return sum(differs(shot[j][i], ground) for j in range(y, y + h) for i in range(x, x + w)) / (w * h)


def check_screen(label, shots):
    screen = SCREENS[label]
    rest = shots[label + "/rest"]
    height, width = len(rest), len(rest[0])
    # A click leaves its value changed: the next click is compared with the screen it left.
    before = rest
    for button in screen.buttons:
        x, y, w, h = button.box
        share = stands_out(rest, button.box)
        common.expect(f"{label}: {button.name} shows at rest", share >= SHOWN_SHARE, f"{share:.2f} of it stands out")
        shot = shots[label + "/" + button.name]
        cx, cy = button.centre()
        pointer = (cx, cy, cx + CURSOR, cy + CURSOR)
        skip = [pointer] + screen.moving
        reach = VALUE_REACH if button.answer == "click" else BESIDE
        changed = [(i, j) for j in range(max(0, y - reach), min(height, y + h + reach))
                   for i in range(max(0, x - reach), min(width, x + w + reach))
                   if not any(inside(b, i, j) for b in skip) and differs(shot[j][i], before[j][i])]
        on = [p for p in changed if inside((x, y, x + w, y + h), *p)]
        beside = [p for p in changed if not inside((x, y, x + w, y + h), *p)]
        if button.answer == "click":
            common.expect(f"{label}: a click on the centre of {button.name} changes its value", bool(beside))
            before = shot
            continue
        common.expect(f"{label}: {button.name} answers at the centre of where it is drawn",
                      len(on) >= CHANGED_SHARE * w * h, f"{len(on)} pixels change")
        common.expect(f"{label}: {button.name}'s picture under the pointer lies on it", not beside,
                      f"{len(beside)} pixels change beside it, {beside[:3]}")
    for panel in screen.lists:
        marks = [(i, j) for j in range(panel[1], panel[3]) for i in range(width) if close(rest[j][i], MARKER, 4)]
        common.expect(f"{label}: a list's selection is marked", bool(marks))
        outside = [p for p in marks if not inside(panel, *p)]
        common.expect(f"{label}: a list's selection lies inside the list", not outside, f"{outside[:3]}")


def check_all(shots, labels):
    for label in labels:
        check_screen(label, shots)


def run_menus(dist, tool):
    with tempfile.TemporaryDirectory() as folder:
        script = menus_script()
        tree, shots = run_path(dist, tool, folder, script, PLATFORM_DEBUG_OUTPUT="1")
        check_all(shots, ["main menu", "options", "keyboard set-up", "credits", "made with", "generators", "name entry",
                          "single games", "level list", "computer players", "character choice", "mazes",
                          "maze configuration"])
        common.expect("the typed name is kept: one click on Go went on with it",
                      b"ZED\0" in find_file(tree, "zatk.dat"))
        dialog = MAZE_CONFIG + (MAZE_CONFIG[0] + 540, MAZE_CONFIG[1] + 130)
        open_, left = shots["maze configuration/rest"], shots["mazes/after Escape"]
        gone = [(i, j) for j in range(dialog[1], dialog[3]) for i in range(dialog[0], dialog[2])
                if differs(open_[j][i], left[j][i])]
        common.expect("Escape closes the maze configuration dialog", len(gone) > 1000, f"{len(gone)} pixels change")


def run_network(dist, tool):
    with tempfile.TemporaryDirectory() as root:
        host = lobby.Machine(dist, tool, root, "HOST", host_script)
        host.end()
        shots = host.shots()
        check_all(shots, ["connection", "sessions", "game name", "lobby", "lobby maze configuration"])
        roster = (445, 108, 625, 170)
        rest, dialog = shots["lobby/rest"], shots["lobby maze configuration/rest"]
        hidden = [(i, j) for j in range(roster[1], roster[3]) for i in range(roster[0], roster[2])
                  if differs(rest[j][i], dialog[j][i])]
        common.expect("the players' panel stays drawn while the maze configuration is open", not hidden,
                      f"{len(hidden)} pixels differ")


def run_low(dist, tool):
    with tempfile.TemporaryDirectory() as folder:
        tree = quick_start_tree(dist, folder, {})
        script = low_script()
        shots, _ = run_traced(dist, tool, folder, tree, script, args=("/S", "/L"))
        check_all(dict(zip(script.shots, shots)), ["pause at 320 x 200", "quit at 320 x 200"])


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    which = sys.argv[3]
    if which == "network":
        private_network()
    {"menus": run_menus, "network": run_network, "low": run_low}[which](dist, tool)
    common.report(f"the front end's {which} screens show and answer their buttons where they are drawn")


if __name__ == "__main__":
    main()
