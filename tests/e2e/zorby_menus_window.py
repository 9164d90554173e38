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
import struct
import sys

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from support.screens import mismatches  # noqa: E402
from support.window import xdotool  # noqa: E402
from support.zorby_in_window import (ADD, BACK, GO, back_to_main_menu, quit_from_main_menu, run_in_window,  # noqa: E402
                                     to_single_games)
from support.zorby_menus import find_file  # noqa: E402

OPTIONS = (105, 44)
TOURNAMENT = (320, 292)
LEVELS = (320, 195)
KLUFT_0 = (214, 182)
CHARACTER_GO = (320, 370)
CHARACTER_BACK = (320, 420)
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


def shows_more_than_backdrop(art, shot, backdrop, box):
    return len(mismatches(shot, read_bmp(os.path.join(art, backdrop)).rows, box)) > 20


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
