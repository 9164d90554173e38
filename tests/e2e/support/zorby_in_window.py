"""Zorby in the SDL window under Xvfb, driven by the real pointer and keys (xdotool): screen shots
taken with F12, and the way through the menus to the single-player games and back."""
import os
import shutil
import subprocess
import tempfile
import time

import common
from common import read_bmp
from support.screens import compose, mismatches
from support.window import LogReader, find_window, xdotool
from support.zorby_runs import install_copy
from support.zorby_startup import QUIT


def take_shot(env, folder, taken):
    """Presses F12 until the shot numbered `taken` is written; answers its pixels."""
    return read_bmp(shoot(env, folder, taken)).rows


def shoot(env, folder, taken):
    """Presses F12 until the shot numbered `taken` is written; answers its path."""
    path = os.path.join(folder, "Tssr%04d.bmp" % taken)
    deadline = time.time() + common.limit(30)
    while time.time() < deadline:
        xdotool(env, "keydown", "F12")
        time.sleep(0.15)
        xdotool(env, "keyup", "F12")
        for _ in range(10):
            if os.path.exists(path):  # a shot appears under its name only when written whole
                return path
            time.sleep(0.1)
    common.require("an F12 shot is written in the window", False)


APP = "Zorby"
SINGLE_PLAYER = (320, 195)


FIELD = (300, 314)
GO = (320, 372)
BACK = (320, 421)


ADD = (268, 226)


class Window:
    def __init__(self, env, folder, window, art, log):
        self.env = env
        self.folder = folder
        self.window = window
        self.art = art
        # The program's debug output (a LogReader).
        self.log = log

    def shot(self):
        """An F12 shot taken in the window; answers its pixels."""
        return read_bmp(self.shoot()).rows

    def shoot(self):
        """An F12 shot taken in the window; answers its file. A press repeated while the program
        was busy may have written more shots than were asked for: the next one is numbered on."""
        taken = sum(1 for name in os.listdir(self.folder) if name.startswith("Tssr"))
        return shoot(self.env, self.folder, taken)

    def move(self, point):
        xdotool(self.env, "mousemove", "--window", self.window, str(point[0]), str(point[1]))
        self.log.wait_frames(common.FrameCounter.ROLLED_ON)

    def click(self, point):
        self.move(point)
        # Down until a frame has read it, so that the program sees a press and then its release.
        xdotool(self.env, "mousedown", "1")
        self.log.wait_frames(common.FrameCounter.READ)
        xdotool(self.env, "mouseup", "1")
        self.log.wait_frames(common.FrameCounter.READ)

    def keys(self, *names):
        """Real key presses, each down until a frame has read it; "shift+z" holds shift around z."""
        for name in names:
            parts = name.split("+")
            for part in parts:
                xdotool(self.env, "keydown", part)
            self.log.wait_frames(common.FrameCounter.READ)
            for part in reversed(parts):
                xdotool(self.env, "keyup", part)
            self.log.wait_frames(common.FrameCounter.READ)

    def wait_for(self, label, backdrop, box, pictures=()):
        """Shoots until the box of a shot shows the backdrop (with pictures drawn over it)."""
        expected = compose(self.art, read_bmp(os.path.join(self.art, backdrop)).rows, list(pictures))
        return self.wait_until(label, lambda shot: not mismatches(shot, expected, box))[-1]

    def wait_until(self, label, shows, seconds=60):
        """Shoots until a shot `shows` what is waited for; answers the shots taken, that one last."""
        deadline = time.time() + common.limit(seconds)
        shots = []
        while time.time() < deadline:
            shots.append(self.shot())
            if shows(shots[-1]):
                return shots
            time.sleep(0.5)
        common.require(f"{label} shows within {seconds} s", False)


def to_single_games(w):
    """From the main menu to the single games, the name ZED typed in the name entry."""
    w.wait_for("the main menu", "PS01B000.BMP", (0, 0, 170, 480))
    w.click(SINGLE_PLAYER)
    w.wait_for("the name entry", "PS51B000.BMP", (0, 0, 640, 150))
    w.click(FIELD)
    w.keys(*["BackSpace"] * 6, "shift+z", "shift+e", "shift+d", "Return")
    w.click(GO)
    w.wait_for("the single games", "PS42B000.BMP", (0, 0, 640, 120))


def back_to_main_menu(w):
    """From the level list back through the single games and the name entry."""
    w.click(BACK)
    w.wait_for("the single games at last", "PS42B000.BMP", (0, 0, 640, 120))
    w.click(BACK)
    w.wait_for("the name entry again", "PS51B000.BMP", (0, 0, 640, 150))
    w.click(BACK)


def quit_from_main_menu(w):
    w.wait_for("the main menu again", "PS01B000.BMP", (0, 0, 170, 30))
    w.click((QUIT[0] + 60, QUIT[1] + 12))


def start_in_window(dist, tool, folder, tree, display, **extra):
    """Starts Zorby from `folder` in its window on `display`, the installation's copy `tree`
    installed and `extra` added to its environment; answers the environment, the process (its
    output in pipes) and its window, focused. The caller ends the process."""
    env = common.window_environment(display, folder, backend=None)
    common.install(tool, tree, env)
    env.update(extra)
    shutil.copy2(os.path.join(dist, APP), folder)
    shutil.copy2(os.path.join(dist, "Tessaron.gam"), folder)
    process = subprocess.Popen([os.path.join(folder, APP)], env=env, cwd=folder, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    try:
        window = find_window(env, process)
        xdotool(env, "windowfocus", "--sync", window)
    except BaseException:
        common.end(process, "Zorby")
        raise
    return env, process, window


def run_in_window(dist, tool, play, prepare=None, check=None):
    """Runs Zorby in its window under Xvfb from a copy of the installation (`prepare` changes the
    copy's tree first); `play` drives it (a Window) until it quits, and `check` reads the tree's
    saves afterwards. The program writes its debug output with its frames, which the Window's log
    reads. Skips (exit code 77) when Xvfb cannot start."""
    with common.virtual_display() as display:
        with tempfile.TemporaryDirectory() as folder:
            tree = install_copy(dist, folder)
            if prepare:
                prepare(tree)
            env, process, window = start_in_window(dist, tool, folder, tree, display, PLATFORM_DEBUG_OUTPUT="1",
                                                   PLATFORM_DEBUG_FRAMES="1")
            try:
                play(Window(env, folder, window, os.path.join(dist, "ART"), LogReader(process.stderr)))
                status = process.wait(timeout=common.limit(60))
                common.expect_equal("Zorby's exit status after Quit", status, 0)
            finally:
                common.end(process, "Zorby")
            if check:
                check(tree)
