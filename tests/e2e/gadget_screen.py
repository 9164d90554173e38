#!/usr/bin/env python3
"""End-to-end check of the gadgets: EngineTestApp runs its gadget screen ("menutest") headless,
driven by a scripted mouse and keyboard: hover, clicks and double clicks on a button (the double
click opens a message dialog), a radio group, Tab and Ctrl+Tab focus, typing into the edit field,
slider drags and a track click, list paging and the scroll bar's arrow, and the digit codes. The
log of state changes is checked, and the F12 screen shots are compared with the art pictures
composed where the gadgets stand.

  gadget_screen.py <dist> <install tool>
"""
import os
import shutil
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from support.screens import compose, draw_text, mismatches  # noqa: E402

APP = "EngineTestApp"
STEP_MS = 150

# Where the screen puts its gadgets (see the test program's gadget screen and Menutest.txt).
PUSH = (40, 60)
DIMMED = (40, 100)
TITLE_AT = (40, 20)
OPTIONS = [(40, 150), (40, 180), (40, 210)]
EDIT_BAR = (40, 250)
EDIT_TEXT = (42, 253)
HSLIDER = (40, 300)
VSLIDER = (300, 60)
LIST_ROWS = (360, 63, 12)
DIALOG = (140, 130)
OK_BUTTON = (280, 317)

# What each scripted step expects to have been logged by its end, in order.
EXPECTED = [
    "PUSH focus on", "CURSOR over on",
    "shot hover", "PUSH clicked", "shot pressed", "PUSH clicked",
    "PUSH clicked", "PUSH double",
    # 44 characters to a line: (360 - 5) / 8; the double blank is one, the line feed breaks, and the
    # long word is cut.
    "DIALOG open lines=6",
    'DIALOG line "This is a long message that the dialog wraps"',
    'DIALOG line "into lines of its own width,"',
    'DIALOG line "with a line feed before this line and a word"',
    'DIALOG line "much longer than any line can hold:"',
    'DIALOG line "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQR"',
    'DIALOG line "STUVWXYZ."',
    "shot dialog", "DIALOG closed",
    "OPT2 focus on", "OPT1 checked off", "OPT2 checked on", "RADIO selected 1",
    "PUSH focus on", "PUSH focus off", "EDIT focus on", "EDIT focus off", "PUSH focus on",
    "PUSH focus off", "TITLE focus on",
    "EDIT focus on", "EDIT editing on", 'EDIT text "H"', 'EDIT text "Hi"', 'EDIT text "Hi@"', 'EDIT text "Hi"',
    'EDIT text "Hi_"', 'EDIT text "Hi_ "', 'EDIT text "Hi_ X"', "shot typed", "EDIT editing off",
    "HSLIDER value 13", "HSLIDER value 26", "HSLIDER value 53",
    "VSLIDER value 5",
    "LIST first 10", "SCROLL value 10", "LIST first 20", "SCROLL value 15", "LIST first 10", "SCROLL value 10",
    "LIST first 0", "SCROLL value 0", "LIST selected 2", "LIST first 1", "SCROLL value 1",
    "CODE armed", "CODE triggered",
]


class Script:
    def __init__(self):
        self.lines = ["0 activate"]
        self.t = 300

    def at(self, *events, wait=1):
        for event in filter(None, events):
            self.lines.append("%d %s" % (self.t, event))
        self.t += STEP_MS * wait

    def goto(self, x, y):
        self.at("mousemove -4000 -4000")
        self.at("mousemove %d %d" % (x, y))

    def click(self, *with_events, wait=1):
        self.at("mousedown 0", *with_events)
        self.at("mouseup 0", wait=wait)

    def key(self, name, *held):
        for h in held:
            self.at("keydown " + h)
        self.at("keydown " + name)
        self.at("keyup " + name)
        for h in held:
            self.at("keyup " + h)

    def shot(self, label):
        self.labels.append(label)
        self.at("keydown F12")
        self.at("keyup F12")


def build_script():
    s = Script()
    s.labels = []
    s.goto(100, 76)                           # hover PUSH
    s.labels.append("hover")
    s.at("keydown F12")
    s.at("keyup F12")
    s.click()                                 # first click
    s.at("", wait=8)                          # 1.2 s later: a single click again, pressed in the shot
    s.labels.append("pressed")
    s.at("mousedown 0", "keydown F12")
    s.at("mouseup 0", "keyup F12")
    s.at("", wait=8)
    s.click()                                 # two clicks 300 ms apart: a double click opens the dialog
    s.click()
    s.shot("dialog")
    s.goto(OK_BUTTON[0] + 40, OK_BUTTON[1] + 14)
    s.click()                                 # OK closes it
    s.goto(OPTIONS[1][0] + 65, OPTIONS[1][1] + 12)
    s.click(wait=3)                           # the second option becomes the selection
    s.click(wait=3)                           # clicking the selection keeps it
    s.goto(100, 76)
    s.key("TAB")                              # wraps to the chain's head, the edit field
    s.key("TAB", "LCONTROL")                  # back to the last gadget
    s.key("TAB", "LCONTROL")                  # the disabled button is passed over
    s.goto(EDIT_TEXT[0] + 60, EDIT_TEXT[1] + 5)
    s.click()                                 # editing starts
    s.key("H", "LSHIFT")
    s.key("I")
    s.key("2", "LSHIFT")
    s.key("BACK")
    s.key("MINUS", "LSHIFT")
    s.key("SPACE")
    s.key("X", "LSHIFT")
    s.shot("typed")
    s.key("RETURN")                           # editing ends; the typed "_" and blank stay
    s.goto(HSLIDER[0] + 6, HSLIDER[1] + 10)   # the thumb at the track's start
    s.at("mousedown 0")
    s.at("mousemove 25 0")
    s.at("mousemove 25 0")
    s.at("mouseup 0")
    s.goto(HSLIDER[0] + 100, HSLIDER[1] + 10)  # a click on the track jumps there
    s.click()
    s.goto(VSLIDER[0] + 8, VSLIDER[1] + 9)
    s.at("mousedown 0")
    s.at("mousemove 0 32")
    s.at("mouseup 0")
    s.goto(LIST_ROWS[0] + 10, LIST_ROWS[1] + 4)
    for key in ("NEXT", "NEXT", "NEXT", "PRIOR", "PRIOR"):
        s.key(key)
    s.goto(LIST_ROWS[0] + 10, LIST_ROWS[1] + 2 * LIST_ROWS[2] + 4)
    s.click()
    s.goto(528, 199)                          # the scroll bar's down arrow
    s.click(wait=3)
    for digit in "79581286977958":
        s.key(digit)
    s.goto(OPTIONS[2][0] + 120, OPTIONS[2][1] + 5)
    s.shot("final")
    s.at("close")
    return s


def check_shot(label, shot, art, fonts, mouse):
    backdrop = read_bmp(os.path.join(art, "MOONBG02.bmp")).rows
    cursor_box = (mouse[0], mouse[1], mouse[0] + 32, mouse[1] + 32)
    push = {"hover": "gadbtn1.bmp", "pressed": "gadbtn2.bmp"}.get(label, "gadbtn0.bmp")
    pictures = [("gadbtn4.bmp", *DIMMED), (push, *PUSH)]
    # The option boxes: the first checked at the start; at the end the second checked and the
    # pointer over the third.
    boxes = ["chkbox0.bmp", "chkbox1.bmp", "chkbox2.bmp"] if label == "final" else ["chkbox1.bmp", "chkbox0.bmp",
                                                                                     "chkbox0.bmp"]
    pictures += [(box, *at) for box, at in zip(boxes, OPTIONS)]
    expected = compose(art, backdrop, pictures)
    draw_text(expected, fonts["HUDFONT"], (12, 16), "GADGETS", *TITLE_AT)
    if label in ("hover", "pressed", "final"):
        # The pictures of the buttons where they stand (the cursor may cover part of one).
        for box in ((*PUSH, PUSH[0] + 120, PUSH[1] + 32), (*DIMMED, DIMMED[0] + 120, DIMMED[1] + 32),
                    (*TITLE_AT, TITLE_AT[0] + 7 * 12, TITLE_AT[1] + 16),
                    *((x, y, x + 130, y + 24) for x, y in OPTIONS)):
            bad = mismatches(shot, expected, box, cursor_box)
            common.expect(f"{label}: the pictures in {box}", not bad, f"first differences {bad[:5]}")
        # The cursor where the pointer is: the arrow, or one of its pointing pictures (a frame
        # without a hover test, as a click's, shows the arrow).
        seen = []
        for frame in range(1, 8):
            drawn = compose(art, expected, [("cursor%02d.bmp" % frame, *mouse)])
            seen.append(len(mismatches(shot, drawn, cursor_box)))
        common.expect(f"{label}: the cursor where the pointer is", min(seen) == 0, f"differences {seen}")
    if label == "typed":
        # The typed text and the cursor character in the field's font, over the field's bar; the
        # mouse cursor is hidden while editing.
        typed = compose(art, expected, [("textbox1.bmp", *EDIT_BAR)])
        candidates = []
        for blink in "_ ":
            drawn = [list(r) for r in typed]
            draw_text(drawn, fonts["BWFONT"], (8, 10), "Hi_ X" + blink, *EDIT_TEXT)
            candidates.append(len(mismatches(shot, drawn, (EDIT_BAR[0], EDIT_BAR[1], EDIT_BAR[0] + 180, EDIT_BAR[1] + 16))))
        common.expect("typed: the text and its cursor", min(candidates) == 0, f"differences {candidates}")
    if label == "dialog":
        # The message box over the screen: its picture around the text, the title and the OK button.
        drawn = compose(art, expected, [("msgbox.bmp", *DIALOG), ("gobutn0.bmp", *OK_BUTTON)])
        title_x = DIALOG[0] + (360 - 7 * 12) // 2
        draw_text(drawn, fonts["HUDFONT"], (12, 16), "MESSAGE", title_x, DIALOG[1] + 5)
        line_y = DIALOG[1] + 16 + 20
        draw_text(drawn, fonts["BWFONT"], (8, 10), "This is a long message that the dialog wraps",
                  DIALOG[0] + 5, line_y)
        for box in ((DIALOG[0], DIALOG[1], DIALOG[0] + 360, line_y + 10),
                    (OK_BUTTON[0], OK_BUTTON[1], OK_BUTTON[0] + 80, OK_BUTTON[1] + 28)):
            bad = mismatches(shot, drawn, box, cursor_box)
            common.expect(f"dialog: the message box in {box}", not bad, f"first differences {bad[:5]}")


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    script = build_script()
    with tempfile.TemporaryDirectory() as folder:
        env = common.headless_environment(folder, "\n".join(script.lines) + "\n")
        common.install(tool, dist, env, cdrom=os.path.join(folder, "cd") + "/")
        program = os.path.join(folder, APP)
        shutil.copy2(os.path.join(dist, APP), program)
        result = common.run([program, "menutest"], env=env, cwd=folder, capture_output=True, text=True,
                                timeout=120)
        common.require("the program ran", result.returncode == 0,
                       f"status {result.returncode}\n{result.stdout}\n{result.stderr}")
        log = result.stdout.splitlines()
        shots = [line for line in log if line.startswith("shot ")]
        common.require("a screen shot for each scripted one", len(shots) == len(script.labels),
                       f"{shots} for {script.labels}")
        # The expected entries appear in order (other entries, such as the cursor's, may come between).
        events = [line for line in log if not line.startswith(("CURSOR", "shot", "start", "install", "folders",
                                                                "state"))]
        labelled = iter(script.labels)
        timeline = []
        for line in log:
            if line.startswith("shot "):
                timeline.append("shot " + next(labelled))
            elif line in EXPECTED or not line.startswith(("CURSOR", "start", "install", "folders", "state")):
                timeline.append(line)
        position = 0
        for want in EXPECTED:
            if not common.expect(f"{want!r} in order", want in timeline[position:],
                                 f"missing after {timeline[position - 1:position]!r} in {timeline}"):
                break
            position = timeline.index(want, position) + 1
        common.expect("no double click on the pressed push button",
                      "shot pressed" in timeline and "PUSH double" not in timeline[:timeline.index("shot pressed") + 2],
                      str(timeline))
        common.expect_equal("code gadgets triggered", events.count("CODE triggered"), 1)
        art = os.path.join(dist, "ART")
        fonts = {name: read_bmp(os.path.join(art, name + ".BMP")).rows for name in ("HUDFONT", "BWFONT")}
        for index, (label, line) in enumerate(zip(script.labels, shots)):
            mouse = tuple(int(v) for v in line.split("mouse=")[1].split(","))
            shot = read_bmp(os.path.join(folder, "Tssr%04d.bmp" % index)).rows
            check_shot(label, shot, art, fonts, mouse)
    common.report("gadget screen ok")


if __name__ == "__main__":
    main()
