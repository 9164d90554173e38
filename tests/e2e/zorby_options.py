#!/usr/bin/env python3
"""End-to-end check of the game program's options: Zorby runs headless with a gamepad attached
(the input script's joystick) and a private installation tree. From the main menu the pointer
opens the options, drags the three volume sliders' thumbs (each level is handed over and its test
sound is heard in the recorded mix at that level), chooses the low resolution, rebinds the jump
key on the keyboard set-up and an action's button on the gamepad set-up, goes back and quits. The
preferences file is read back field by field; a second run opens the options and the keyboard
set-up again and shows the same values (F12 shots composed from the generated pictures and the
label font). Then the credits pages are walked through every button of their graph and back to
the main menu.

  zorby_options.py <dist> <install tool>
"""
import os
import shutil
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from support.screens import compose, draw_text, mismatches  # noqa: E402
from support.sound import gain, read_wav, volume_table  # noqa: E402
from support.zorby_prefs import DEFAULT_VOLUMES, J, JUMP_BINDING, heard_at, read_prefs  # noqa: E402
from support.zorby_startup import MENU_AT, QUIT, Script  # noqa: E402

APP = "Zorby"
PAD = "Microsoft SideWinder game pad"
OPTIONS = (45, 31, 120, 26)
# The sliders: track corner, maximum; the thumb is 12 x 20 and the track 200 wide.
SLIDERS = {"effects": (142, 158, 100), "voice": (142, 194, 100), "music": (142, 232, 85)}
THUMB = (12, 20)
ROOM = 200 - THUMB[0]
LOW_RES = (520, 200, 110, 32)
KEYBOARD = (316, 320, 200, 40)
GAMEPAD = (108, 320, 200, 40)
BACK = (274, 401, 84, 40)
SLOTS = [(109, 178), (270, 178), (449, 178), (270, 220), (449, 220), (225, 279), (225, 328), (225, 379), (499, 137),
         (500, 279), (500, 313), (500, 351), (500, 385)]
SLOT = (120, 22)
KEY_NAMES = {42: "L Shft", 29: "L Ctl", 56: "L Alt", 57: "Space", 1: "Escape", 46: "C", 44: "Z", 45: "X", 35: "H",
             203: "Left", 205: "Right", 200: "Up", 208: "Down", 36: "J"}
# Where the pointer rests while a screen is shot: the cursor (32 x 32) keeps itself on the screen,
# so these are places where it fits whole, away from every button.
REST = (10, 440)
CREDITS_REST = (600, 8)
CURSOR = 32


def centre(box):
    x, y, w, h = box
    return x + w // 2, y + h // 2


class Player:
    """Writes a script of pointer moves and clicks at absolute places."""

    def __init__(self, script, start):
        self.s = script
        self.t = start

    def wait(self, ms):
        self.t += ms

    def point(self, x, y):
        # Moves read in one frame add up before the pointer is kept on the screen: the corner
        # first, then the place.
        self.s.at(self.t, "mousemove -4000 -4000")
        self.s.at(self.t + 100, "mousemove %d %d" % (x, y))
        self.t += 400

    def click(self, box_or_point):
        self.point(*(centre(box_or_point) if len(box_or_point) == 4 else box_or_point))
        self.s.at(self.t, "mousedown 0")
        self.s.at(self.t + 100, "mouseup 0")
        self.t += 500

    def drag(self, x, y, dx, steps=4):
        self.point(x, y)
        self.s.at(self.t, "mousedown 0")
        for i in range(steps):
            self.s.at(self.t + 100 * (i + 1), "mousemove %d 0" % (dx // steps))
        self.s.at(self.t + 100 * (steps + 1) + 200, "mouseup 0")
        self.t += 100 * (steps + 1) + 500

    def shot(self, label):
        self.s.shot(self.t, label)
        self.t += 500


def thumb_x(value, maximum):
    # The thumb's place leaves four pixels before the track's end.
    return 142 + int(value / maximum * (ROOM - 4))


def dragged(start, maximum, dx):
    offset = min(ROOM, max(0, int(start / maximum * (ROOM - 4)) + dx))
    return int(offset / ROOM * maximum)


def private_tree(dist, folder):
    """The installation as links to the built one, with a data folder of its own, where the game
    keeps its preferences."""
    tree = os.path.join(folder, "tree")
    os.makedirs(os.path.join(tree, "DATA"))
    for name in os.listdir(dist):
        if name != "DATA":
            os.symlink(os.path.join(dist, name), os.path.join(tree, name))
    for name in os.listdir(os.path.join(dist, "DATA")):
        if name.lower() != "zatk.dat":
            os.symlink(os.path.join(dist, "DATA", name), os.path.join(tree, "DATA", name))
    return tree


def run_zorby(dist, tool, folder, script, record=None):
    extra = {"PLATFORM_SOUND_RECORD": record} if record else {}
    env = common.headless_environment(folder, "\n".join(script.lines) + "\n", **extra)
    common.install(tool, private_tree(dist, folder) if not os.path.exists(os.path.join(folder, "tree"))
                   else os.path.join(folder, "tree"), env)
    program = os.path.join(folder, APP)
    if not os.path.exists(program):
        shutil.copy2(os.path.join(dist, APP), program)
        shutil.copy2(os.path.join(dist, "Tessaron.gam"), folder)
    for name in os.listdir(folder):
        if name.startswith("Tssr"):
            os.remove(os.path.join(folder, name))
    # /S: the software 3D device, without which (a hardware device) low resolution is not offered.
    result = common.run([program, "/S"], env=env, cwd=folder, capture_output=True, text=True, timeout=180)
    common.require("Zorby ended with status 0", result.returncode == 0,
                   f"status {result.returncode}\n{result.stdout}\n{result.stderr}")
    shots = sorted(f for f in os.listdir(folder) if f.startswith("Tssr"))
    common.require("a screen shot for each scripted one", len(shots) == len(script.shots),
                   f"{shots} for {script.shots}")
    return [read_bmp(os.path.join(folder, name)).rows for name in shots]


def first_run_script():
    s = Script()
    s.at(0, "joystick plain 10 " + PAD)
    p = Player(s, MENU_AT)
    p.click(OPTIONS)
    # The first visit hands the stored levels over and plays both tests; they end before the drags.
    p.wait(4000)
    # Music first, down to silence, so that the tests are heard alone; then effects and voice, each
    # in one move, so that each is handed over once and its test plays from its start.
    moves = {"music": -120, "effects": -120, "voice": 40}
    stored = dict(zip(("effects", "voice", "music"), DEFAULT_VOLUMES))
    for name in ("music", "effects", "voice"):
        x, y, maximum = SLIDERS[name]
        p.drag(thumb_x(stored[name], maximum) + THUMB[0] // 2, y + THUMB[1] // 2, moves[name], steps=1)
        p.wait(2500)
    p.click(LOW_RES)
    p.click(KEYBOARD)
    p.wait(300)
    p.click(SLOTS[1] + SLOT)
    p.wait(300)
    s.at(p.t, "keydown J")
    s.at(p.t + 100, "keyup J")
    p.wait(500)
    p.click(BACK)
    p.wait(300)
    p.click(GAMEPAD)
    p.wait(300)
    p.click(SLOTS[3] + SLOT)
    p.wait(300)
    s.at(p.t, "joydown 0 7")
    s.at(p.t + 100, "joyup 0 7")
    p.wait(500)
    p.click(BACK)
    p.wait(300)
    p.click(BACK)
    p.wait(300)
    p.click((QUIT[0], QUIT[1], 120, 26))
    expected = {name: dragged(stored[name], SLIDERS[name][2], moves[name]) for name in moves}
    return s, expected


def second_run_script():
    s = Script()
    s.at(0, "joystick plain 10 " + PAD)
    p = Player(s, MENU_AT)
    p.click(OPTIONS)
    p.point(*REST)
    p.wait(500)
    p.shot("options")
    p.click(KEYBOARD)
    p.point(*REST)
    p.wait(300)
    p.shot("keyboard")
    p.click(BACK)
    p.wait(300)
    p.click(BACK)
    p.wait(300)
    p.click((QUIT[0], QUIT[1], 120, 26))
    return s


def check_first_run(folder, expected, recording, audio):
    prefs = read_prefs(folder)
    volumes = (expected["effects"], expected["voice"], expected["music"])
    common.expect_equal("the dragged levels", volumes, (34, 94, 0))
    common.expect_equal("the volumes stored on leaving", prefs["volumes"], volumes)
    common.expect_equal("the low resolution stored", prefs["low"], 1)
    keys = prefs["keys"][0]
    common.expect_equal("the jump key (binding 1) is J", keys[JUMP_BINDING], J)
    common.expect_equal("the other keys keep their defaults", keys[:1] + keys[2:],
                        [42, 56, 57, 1, 46, 44, 45, 35, 16, 203, 205, 200, 208])
    pad, count, uses_pad, kind = prefs["pad"]
    common.expect_equal("the pad's kind and buttons", (kind, count, uses_pad), (2, 10, 1))
    common.expect_equal("button 7 drives action 3 and left action 7", (pad[3], pad[7]), (7, 31))
    common.expect_equal("the rest of the kind-2 layout", pad[:3] + pad[4:7] + pad[8:10], [1, 0, 2, 9, 3, 6, 4, 8])
    # Each test sound plays at its group's new level once the slider lets go.
    mix = read_wav(recording)
    for name, source_file, level in (("effects", "skid.wav", volumes[0]), ("voice", "Zgrb001.wav", volumes[1])):
        source = read_wav(os.path.join(audio, source_file))
        g = gain(volume_table(level))
        common.expect(f"the {name} test sound is heard at level {level}", heard_at(mix, source, g),
                      f"gain {g:.3f}")


def cursor_box(point):
    return point[0], point[1], point[0] + CURSOR, point[1] + CURSOR


def check_second_run(art, shots, expected):
    fonts = read_bmp(os.path.join(art, "BWFONT.BMP")).rows
    backdrop = read_bmp(os.path.join(art, "PQ46b000.BMP")).rows
    thumbs = [("pq54b001.bmp", thumb_x(expected[name], SLIDERS[name][2]), SLIDERS[name][1])
              for name in ("effects", "voice", "music")]
    picture = compose(art, backdrop, thumbs + [("lores.bmp", LOW_RES[0], LOW_RES[1])])
    bad = mismatches(shots["options"], picture, (0, 0, 640, 480), cursor_box(REST))
    common.expect("the options show the stored volumes and the low resolution", not bad,
                  f"{len(bad)} pixels differ, first {bad[:3]}")
    picture = [list(r) for r in read_bmp(os.path.join(art, "PQ56b000.BMP")).rows]
    codes = [42, J, 56, 57, 1, 46, 44, 45, 35, 203, 205, 200, 208]
    for (x, y), code in zip(SLOTS, codes):
        draw_text(picture, fonts, (8, 10), KEY_NAMES[code], x + 5, y + 3)
    bad = mismatches(shots["keyboard"], picture, (0, 0, 640, 480), cursor_box(REST))
    common.expect("the keyboard set-up shows J for jump", not bad, f"{len(bad)} pixels differ, first {bad[:3]}")


def credits_script():
    """Every button of the credits graph in a depth-first walk, back to the main menu."""
    s = Script()
    p = Player(s, MENU_AT)
    credits_button = (46, 59, 120, 26)
    oval = lambda y: (189, y, 262, 70)  # noqa: E731
    back = (277, 398, 86, 40)
    steps = [("CREDITS_MAIN", credits_button)]
    walk = [
        ("TESSARON_CREDITS", oval(95)), ("CREDITS_MAIN", back),
        ("CORDAVINEMAIN_CREDITS", oval(186)),
        ("CORDAVINEEXTDEV_CREDITS", oval(39)), ("CORDAVINEMAIN_CREDITS", back),
        ("CORDAVINEDEV_CREDITS", oval(129)), ("CORDAVINEMAIN_CREDITS", back),
        ("CORDAVINEBIZ_CREDITS", oval(222)), ("CORDAVINEMAIN_CREDITS", back),
        ("CORDAVINECVI_CREDITS", oval(312)),
        ("CORDAVINECVI2_CREDITS", (487, 400, 90, 40)), ("CORDAVINECVI_CREDITS", back),
        ("CORDAVINEMAIN_CREDITS", back), ("CREDITS_MAIN", back),
        ("DRAVEL_CREDITS", oval(280)), ("CREDITS_MAIN", back),
        ("ABOUT_CREDITS", (471, 391, 100, 40)), ("CREDITS_MAIN", back),
        ("MENU_MAIN", back),
    ]
    for page, button in steps + walk:
        p.click(button)
        p.point(*CREDITS_REST)
        p.wait(300)
        p.shot(page)
    p.click((QUIT[0], QUIT[1], 120, 26))
    return s


PAGE_PICTURES = {
    "CREDITS_MAIN": "cpage1.BMP", "TESSARON_CREDITS": "cpage2.BMP", "CORDAVINEMAIN_CREDITS": "cpage3.BMP",
    "CORDAVINEEXTDEV_CREDITS": "cpage4.BMP", "CORDAVINEDEV_CREDITS": "cpage5.BMP",
    "CORDAVINEBIZ_CREDITS": "cpage6.BMP", "CORDAVINECVI_CREDITS": "cpage7a.BMP",
    "CORDAVINECVI2_CREDITS": "cpage7b.BMP", "DRAVEL_CREDITS": "cpage8.BMP", "ABOUT_CREDITS": "cpage9.BMP",
}


def check_credits(art, script, shots_in_order):
    for index, (label, shot) in enumerate(zip(script.shots, shots_in_order)):
        if label == "MENU_MAIN":
            picture = read_bmp(os.path.join(art, "PS01B000.BMP")).rows
        else:
            picture = read_bmp(os.path.join(art, PAGE_PICTURES[label])).rows
        bad = mismatches(shot, picture, (0, 0, 640, 480), cursor_box(CREDITS_REST))
        common.expect(f"step {index}: {label} shows", not bad, f"{len(bad)} pixels differ")


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    art = os.path.join(dist, "ART")
    with tempfile.TemporaryDirectory() as folder:
        script, expected = first_run_script()
        recording = os.path.join(folder, "mix.wav")
        run_zorby(dist, tool, folder, script, recording)
        check_first_run(folder, expected, recording, os.path.join(dist, "AUDIO"))
        script = second_run_script()
        shots = run_zorby(dist, tool, folder, script)
        check_second_run(art, dict(zip(script.shots, shots)), expected)
        common.expect_equal("the preferences are read, not rewritten", read_prefs(folder)["volumes"],
                            (expected["effects"], expected["voice"], expected["music"]))
    with tempfile.TemporaryDirectory() as folder:
        script = credits_script()
        shots = run_zorby(dist, tool, folder, script)
        check_credits(art, script, shots)
    common.report("Zorby's options, set-up screens and credits")


if __name__ == "__main__":
    main()
