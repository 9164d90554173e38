#!/usr/bin/env python3
"""End-to-end check of the engine's screen: EngineTestApp runs headless in its screen test (without
the rasteriser's switch /M, so the 8-bit mode is reached by its key alone), draws the backdrop picture and, at 640x480, its 2D layer (a line of
text in a bitmap font, a door animation and a frame counter in a digit font, read from its data
file), switches 640x480x16 -> 320x200x8 -> 640x480x16 on scripted keys and writes F12 screen shots, which are
read back here with an independent BMP reader and compared with the art pictures they show.
Then the key 2 starts a sign whose animation frames carry scripts (from the same data file, with
variables read through their binary twin); the program shoots every frame while they run, and
the shots must show each scripted text for exactly its frames, and the branch that the key chose.

  screen_shots.py <dist> <install tool>
"""
import os
import shutil
import sys
import tempfile

import common
from common import read_bmp
from support.screens import close, screen_565

APP = "EngineTestApp"

# Presses of F12 around the mode keys: 640x480x16, then 320x200x8 (L), then 640x480x16 (H).
SCRIPT = """0 activate
300 keydown F12
400 keyup F12
600 keydown L
700 keyup L
900 keydown F12
1000 keyup F12
1200 keydown H
1300 keyup H
1500 keydown F12
1600 keyup F12
1700 keydown 2
1750 keyup 2
2900 close
"""

# The sign's scripted texts: SHOWTEXT draws with the HUD font, no spacing, for its frames plus one.
SCRIPTED_TEXTS = [("Script: hello", (40, 80), 4 + 1), ("Branch one", (40, 120), 2 + 1), ("15", (40, 160), 1 + 1)]
# Texts of the branches that key 2 did not choose, drawn at the chosen branch's place.
OTHER_BRANCHES = ["Branch zero", "Branch two"]
SCRIPTED_SHOTS = 16


# The 2D layer as the screen test draws it.
TEXT_LINES = [("2D layer: caf\u00e9 du port", (40, 40)), ("Frames", (40, 402))]
TEXT_SPACING = 1
DOOR_AT = (420, 230)
COUNTER_AT = (130, 400)
COUNTER_WIDTH = 4
# The bitmap font's grid (32 columns from code 32) and its extra glyph for the accented letter.
FONT_COLUMNS = 32
EXTRA_GLYPHS = {"\u00e9": 130}
DIGIT_CELLS = " 0123456789,-+.x"


def check_cells(shot, font, cells, origin, step, cell_size, backdrop, what):
    """Each cell of the font drawn from origin, one step apart: its ink pixels show the font's
    colour and its black pixels leave the backdrop. Answers the ink pixels seen."""
    cw, ch = cell_size
    ink = 0
    for i, (cx, cy) in enumerate(cells):
        for y in range(ch):
            for x in range(cw):
                sx, sy = origin[0] + i * step + x, origin[1] + y
                glyph = font[cy * ch + y][cx * cw + x]
                want = screen_565(glyph) if glyph != (0, 0, 0) else screen_565(backdrop[sy][sx])
                ink += glyph != (0, 0, 0)
                if not common.expect(f"{what}: cell {i} drawn", close(shot[sy][sx], want, 1),
                                     f"at ({x}, {y}): {shot[sy][sx]}, expected {want}"):
                    return ink
    return ink


def check_layer(shot, art, backdrop, door_frame, counter):
    font = read_bmp(os.path.join(art, "HUDFONT.BMP")).rows
    for text, origin in TEXT_LINES:
        cells = []
        for c in text:
            index = EXTRA_GLYPHS.get(c, ord(c)) - FONT_COLUMNS
            cells.append((index % FONT_COLUMNS, index // FONT_COLUMNS))
        ink = check_cells(shot, font, cells, origin, 12 + TEXT_SPACING, (12, 16), backdrop, text)
        common.expect(f"{text}: ink in every letter", ink > 20 * len(text), f"{ink} pixels")

    digits = read_bmp(os.path.join(art, "DIGITS.BMP")).rows
    number = str(counter)
    origin = (COUNTER_AT[0] + (COUNTER_WIDTH - len(number)) * 14, COUNTER_AT[1])
    cells = [(DIGIT_CELLS.index(c), 0) for c in number]
    ink = check_cells(shot, digits, cells, origin, 14, (14, 20), backdrop, "counter")
    common.expect("the counter: ink in every digit", ink > 20 * len(number), f"{ink} pixels")

    # The door's frame "k" shows the picture PQ44B00<k+1>, drawn whole and opaque.
    door = read_bmp(os.path.join(art, "PQ44B00%d.bmp" % (int(door_frame) + 1)))
    wrong = [(x, y) for y in range(0, door.height, 5) for x in range(0, door.width, 5)
             if not close(shot[DOOR_AT[1] + y][DOOR_AT[0] + x], screen_565(door.pixel(x, y)), 1)]
    common.expect(f"the door shows its frame {door_frame}", not wrong, f"first differences at {wrong[:5]}")


def text_state(pixel, font, text, origin, backdrop):
    """"drawn" when every cell of the text in the HUD font shows its glyph over the backdrop,
    "absent" when the text's place shows the backdrop alone, else "other"."""
    drawn = absent = True
    for i, c in enumerate(text):
        index = ord(c) - FONT_COLUMNS
        cx, cy = index % FONT_COLUMNS, index // FONT_COLUMNS
        for y in range(16):
            for x in range(12):
                sx, sy = origin[0] + i * 12 + x, origin[1] + y
                glyph = font[cy * 16 + y][cx * 12 + x]
                under = screen_565(backdrop[sy][sx])
                got = pixel(sx, sy)
                drawn = drawn and close(got, screen_565(glyph) if glyph != (0, 0, 0) else under, 1)
                absent = absent and close(got, under, 1)
    return "drawn" if drawn else "absent" if absent else "other"


def check_scripted(folder, art, backdrop, log):
    """The sign's frame scripts: variables, texts for exactly their frames, the chosen branch."""
    common.expect("variables read through the binary twin", "variables from the twin: 4" in log, str(log))
    common.expect("the key chose branch 1", "choice 1" in log, str(log))
    lines = [dict(field.split("=") for field in line.split()[1:]) for line in log if line.startswith("scripted ")]
    common.require("a scripted shot for each frame", len(lines) == SCRIPTED_SHOTS, str(lines))
    font = read_bmp(os.path.join(art, "HUDFONT.BMP")).rows
    runs = {}
    for number, line in enumerate(lines):
        pixel = read_bmp(os.path.join(folder, "Tssr%04d.bmp" % int(line["shot"]))).pixel
        for text, origin, _ in SCRIPTED_TEXTS:
            state = text_state(pixel, font, text, origin, backdrop)
            common.expect(f"{text!r} drawn whole or not at all", state != "other", str(line))
            if state == "drawn":
                runs.setdefault(text, []).append(number)
        for text in OTHER_BRANCHES:
            common.expect(f"{text!r} not drawn", text_state(pixel, font, text, (40, 120), backdrop) != "drawn",
                          str(line))
    # Each text comes after the one before it in its script; a text that ends lets the next command
    # of the same script draw in the same frame.
    previous_end = 0
    for text, _, frames in SCRIPTED_TEXTS:
        shown = runs.get(text, [])
        if not common.expect(f"{text!r} shown for exactly {frames} frames in a row",
                             shown and shown == list(range(shown[0], shown[0] + frames)), f"frames {shown}"):
            continue
        common.expect(f"{text!r} after the text before it", shown[0] >= previous_end, str(runs))
        previous_end = shown[-1]
    # The first frame's script set and tested the variables before anything was drawn; the select
    # of the chosen branch ran on the frame its text first showed.
    common.expect("the first frame's script set the variables", lines[0]["SCORE"] == "15" and lines[0]["RESULT"] == "1",
                  str(lines[0]))
    if "Branch one" in runs:
        branch_at = runs["Branch one"][0]
        common.expect("no branch before its text shows", all(line["BRANCH"] == "0" for line in lines[:branch_at]),
                      str(lines))
        common.expect("the branch selected from its text on", all(line["BRANCH"] == "20" for line in lines[branch_at:]),
                      str(lines))
    common.expect("the sign's one message",
                  lines[-1]["messages"] == "1" and lines[-1]["message"] == "160/MENU_MAIN/SIGN", str(lines[-1]))


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        env = common.headless_environment(folder, SCRIPT)
        common.install(tool, dist, env, cdrom=os.path.join(folder, "cd") + "/")
        # Screen shots go to the program's folder: run a copy of the program from the temporary
        # folder, with the data found through the registry in the installation tree.
        program = os.path.join(folder, APP)
        shutil.copy2(os.path.join(dist, APP), program)
        # Without the rasteriser's switch: the 8-bit mode is reached by its key alone.
        result = common.run([program, "screentest"], env=env, cwd=folder, capture_output=True, text=True, timeout=60)
        common.require("the program ran", result.returncode == 0,
                       f"status {result.returncode}\n{result.stdout}\n{result.stderr}")
        log = result.stdout.splitlines()
        modes = [line for line in log if line.startswith("display ")]
        common.expect_equal("the display modes", modes, ["display 640x480x16 format=2", "display 320x200x8 format=0",
                                                          "display 640x480x16 format=2"])

        layer = [dict(field.split("=") for field in line.split()[1:]) for line in log if line.startswith("shot ")]
        common.require("two shots of the 2D layer", len(layer) == 2, str(log))
        # The door opens between the two shots at 640x480: they show different frames.
        common.expect("the door moves between the shots", layer[0]["door"] != layer[1]["door"], str(layer))
        shots = sorted(name for name in os.listdir(folder) if name.startswith("Tssr"))
        common.require("the screen shot files", shots == ["Tssr%04d.bmp" % i for i in range(3 + SCRIPTED_SHOTS)],
                       str(shots))
        art = os.path.join(dist, "ART")
        backdrop = read_bmp(os.path.join(art, "MOONBG02.bmp")).rows
        low = read_bmp(os.path.join(art, "8bit", "MOONBG02.bmp"))
        places = [(0, 0), (17, 5), (160, 100), (319, 199)]

        for name, seen in zip(("Tssr0000.bmp", "Tssr0002.bmp"), layer):
            path = os.path.join(folder, name)
            common.expect_equal(f"{name}'s file size", os.path.getsize(path), 921654)
            shot = read_bmp(path)
            if not common.expect_equal(f"{name}'s size", (shot.width, shot.height, shot.bits), (640, 480, 24)):
                continue
            rows = shot.rows
            for x, y in places + [(639, 479), (400, 300)]:
                common.expect(f"{name} shows the backdrop at ({x}, {y})",
                              close(rows[y][x], screen_565(backdrop[y][x]), 1), f"{rows[y][x]}, backdrop {backdrop[y][x]}")
            check_layer(rows, art, backdrop, seen["door"], int(seen["counter"]))

        path = os.path.join(folder, "Tssr0001.bmp")
        common.expect_equal("Tssr0001.bmp's file size", os.path.getsize(path), 54 + 1024 + 320 * 200)
        shot = read_bmp(path)
        if common.expect_equal("Tssr0001.bmp's size", (shot.width, shot.height, shot.bits), (320, 200, 8)):
            for x, y in places:
                common.expect(f"Tssr0001.bmp shows the 8-bit backdrop at ({x}, {y})",
                              shot.colour(x, y) == low.colour(x, y))

        check_scripted(folder, art, backdrop, log)
    common.report("screen shots ok")


if __name__ == "__main__":
    main()
