#!/usr/bin/env python3
"""End-to-end check of the game program in its SDL window under Xvfb: Zorby starts as
scripts/run starts it when there is a display, shows its logos and then the main menu, which puts
the X pointer on the centre of its picture; the real X pointer (xdotool) moves over the Quit button, which lights up (an F12 shot taken in the window
shows its highlighted picture), and a real click on it ends the program through the farewell
picture. Skipped (exit code 77) when Xvfb cannot start.

  zorby_window.py <dist> <install tool>
"""
import os
import subprocess
import sys
import tempfile
import time

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.window import xdotool  # noqa: E402
from support.zorby_in_window import start_in_window, take_shot  # noqa: E402
from support.zorby_startup import QUIT, check_menu, differences, menu_picture  # noqa: E402


def wait_for_menu(env, folder, art):
    """Shoots until a shot shows the main menu (the logos come first); answers the shots taken."""
    expected = menu_picture(art)
    taken = 0
    deadline = time.time() + common.limit(60)
    while time.time() < deadline:
        shot = take_shot(env, folder, taken)
        taken += 1
        # The menu's left column, where the pointer never is at the start.
        if differences(shot, expected, (0, 0, 170, 480)) == 0:
            return taken, shot
        time.sleep(0.5)
    common.require("the main menu shows within a minute", False)


def pointer_in(env, window):
    """Where the X pointer is in the window's picture."""
    def values(command, *args):
        out = common.run(["xdotool", command, "--shell", *args], env=env, check=True, timeout=10,
                         stdout=subprocess.PIPE, text=True).stdout
        return dict(line.split("=", 1) for line in out.split())
    pointer, corner = values("getmouselocation"), values("getwindowgeometry", window)
    return int(pointer["X"]) - int(corner["X"]), int(pointer["Y"]) - int(corner["Y"])


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    art = os.path.join(dist, "ART")
    with common.virtual_display() as display:
        with tempfile.TemporaryDirectory() as folder:
            env, process, window = start_in_window(dist, tool, folder, dist, display)
            try:
                taken, menu = wait_for_menu(env, folder, art)
                check_menu(art, menu, "window")
                common.expect_equal("the main menu puts the X pointer on its centre", pointer_in(env, window),
                                    (320, 240))
                # The pointer moves relative to where the menu put it, (320, 240).
                pointer = (QUIT[0] + 60, QUIT[1] + 12)
                xdotool(env, "mousemove_relative", "--", str(pointer[0] - 320), str(pointer[1] - 240))
                time.sleep(0.5)
                hover = take_shot(env, folder, taken)
                check_menu(art, hover, "window hover", "PS04B070.bmp", pointer)
                # Held over a few frames, so that a frame sees the button down.
                xdotool(env, "mousedown", "1")
                time.sleep(0.3)
                xdotool(env, "mouseup", "1")
                status = process.wait(timeout=common.limit(60))
                common.expect_equal("Zorby's exit status after Quit", status, 0)
            finally:
                common.end(process, "Zorby")
    common.report("Zorby runs in its window and quits with a click")


if __name__ == "__main__":
    main()
