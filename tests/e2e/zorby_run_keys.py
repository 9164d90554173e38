#!/usr/bin/env python3
"""End-to-end check that the maze run obeys the keyboard's bindings in the preferences file: Zorby
starts from a quick-start game file straight into the first maze of the series, where the player
stands until the window is closed. A jump plays the hero's jump sound, which the recorded mix holds
sample for sample. With the default bindings J does nothing and Left Ctrl jumps; with the jump
rebound to J in the preferences file, the next run jumps on J and no longer on Left Ctrl.

  zorby_run_keys.py <dist> <install tool>
"""
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.sound import gain, ms_to_frame, read_wav, volume_table  # noqa: E402
from support.zorby_prefs import DEFAULT_VOLUMES, J, JUMP_BINDING, heard_at, read_prefs, rebind_key  # noqa: E402
from support.zorby_runs import LOST_ON_TIME, TIME_CELL, quick_start_tree, run_zorby  # noqa: E402
from support.zorby_startup import Script  # noqa: E402

LEFT_CTRL = 29
# Time enough to stand and jump before the window is closed.
STANDING = {**LOST_ON_TIME, TIME_CELL: "0:30"}
# The first key is pressed, then the second; a jump is over well before the next press.
FIRST_AT = 2000
SECOND_AT = 4000
CLOSE_AT = 6000
# The hero of the first series maze is Kluft, whose jump sound this is.
JUMP_SOUND = "nkjump.wav"


def presses_script(first, second):
    s = Script()
    for key, t in ((first, FIRST_AT), (second, SECOND_AT)):
        s.at(t, "keydown " + key)
        s.at(t + 300, "keyup " + key)
    s.at(CLOSE_AT, "close")
    s.at(CLOSE_AT + 500, "mousedown 0")
    s.at(CLOSE_AT + 600, "mouseup 0")
    return s


def check_jumps(what, mix, jump, g, first, second):
    """Only the second key pressed jumps: the jump sound is heard after it and not before."""
    before = mix[:ms_to_frame(SECOND_AT)]
    after = mix[ms_to_frame(SECOND_AT):ms_to_frame(CLOSE_AT)]
    common.expect(f"{what}: {first} does not jump", not heard_at(before, jump, g))
    common.expect(f"{what}: {second} jumps", heard_at(after, jump, g))


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    jump = read_wav(os.path.join(dist, "AUDIO", JUMP_SOUND))
    g = gain(volume_table(DEFAULT_VOLUMES[0]))
    with tempfile.TemporaryDirectory() as folder:
        tree = quick_start_tree(dist, folder, STANDING)
        mix = os.path.join(folder, "mix.wav")
        run_zorby(dist, tool, folder, tree, presses_script("J", "LCONTROL"), PLATFORM_SOUND_RECORD=mix)
        check_jumps("the default keys", read_wav(mix), jump, g, "J", "Left Ctrl")
        common.expect_equal("the default jump key", read_prefs(folder)["keys"][0][JUMP_BINDING], LEFT_CTRL)
        rebind_key(folder, JUMP_BINDING, J)
        run_zorby(dist, tool, folder, tree, presses_script("LCONTROL", "J"), PLATFORM_SOUND_RECORD=mix)
        check_jumps("the jump rebound to J", read_wav(mix), jump, g, "Left Ctrl", "J")
        common.expect_equal("the rebound key is kept", read_prefs(folder)["keys"][0][JUMP_BINDING], J)
    common.report("the maze run jumps on the key the preferences bind, and not on the old one")


if __name__ == "__main__":
    main()
