#!/usr/bin/env python3
"""End-to-end check of the game program's start: Zorby runs headless from a folder of its own
with its game file, pointed at the installation tree by the install step as scripts/run does. It
shows the three logos and then the main menu (F12 screen shots compared with the generated
pictures); the pointer hovers over the Quit button and presses it (its highlighted and pressed
pictures, the cursor's animation), and the program ends through the farewell picture. A second run
asks the window to close and confirms in the quit dialog.

  zorby_start.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from support.screens import compose  # noqa: E402
from support.zorby_runs import run_headless  # noqa: E402
from support.zorby_startup import MENU_AT, QUIT, Script, check_menu, close_script, differences  # noqa: E402

APP = "Zorby"
LOGOS = ["DRLogo.bmp", "Cordv.bmp", "Tessaron.bmp"]
# The logos start after two seconds and show two seconds each: a shot every second from 1.5 s
# sees each of them at least once, then the menu.
LOGO_SHOTS = [1500 + 1000 * i for i in range(9)]
QUIT_SIZE = (120, 26)


def quit_button_script():
    s = Script()
    for i, t in enumerate(LOGO_SHOTS):
        s.shot(t, "start %d" % i)
    s.shot(MENU_AT, "menu")
    # Over the Quit button: highlighted, the cursor animates.
    s.at(MENU_AT + 300, "mousemove -4000 -4000")
    s.at(MENU_AT + 400, "mousemove %d %d" % (QUIT[0] + 60, QUIT[1] + 12))
    s.shot(MENU_AT + 800, "hover")
    # The press shows the pressed picture for its frame; the button acts in the next one.
    s.shot(MENU_AT + 1600, "pressed", "mousedown 0")
    s.at(MENU_AT + 2000, "mouseup 0")
    return s


def run_zorby(dist, tool, folder, script):
    shots = run_headless(dist, tool, folder, dist, script, timeout=120)[1]
    common.expect("the game file's binary twin is written beside the program",
                  os.path.exists(os.path.join(folder, "Tessaron.bin")))
    return shots


def check_logos(art, shots):
    pictures = {name: read_bmp(os.path.join(art, name)).rows for name in LOGOS}
    seen = []
    for shot in shots:
        for name, picture in pictures.items():
            if differences(shot, picture, (0, 0, 640, 480)) == 0:
                if not seen or seen[-1] != name:
                    seen.append(name)
    common.expect_equal("the logos, in order", seen, LOGOS)


def check_cursor(art, shot, expected, pointer, frames, label):
    box = (pointer[0], pointer[1], pointer[0] + 32, pointer[1] + 32)
    counts = [differences(shot, compose(art, expected, [("cursor%02d.bmp" % f, *pointer)]), box) for f in frames]
    common.expect(f"{label}: the cursor at the pointer shows one of its pictures {frames}", min(counts) == 0,
                  f"differences {counts}")


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    art = os.path.join(dist, "ART")
    with tempfile.TemporaryDirectory() as folder:
        script = quit_button_script()
        shots = run_zorby(dist, tool, folder, script)
        check_logos(art, shots[:len(LOGO_SHOTS)])
        menu, hover, pressed = shots[len(LOGO_SHOTS):]
        expected, _ = check_menu(art, menu, "menu")
        check_cursor(art, menu, expected, (320, 240), [1], "menu")
        pointer = (QUIT[0] + 60, QUIT[1] + 12)
        expected, _ = check_menu(art, hover, "hover", "PS04B070.bmp", pointer)
        # Over an enabled button the cursor cycles through its seven pictures.
        check_cursor(art, hover, expected, pointer, range(1, 8), "hover")
        check_menu(art, pressed, "pressed", "PS04B080.bmp", pointer)
    with tempfile.TemporaryDirectory() as folder:
        shots = run_zorby(dist, tool, folder, close_script())
        check_menu(art, shots[0], "close")
    common.report("Zorby starts, shows its logos and menu, and quits")


if __name__ == "__main__":
    main()
