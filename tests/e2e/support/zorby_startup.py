"""Zorby's input scripts (`Script`) and its start: the main menu's picture and buttons, checked in
shots, and the script that closes the program."""
import os

import common
from common import read_bmp
from support.screens import compose, mismatches


MENU_AT = 11000
QUIT = (47, 87)


# The buttons whose screens the game does not have yet show their disabled pictures.
DISABLED = []


class Script:
    def __init__(self):
        self.lines = ["0 activate"]
        self.shots = []

    def at(self, t, *events):
        self.lines.extend("%d %s" % (t, e) for e in events)

    def shot(self, t, label, *with_events):
        # Held long enough for a frame to see it, however much clock a frame takes.
        self.shots.append(label)
        self.at(t, "keydown F12", *with_events)
        self.at(t + 400, "keyup F12")


def close_script():
    s = Script()
    s.shot(MENU_AT, "menu")
    s.at(MENU_AT + 300, "close")
    # The quit dialog opens with Yes highlighted and the pointer on it: a click confirms.
    s.at(MENU_AT + 800, "mousedown 0")
    s.at(MENU_AT + 900, "mouseup 0")
    return s


def differences(shot, expected, box=(0, 0, 640, 480), skip=None):
    return len(mismatches(shot, expected, box, skip))


def menu_picture(art, quit_picture=None):
    backdrop = read_bmp(os.path.join(art, "PS01B000.BMP")).rows
    pictures = list(DISABLED) + ([(quit_picture, *QUIT)] if quit_picture else [])
    return compose(art, backdrop, pictures)


def check_menu(art, shot, label, quit_picture=None, pointer=None):
    expected = menu_picture(art, quit_picture)
    cursor_box = (pointer[0], pointer[1], pointer[0] + 32, pointer[1] + 32) if pointer else (320, 240, 352, 272)
    bad = differences(shot, expected, skip=cursor_box)
    common.expect(f"{label}: the main menu as its pictures compose it", bad == 0, f"{bad} pixels differ")
    return expected, cursor_box
