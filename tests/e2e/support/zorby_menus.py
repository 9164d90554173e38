"""Zorby's single-player screens walked by an input script (`Path`): the buttons along the way, the
program run on it headless, and the files it saves."""
import os

import common
from support.zorby_runs import install_copy, run_headless
from support.zorby_startup import MENU_AT, Script


APP = "Zorby"
GO = (320, 372)


CHARACTER_GO = (320, 370)
CHARACTER_BACK = (320, 420)
SINGLE_PLAYER = (320, 195)
SERIES = (320, 195)
TOURNAMENT = (320, 292)
FIELD = (300, 314)
ZORBY_BOX = (124, 167)


KLUFT_0 = (214, 182)


# Where the pointer rests between clicks, and the corner it passes through on its way.
AWAY = (600, 20)


# The folder of the installation tree that the program writes its saves to.
WRITTEN = "DATA"


class Path(Script):
    def __init__(self):
        super().__init__()
        self.t = MENU_AT

    def step(self, ms):
        self.t += ms
        return self.t

    def goto(self, point, wait=200):
        # One move a frame: to the corner, then to the point.
        self.at(self.step(wait), "mousemove -4000 -4000")
        self.at(self.step(100), "mousemove %d %d" % point)

    def click(self, point, wait=300):
        self.goto(point, wait)
        self.at(self.step(200), "mousedown 0")
        self.at(self.step(100), "mouseup 0")

    def key(self, name, *held):
        t = self.step(200)
        self.at(t, *["keydown " + h for h in held], "keydown " + name)
        self.at(t + 100, "keyup " + name, *["keyup " + h for h in held])

    def snap(self, label, wait=600):
        self.shot(self.step(wait), label)
        self.step(400)

    def enter_name(self, letters, underscore=False):
        """From the main menu to the single games: the name field emptied, the letters typed (the
        capitals with shift; a shifted minus for an underscore), Return, Go."""
        self.click(SINGLE_PLAYER, wait=300)
        self.snap("name", 900)
        self.click(FIELD)
        for _ in range(6):
            self.key("BACK")
        for letter in letters:
            self.key(letter.upper(), *(["LSHIFT"] if letter.isupper() else []))
        if underscore:
            self.key("MINUS", "LSHIFT")
        self.key("RETURN")
        self.click(GO)


def run_path(dist, tool, folder, script, tree=None, lost_in_loading=0, **extra):
    """Runs Zorby along the script from the installation's copy `tree` (a fresh one by default),
    `extra` added to its environment; answers the tree and the shots by their labels. A maze that
    loads holds the frame loop: up to `lost_in_loading` shots scripted meanwhile are never taken,
    and the labels after them go to the shots that follow."""
    tree = tree or install_copy(dist, folder)
    shots = run_headless(dist, tool, folder, tree, script, lost_in_loading, **extra)[1]
    return tree, dict(zip(script.shots, shots))


def find_file(tree, name):
    folder = os.path.join(tree, WRITTEN)
    for entry in os.listdir(folder):
        if entry.lower() == name.lower():
            with open(os.path.join(folder, entry), "rb") as f:
                return f.read()
    common.fail(f"{name} is saved", f"not in {sorted(os.listdir(folder))}")
    return b""
