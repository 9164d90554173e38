#!/usr/bin/env python3
"""End-to-end check of the engine's screen: EngineTestApp runs headless in its screen test with
the rasteriser's switch /M, draws the backdrop picture and, at 640x480, its 2D layer (a line of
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
import struct
import subprocess
import sys
import tempfile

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


def read_bmp(path):
    """Width, height, bits, palette (list of (r, g, b)) and rows of pixels, top row first: palette
    indexes for 8 bits, (r, g, b) for 16 and 24 bits."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:2] == b"BM", path
    offset, = struct.unpack_from("<I", data, 10)
    header, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    palette = []
    if bits == 8:
        colours, = struct.unpack_from("<I", data, 46)
        for i in range(colours or 256):
            b, g, r, _ = data[14 + header + 4 * i:18 + header + 4 * i]
            palette.append((r, g, b))
    masks = (0x7C00, 0x03E0, 0x001F)
    if bits == 16 and compression == 3:
        masks = struct.unpack_from("<III", data, 14 + header) if header == 40 else struct.unpack_from(
            "<III", data, 54)
    stride = (width * bits // 8 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        source_row = abs(height) - 1 - y if height > 0 else y
        start = offset + source_row * stride
        row = []
        for x in range(width):
            if bits == 8:
                row.append(data[start + x])
            elif bits == 16:
                p, = struct.unpack_from("<H", data, start + 2 * x)
                row.append(tuple(widen(p, m) for m in masks))
            else:
                b, g, r = data[start + 3 * x:start + 3 * x + 3]
                row.append((r, g, b))
        rows.append(row)
    return width, abs(height), bits, palette, rows


def widen(pixel, mask):
    shift = (mask & -mask).bit_length() - 1
    top = mask >> shift
    return ((pixel & mask) >> shift) * 255 // top


def screen_565(rgb):
    """A colour as the 16-bit screen stores it and the screen shot widens it again (255/31 in
    single precision gives 254 for a full 5-bit channel)."""
    r, g, b = rgb
    r5, g6, b5 = r >> 3, g >> 2, b >> 3
    return (int(r5 * 8.2258062), int(g6 / 63.0 * 255.0), int(b5 * 8.2258062))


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
                assert close(shot[sy][sx], want, 1), (what, i, x, y, shot[sy][sx], want)
    return ink


def check_layer(shot, art, backdrop, door_frame, counter):
    _, _, _, _, font = read_bmp(os.path.join(art, "HUDFONT.BMP"))
    for text, origin in TEXT_LINES:
        cells = []
        for c in text:
            index = EXTRA_GLYPHS.get(c, ord(c)) - FONT_COLUMNS
            cells.append((index % FONT_COLUMNS, index // FONT_COLUMNS))
        assert check_cells(shot, font, cells, origin, 12 + TEXT_SPACING, (12, 16), backdrop, text) > 20 * len(text)

    _, _, _, _, digits = read_bmp(os.path.join(art, "DIGITS.BMP"))
    number = str(counter)
    origin = (COUNTER_AT[0] + (COUNTER_WIDTH - len(number)) * 14, COUNTER_AT[1])
    cells = [(DIGIT_CELLS.index(c), 0) for c in number]
    assert check_cells(shot, digits, cells, origin, 14, (14, 20), backdrop, "counter") > 20 * len(number)

    # The door's frame "k" shows the picture PQ44B00<k+1>, drawn whole and opaque.
    width, height, _, _, door = read_bmp(os.path.join(art, "PQ44B00%d.bmp" % (int(door_frame) + 1)))
    for y in range(0, height, 5):
        for x in range(0, width, 5):
            got = shot[DOOR_AT[1] + y][DOOR_AT[0] + x]
            assert close(got, screen_565(door[y][x]), 1), ("door", door_frame, x, y, got, door[y][x])


def pixel_reader(path):
    """(r, g, b) at (x, y) of a 24-bit bottom-up BMP, read straight from its bytes."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3

    def pixel(x, y):
        at = offset + (height - 1 - y) * stride + 3 * x
        b, g, r = data[at:at + 3]
        return (r, g, b)
    return pixel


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
    assert "variables from the twin: 4" in log, log
    assert "choice 1" in log, log
    lines = [dict(field.split("=") for field in line.split()[1:]) for line in log if line.startswith("scripted ")]
    assert len(lines) == SCRIPTED_SHOTS, lines
    _, _, _, _, font = read_bmp(os.path.join(art, "HUDFONT.BMP"))
    runs = {}
    for number, line in enumerate(lines):
        pixel = pixel_reader(os.path.join(folder, "Tssr%04d.bmp" % int(line["shot"])))
        for text, origin, _ in SCRIPTED_TEXTS:
            state = text_state(pixel, font, text, origin, backdrop)
            assert state != "other", (text, line)
            if state == "drawn":
                runs.setdefault(text, []).append(number)
        for text in OTHER_BRANCHES:
            assert text_state(pixel, font, text, (40, 120), backdrop) != "drawn", (text, line)
    # Each text comes after the one before it in its script; a text that ends lets the next command
    # of the same script draw in the same frame.
    previous_end = 0
    for text, _, frames in SCRIPTED_TEXTS:
        shown = runs.get(text, [])
        assert shown and shown == list(range(shown[0], shown[0] + frames)), (text, shown, frames)
        assert shown[0] >= previous_end, (text, runs)
        previous_end = shown[-1]
    # The first frame's script set and tested the variables before anything was drawn; the select
    # of the chosen branch ran on the frame its text first showed.
    assert lines[0]["SCORE"] == "15" and lines[0]["RESULT"] == "1", lines[0]
    branch_at = runs["Branch one"][0]
    assert all(line["BRANCH"] == "0" for line in lines[:branch_at]), lines
    assert all(line["BRANCH"] == "20" for line in lines[branch_at:]), lines
    assert lines[-1]["messages"] == "1" and lines[-1]["message"] == "160/MENU_MAIN/SIGN", lines[-1]


def close(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "PLATFORM_DISPLAY_MODES"):
            env.pop(name, None)
        script = os.path.join(folder, "script.txt")
        with open(script, "w") as f:
            f.write(SCRIPT)
        env.update(PLATFORM_BACKEND="headless", PLATFORM_REGISTRY=os.path.join(folder, "registry.txt"),
                   PLATFORM_INPUT_SCRIPT=script, PLATFORM_FIXED_STEP_MS="5")
        subprocess.run([tool, dist, "--type", "4", "--cdrom", os.path.join(folder, "cd") + "/"], env=env,
                       check=True, stdout=subprocess.DEVNULL, timeout=30)
        # Screen shots go to the program's folder: run a copy of the program from the temporary
        # folder, with the data found through the registry in the installation tree.
        program = os.path.join(folder, APP)
        shutil.copy2(os.path.join(dist, APP), program)
        # The 8-bit display belongs to the engine's rasteriser: the program runs with its switch.
        result = subprocess.run([program, "screentest", "/M"], env=env, cwd=folder, capture_output=True, text=True,
                                timeout=60)
        assert result.returncode == 0, (result.returncode, result.stdout, result.stderr)
        log = result.stdout.splitlines()
        modes = [line for line in log if line.startswith("display ")]
        assert modes == ["display 640x480x16 format=2", "display 320x200x8 format=0",
                         "display 640x480x16 format=2"], log

        layer = [dict(field.split("=") for field in line.split()[1:]) for line in log if line.startswith("shot ")]
        assert len(layer) == 2, log
        # The door opens between the two shots at 640x480: they show different frames.
        assert layer[0]["door"] != layer[1]["door"], layer
        shots = sorted(name for name in os.listdir(folder) if name.startswith("Tssr"))
        assert shots == ["Tssr%04d.bmp" % i for i in range(3 + SCRIPTED_SHOTS)], shots
        art = os.path.join(dist, "ART")
        _, _, _, _, backdrop = read_bmp(os.path.join(art, "MOONBG02.bmp"))
        _, _, _, low_palette, low_backdrop = read_bmp(os.path.join(art, "8bit", "MOONBG02.bmp"))
        places = [(0, 0), (17, 5), (160, 100), (319, 199)]

        for name, seen in zip(("Tssr0000.bmp", "Tssr0002.bmp"), layer):
            path = os.path.join(folder, name)
            assert os.path.getsize(path) == 921654, (name, os.path.getsize(path))
            width, height, bits, _, rows = read_bmp(path)
            assert (width, height, bits) == (640, 480, 24), (name, width, height, bits)
            for x, y in places + [(639, 479), (400, 300)]:
                assert close(rows[y][x], screen_565(backdrop[y][x]), 1), (name, x, y, rows[y][x], backdrop[y][x])
            check_layer(rows, art, backdrop, seen["door"], int(seen["counter"]))

        path = os.path.join(folder, "Tssr0001.bmp")
        assert os.path.getsize(path) == 54 + 1024 + 320 * 200, os.path.getsize(path)
        width, height, bits, palette, rows = read_bmp(path)
        assert (width, height, bits) == (320, 200, 8), (width, height, bits)
        for x, y in places:
            assert palette[rows[y][x]] == low_palette[low_backdrop[y][x]], (x, y)

        check_scripted(folder, art, backdrop, log)
    print("screen shots ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
