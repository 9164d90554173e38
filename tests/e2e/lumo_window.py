#!/usr/bin/env python3
"""End-to-end check of the gem puzzle's real window, under a virtual X server driven by xdotool.

The program is installed into a private folder with a saved game one move from a line of five
and its own registry file, then:
- the first start shows the About box, its keyboard help uncut, which Return closes;
- the pointer goes to a gem and clicks it, then to a free cell and clicks it: the gem moves and
  completes the line, which vanishes and scores (each step awaited in the turns the program
  reports, and the result read back from the saved game at exit);
- F4 and the Options menu's Perspective item each toggle the view and write "Perspective";
- F5 opens the high-score dialog and Return closes it;
- a capture of the view, once two in a row agree, is compared with lumo_render's picture of the
  same position and hover;
- the board is drawn continuously at no more than 60 frames a second (the frames the program
  paced, counted against its own clock), and the frame-rate overlay's text is reported;
- Alt+X ends the program (with status 0), leaving the saved game and the settings on disk;
- the second start shows no About box.

usage: lumo_window.py <Lumo> <lumo_render> <installation folder>
Skipped (exit 0 with a note) only when no virtual X server can start.
"""
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

import common
from common import expect, read_bmp
from support.window import LogReader

LUMO, RENDER, DIST = (os.path.abspath(p) for p in sys.argv[1:4])


def wait_for(predicate, seconds=20.0, step=0.2):
    end = time.time() + common.limit(seconds)
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return None


def xdo(*args):
    return common.run(["xdotool", *args], env=ENV, capture_output=True, text=True, timeout=30).stdout.strip()


def window(name):
    found = xdo("search", "--name", name)
    return found.split("\n")[0] if found else None


def key(win, keys):
    xdo("windowfocus", "--sync", win)
    xdo("key", "--clearmodifiers", keys)


def registry_value(name):
    text = open(REGISTRY).read() if os.path.exists(REGISTRY) else ""
    m = re.search(r'"%s"=dword:([0-9a-f]+)' % name, text)
    return int(m.group(1), 16) if m else None


# The saved game: 4 gems of colour 2 on row 4, one more of colour 2 at (5, 7), and two others.
def seed_board():
    board = [0] * 81
    for col in range(4):
        board[4 * 9 + col] = 2
    board[7 * 9 + 5] = 2
    board[0 * 9 + 8] = 5
    board[8 * 9 + 0] = 3
    return board


def saved_game(path):
    data = open(path, "rb").read()
    score, tricks = struct.unpack_from("<ii", data)
    return score, tricks, list(struct.unpack_from("<81b", data, 8))


def projector(width, height):
    eye, look, up, field = (4.65, 6.5, -1.2), (0, -0.7, 0.5), (0, 1, 0), 0.8

    def unit(a):
        n = math.sqrt(sum(x * x for x in a))
        return tuple(x / n for x in a)

    def cross(a, b):
        return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
    z = unit(look)
    x = unit(cross(up, z))
    y = cross(z, x)

    def project(p):
        d = tuple(a - b for a, b in zip(p, eye))
        cx, cy, cz = (sum(a * b for a, b in zip(d, axis)) for axis in (x, y, z))
        nx, ny = cx / cz / field, cy / cz / (field * height / width)
        return int((nx + 1) / 2 * width), int((1 - ny) / 2 * height)
    return project


def read_ppm(path):
    """(width, height, pixel(x, y) -> (r, g, b)) of a binary PPM file."""
    data = open(path, "rb").read()
    parts = data.split(b"\n", 3)
    w, h = map(int, parts[1].split())
    pixels = parts[3]

    def pixel(x, y):
        i = (y * w + x) * 3
        return pixels[i], pixels[i + 1], pixels[i + 2]
    return w, h, pixel


server, display = common.start_xvfb()
if not server:
    common.skip("no virtual X server (Xvfb and xdotool are installed by scripts/setup)")
work = tempfile.mkdtemp(prefix="lumo_window_")
try:
    shutil.copy(os.path.join(DIST, "Lumo"), work)
    shutil.copy(os.path.join(DIST, "Lumo.sgp"), work)
    shutil.copytree(os.path.join(DIST, "LUMO"), os.path.join(work, "LUMO"))
    with open(os.path.join(work, "Lumo.sav"), "wb") as f:
        f.write(struct.pack("<ii", 10, 0) + struct.pack("<81b", *seed_board()))
    REGISTRY = os.path.join(work, "registry.txt")
    ENV = dict(os.environ, DISPLAY=display, PLATFORM_REGISTRY=REGISTRY, PLATFORM_BACKEND="headless",
               LUMO_DIAGNOSTICS="1", NO_AT_BRIDGE="1")
    log_path = os.path.join(work, "out.txt")
    log = open(log_path, "w")

    def errors():
        """The end of what the program wrote to its standard error (a sanitizer's report goes there)."""
        log.flush()
        with open(log_path) as f:
            return f.read()[-3000:]

    program = subprocess.Popen([os.path.join(work, "Lumo")], cwd=work, env=ENV, stdout=subprocess.PIPE,
                               stderr=log, text=True)

    about = wait_for(lambda: window("^About Lumo$"), 30)
    expect("the first start shows the About box", about is not None)
    main = wait_for(lambda: window("^Lumo 3D v1.1$"), 30)
    expect("the main window is titled \"Lumo 3D v1.1\"", main is not None)
    if about:
        key(about, "Return")
        expect("Return closes the About box", wait_for(lambda: window("^About Lumo$") is None, 10) is not None)

    # The drawing area's place in the window, as the program reports it once shown.
    report = LogReader(program.stdout)
    canvas = None
    while canvas is None:
        m = re.match(r"canvas (-?\d+) (-?\d+) (\d+) (\d+)", report.lines[report.wait_for("canvas ", 30)])
        if m and int(m.group(1)) >= 0:
            canvas = tuple(map(int, m.groups()))
    if main and canvas:
        ox, oy, width, height = canvas
        project = projector(width, height)

        def point_at(p):
            x, y = project(p)
            xdo("mousemove", "--window", main, str(ox + x), str(oy + y))
            time.sleep(0.4)

        def click_at(p, turn):
            """Clicks at `p` and waits for the turn the program reports next to start with `turn`."""
            point_at(p)
            xdo("click", "1")
            return report.lines[report.wait_for(turn, 30)]

        click_at((5.65, 0.45, 7.65), "turn 1 ")  # the lone gem of colour 2 is selected
        click_at((4.65, 0.0, 4.8), "turn 2 ")  # the free cell that completes the row: the gem runs
        # The run and the line's fading end the turn, with the line's points.
        ended = report.lines[report.wait_for("turn 0 ", 60)]
        expect("the turn ends with the line's points", int(ended.split()[-1]) > 10, ended)

        before = registry_value("Perspective")
        key(main, "F4")
        expect("F4 toggles the perspective setting", wait_for(lambda: registry_value("Perspective") == 0, 10))
        key(main, "alt+o")
        time.sleep(0.5)
        xdo("key", "p")
        expect("the Options menu's Perspective item toggles it back",
               wait_for(lambda: registry_value("Perspective") == 1, 10), f"before {before}")

        key(main, "F5")
        scores = wait_for(lambda: window("^Top Ten High Scores$"), 15)
        expect("F5 opens the high-score dialog", scores is not None)
        if scores:
            key(scores, "Return")
            expect("the high-score dialog closes", wait_for(lambda: window("^Top Ten High Scores$") is None, 10))

        # The view against lumo_render's picture of the same position and hover: rest the pointer
        # on an empty tile, let the frames settle, capture, then exit (which saves the position).
        rest = (6.65, 0.0, 2.8)
        point_at(rest)
        capture = os.path.join(work, "capture.ppm")
        geometry = xdo("getwindowgeometry", main)
        pos = re.search(r"Position: (\d+),(\d+)", geometry)
        sx, sy = (int(pos.group(1)) + ox, int(pos.group(2)) + oy) if pos else (ox, oy)

        def capture_view():
            common.run(["import", "-window", "root", "-crop", f"{width}x{height}+{sx}+{sy}", "+repage", "-depth",
                        "8", capture], env=ENV, capture_output=True, timeout=60)
            with open(capture, "rb") as f:
                return f.read()
        # The frames have settled on the hover once two captures in a row agree.
        previous = [capture_view()]

        def settled():
            time.sleep(0.5)
            now = capture_view()
            same, previous[0] = now == previous[0], now
            return same
        expect("the view settles", wait_for(settled, 30, 0))
        # Drawn continuously, but no more often than a display shows frames (60 a second): the
        # frames the program paced, counted against its own clock from the first report to the last.
        # A frame falls due at most once per sixtieth of a second, and one drawn late never lets the
        # next come early by more than the period it was late, so a loaded machine can only slow
        # the count.
        paced = [tuple(map(int, re.match(r"paced frames (\d+) at (\d+)", line).groups()))
                 for line in report.lines if line.startswith("paced frames ")]
        expect("the paced frames are reported twice or more", len(paced) >= 2, str(paced))
        if len(paced) >= 2:
            (first_count, first_at), (last_count, last_at) = paced[0], paced[-1]
            frames, span = last_count - first_count, last_at - first_at
            expect("the board is drawn continuously", frames > 0 and span > 0, str(paced))
            expect("no more than 60 frames a second", frames <= span * 60 // 1000 + 2,
                   f"{frames} frames in {span} ms")
        # The About box's keyboard help was shown whole (the program reports the lines cut).
        about = [line for line in report.lines if line.startswith("about cut ")]
        expect("the About box shows its keyboard help uncut", about == ["about cut 0"], str(about))
        rates = [float(line.split()[2]) for line in report.lines if line.startswith("frame rate ")]
        expect("the frame-rate overlay is reported", rates)
        key(main, "alt+x")
    try:
        status = program.wait(timeout=common.limit(30))
        expect("Alt+X ends the program with status 0", status == 0, f"status {status}\n{errors()}")
    except subprocess.TimeoutExpired:
        program.kill()
        expect("Alt+X ends the program", False)

    sav = os.path.join(work, "Lumo.sav")
    expect("the saved game is on disk", os.path.exists(sav))
    if os.path.exists(sav):
        score, tricks, board = saved_game(sav)
        print(f"saved: score {score}, tricks {tricks}")
        expect("the move completed the line and scored", score > 10, f"score {score}")
        expect("the line of five vanished", all(board[4 * 9 + c] == 0 for c in range(5)), str(board[36:45]))
        expect("the moved gem left its cell", board[7 * 9 + 5] == 0)
    # Settings are written when they change (and "Music" at every start), never at exit.
    for name in ("Music", "Perspective", "FirstTime"):
        expect(f"the setting {name} is stored", registry_value(name) is not None)

    if main and canvas and os.path.exists(sav) and os.path.exists(os.path.join(work, "capture.ppm")):
        x, y = project(rest)
        reference = os.path.join(work, "reference.bmp")
        made = common.run([RENDER, "--art", os.path.join(work, "LUMO"), "--out", reference, "--game", work,
                               "--size", f"{width}x{height}", "--hover", f"{x},{y}"], capture_output=True, text=True,
                              timeout=60)
        expect("lumo_render draws the saved position", made.returncode == 0, made.stderr)
        w1, h1, a = read_ppm(os.path.join(work, "capture.ppm"))
        shot = read_bmp(reference)
        w2, h2, b = shot.width, shot.height, shot.pixel
        expect("the capture has the view's size", (w1, h1) == (w2, h2) == (width, height), f"{w1}x{h1} {w2}x{h2}")
        if (w1, h1) == (w2, h2):
            close = total = 0
            for row in range(70, h1):  # below the score block of the overlay
                for col in range(0, w1, 2):
                    total += 1
                    if max(abs(p - q) for p, q in zip(a(col, row), b(col, row))) <= 8:
                        close += 1
            share = close / total
            print(f"view against lumo_render: {share:.4f} of pixels within 8 levels")
            expect("the window shows what lumo_render draws", share > 0.98, f"{share:.4f}")

    # The second start shows no About box.
    again = subprocess.Popen([os.path.join(work, "Lumo")], cwd=work, env=ENV, stdout=subprocess.DEVNULL, stderr=log)
    main = wait_for(lambda: window("^Lumo 3D v1.1$"), 30)
    time.sleep(2.0)
    expect("the second start shows no About box", window("^About Lumo$") is None)
    if main:
        key(main, "alt+x")
    try:
        status = again.wait(timeout=common.limit(30))
        expect("the second start ends with status 0", status == 0, f"status {status}\n{errors()}")
    except subprocess.TimeoutExpired:
        again.kill()
        expect("Alt+X ends the second start", False)
finally:
    server.kill()
    if os.environ.get("LUMO_WINDOW_KEEP"):
        print("kept", work)
    else:
        shutil.rmtree(work, ignore_errors=True)

common.report("window: About once, a move that scores, perspective by key and menu, high scores, capture, exit")
