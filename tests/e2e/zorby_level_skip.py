#!/usr/bin/env python3
"""The level list's skip offer in the real program: Zorby runs headless from a copy of the
installation, driven by an input script that waits for each screen the program shows. A new player
types a name and goes through the single games to the level list (one level offered); four times
Go starts that newest level and the character choice's Back returns to the list. On the fifth entry
the list offers to skip the level (the continue dialog over the list); its skip button adds the
next level to the list, selected, and the player's file holds the level as completed. Go then
starts the skipped-to level's character choice. F12 shots of the offer and of the longer list are
checked against the generated pictures.

  zorby_level_skip.py <dist> <install tool>
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import expect, expect_equal, read_bmp, report  # noqa: E402
from support.lobby import Machine  # noqa: E402
from support.zorby_menus import CHARACTER_BACK, GO, SERIES, find_file  # noqa: E402
from support.zorby_runs import listed_levels  # noqa: E402

PLAYER = "SKIP"
STARTS_BEFORE_THE_OFFER = 4
AWAY = (600, 20)
# Where the pointer rests on the level list: inside the list's frame, beside the rows.
LIST_REST = (100, 300)
OFFER = "continue.BMP"
SKIP_BUTTON = "conty1.bmp"
# The skip button's corner in the offer, which is centred on the screen.
SKIP_AT = (75, 259)


class CountingMachine(Machine):
    """Also opens "screen-<name>-<n>" as the program shows a screen for the n-th time, so that a
    script can wait for a screen it comes back to."""

    def __init__(self, *args, **kwargs):
        self.seen = {}
        super().__init__(*args, **kwargs)

    def open_gate(self, name):
        super().open_gate(name)
        if name.startswith("screen-"):
            self.seen[name] = self.seen.get(name, 0) + 1
            super().open_gate("%s-%d" % (name, self.seen[name]))


def offer_corner(art):
    offer = read_bmp(os.path.join(art, OFFER))
    return (640 - offer.width) // 2, (480 - offer.height) // 2


def skip_centre(art):
    x, y = offer_corner(art)
    button = read_bmp(os.path.join(art, SKIP_BUTTON))
    return x + SKIP_AT[0] + button.width // 2, y + SKIP_AT[1] + button.height // 2


def skip_script(s, art):
    s.screen("MENU_MAIN")
    s.enter_name(PLAYER)
    s.screen("MENU_SINGLEGAMES")
    s.click(SERIES, wait=900)
    for entry in range(1, STARTS_BEFORE_THE_OFFER + 1):
        s.gate("screen-MENU_GDA-%d" % entry)
        s.click(GO, wait=600)
        s.gate("screen-MENU_CHOOSE_CHARACTER-%d" % entry)
        s.click(CHARACTER_BACK, wait=900)
    s.gate("screen-MENU_GDA-%d" % (STARTS_BEFORE_THE_OFFER + 1))
    s.goto(AWAY)
    s.snap("offer", 900)
    s.click(skip_centre(art), wait=600)
    s.goto(LIST_REST)
    s.snap("skipped", 900)
    s.click(GO)
    s.gate("screen-MENU_CHOOSE_CHARACTER-%d" % (STARTS_BEFORE_THE_OFFER + 1))
    s.step(600)
    s.quit()
    return s


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    art = os.path.join(dist, "ART")
    with tempfile.TemporaryDirectory() as root:
        machine = CountingMachine(dist, tool, root, "PLAYER", lambda s: skip_script(s, art))
        try:
            machine.end()
        finally:
            machine.kill()
        shots = machine.shots()
        offer = read_bmp(os.path.join(art, OFFER))
        shot = shots["offer"]
        same, total = common.picture_shown(lambda x, y: shot[y][x], offer, offer_corner(art), 8)
        expect("the fifth entry offers to skip the level", total and same >= total * 0.9,
               f"{same} of {total} pixels of the offer shown")
        expect_equal("the skip adds the next level to the list", listed_levels(art, shots["skipped"]), 2)
        progress = int.from_bytes(find_file(os.path.join(machine.folder, "tree"), PLAYER + ".dat")[-4:], "little")
        expect_equal("the player's file holds the skipped level as completed", progress, 1)
        entries = [line for line in machine.text() if line == "screen MENU_GDA"]
        expect_equal("the list was entered five times", len(entries), STARTS_BEFORE_THE_OFFER + 1)
    report("the level list offers to skip a level started four times, and the skip unlocks the next")


if __name__ == "__main__":
    main()
