#!/usr/bin/env python3
"""End-to-end check of the game's menus in the SDL window under Xvfb, with the real X pointer and
real key presses (xdotool): from the main menu a new player goes to the name entry and types a
name, on to the single games, the computer players' set-up (a computer player gets Kluft), the
character choice and the maze options, where a maze is added to the chosen list; back through the
character choice and the computer players to the single games, the level list and the character
choice again. Then the options: the pointer drags the effects slider's thumb and the keyboard
set-up rebinds the jump key to a pressed J. The program is quit from the main menu; the saved
files hold the typed name, the computer player, the dragged volume and the new key. Each screen is
waited for by F12 shots that must show its generated backdrop. Skipped (exit code 77) when Xvfb
cannot start.

  zorby_menus_window.py <dist> <install tool>
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from gadget_screen import compose, mismatches  # noqa: E402
from gadget_window import LogReader, find_window, xdotool  # noqa: E402
from zorby_single_player import install_copy  # noqa: E402
from zorby_start import QUIT  # noqa: E402
from zorby_window import shoot  # noqa: E402

APP = "Zorby"
SINGLE_PLAYER = (320, 195)
OPTIONS = (105, 44)
FIELD = (300, 314)
GO = (320, 372)
BACK = (320, 421)
TOURNAMENT = (320, 292)
LEVELS = (320, 195)
KLUFT_0 = (214, 182)
CHARACTER_GO = (320, 370)
CHARACTER_BACK = (320, 420)
ADD = (268, 226)
KEYBOARD = (416, 340)
JUMP_SLOT = (330, 189)
SETUP_BACK = (320, 421)
# The effects slider: its track's corner and the thumb's place for the stored level 100.
EFFECTS_TRACK = (142, 158)
EFFECTS_THUMB = (142 + 184 + 6, 168)
AVAILABLE = (83, 127, 403, 184)
CHOSEN = (83, 257, 403, 325)
# Where the pointer waits while a screen is shot.
AWAY = (620, 470)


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


def shows_more_than_backdrop(art, shot, backdrop, box):
    return len(mismatches(shot, read_bmp(os.path.join(art, backdrop)).rows, box)) > 20


def find_file(tree, name):
    folder = os.path.join(tree, "DATA")
    for entry in os.listdir(folder):
        if entry.lower() == name.lower():
            with open(os.path.join(folder, entry), "rb") as f:
                return f.read()
    common.fail(f"{name} is saved", f"not in {sorted(os.listdir(folder))}")
    return b""


def to_single_games(w):
    """From the main menu to the single games, the name ZED typed in the name entry."""
    w.wait_for("the main menu", "PS01B000.BMP", (0, 0, 170, 480))
    w.click(SINGLE_PLAYER)
    w.wait_for("the name entry", "PS51B000.BMP", (0, 0, 640, 150))
    w.click(FIELD)
    w.keys(*["BackSpace"] * 6, "shift+z", "shift+e", "shift+d", "Return")
    w.click(GO)
    w.wait_for("the single games", "PS42B000.BMP", (0, 0, 640, 120))


def single_play(w, art):
    to_single_games(w)
    w.click(TOURNAMENT)
    w.wait_for("the computer players", "PS26B001.BMP", (0, 0, 640, 120))
    w.click(KLUFT_0)
    w.click(GO)
    w.wait_for("the character choice", "PS73B001.BMP", (0, 0, 60, 480))
    w.click(CHARACTER_GO)
    w.move(AWAY)
    shot = w.wait_for("the maze options", "PS07b001.bmp", (0, 0, 640, 110))
    common.expect("the maze options list the mazes for the player and the computer player",
                  shows_more_than_backdrop(art, shot, "PS07b001.bmp", AVAILABLE))
    common.expect("nothing is chosen yet", not shows_more_than_backdrop(art, shot, "PS07b001.bmp", CHOSEN))
    w.click(ADD)
    w.move(AWAY)
    w.wait_until("Add puts the selected maze in the chosen list",
                 lambda shot: shows_more_than_backdrop(art, shot, "PS07b001.bmp", CHOSEN))
    w.click(CHARACTER_BACK)
    w.wait_for("the character choice again", "PS73B001.BMP", (0, 0, 60, 480))
    w.click(CHARACTER_BACK)
    w.wait_for("the computer players again", "PS26B001.BMP", (0, 0, 640, 120))
    w.click(BACK)
    w.wait_for("the single games again", "PS42B000.BMP", (0, 0, 640, 120))
    w.click(LEVELS)
    w.move(AWAY)
    w.wait_for("the level list", "PQ43B000.BMP", (0, 0, 640, 110))
    w.click(GO)
    w.wait_for("the character choice of the series", "PS73B001.BMP", (0, 0, 60, 480))
    w.click(CHARACTER_BACK)
    w.wait_for("the level list again", "PQ43B000.BMP", (0, 0, 640, 110))
    back_to_main_menu(w)


def back_to_main_menu(w):
    """From the level list back through the single games and the name entry."""
    w.click(BACK)
    w.wait_for("the single games at last", "PS42B000.BMP", (0, 0, 640, 120))
    w.click(BACK)
    w.wait_for("the name entry again", "PS51B000.BMP", (0, 0, 640, 150))
    w.click(BACK)


def options(w):
    w.wait_for("the main menu", "PS01B000.BMP", (0, 0, 170, 30))
    w.click(OPTIONS)
    w.move(AWAY)
    w.wait_for("the options", "PQ46b002.bmp", (0, 0, 640, 120))
    # The real pointer drags the thumb 100 pixels to the left.
    w.move(EFFECTS_THUMB)
    xdotool(w.env, "mousedown", "1")
    w.log.wait_frames(common.FrameCounter.READ)
    for step in range(1, 5):
        w.move((EFFECTS_THUMB[0] - 25 * step, EFFECTS_THUMB[1]))
    xdotool(w.env, "mouseup", "1")
    w.log.wait_frames(common.FrameCounter.READ)
    w.click(KEYBOARD)
    w.move(AWAY)
    w.wait_for("the keyboard set-up", "PQ56b000.BMP", (0, 0, 640, 120))
    w.click(JUMP_SLOT)
    w.keys("j")
    w.click(SETUP_BACK)
    w.move(AWAY)
    w.wait_for("the options again", "PQ46b002.bmp", (0, 0, 640, 120))
    w.click(SETUP_BACK)
    quit_from_main_menu(w)


def quit_from_main_menu(w):
    w.wait_for("the main menu again", "PS01B000.BMP", (0, 0, 170, 30))
    w.click((QUIT[0] + 60, QUIT[1] + 12))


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
            env = common.window_environment(display, folder, backend=None)
            common.install(tool, tree, env)
            env.update(PLATFORM_DEBUG_OUTPUT="1", PLATFORM_DEBUG_FRAMES="1")
            shutil.copy2(os.path.join(dist, APP), folder)
            shutil.copy2(os.path.join(dist, "Tessaron.gam"), folder)
            process = subprocess.Popen([os.path.join(folder, APP)], env=env, cwd=folder, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, text=True)
            try:
                window = find_window(env, process)
                xdotool(env, "windowfocus", "--sync", window)
                play(Window(env, folder, window, os.path.join(dist, "ART"), LogReader(process.stderr)))
                status = process.wait(timeout=common.limit(60))
                common.expect_equal("Zorby's exit status after Quit", status, 0)
            finally:
                common.end(process, "Zorby")
            if check:
                check(tree)


def check_saves(tree):
    prefs = find_file(tree, "zatk.dat")
    common.expect("the typed name is saved", b"ZED\0" in prefs)
    body = prefs[128:]
    effects = struct.unpack_from("<I", body, 4)[0]
    common.expect("the dragged effects volume is below the stored 100", effects < 100, f"{effects}")
    jump = struct.unpack_from("<I", body, 17 + 8 + 13 + 59 + 4)[0]
    common.expect_equal("the jump key is J", jump, 36)
    computers = find_file(tree, "AIPLAYER.DAT")[128:]
    common.expect_equal("the first computer player plays Kluft", computers[0], 1)


def main():
    dist = os.path.abspath(sys.argv[1])
    art = os.path.join(dist, "ART")

    def play(w):
        single_play(w, art)
        options(w)

    run_in_window(dist, sys.argv[2], play, check=check_saves)
    common.report("the menus run in the window with the real pointer and keys")


if __name__ == "__main__":
    main()
