"""The maze viewer (MazeViewer): its log's probes and fields, the HUD's font and layouts read back from
its shots, and the viewer run in the SDL window under Xvfb with keys pressed by xdotool."""
import os
import shutil
import subprocess

import common
from common import read_bmp
from support import window


def probes(log):
    found = {}
    for line in log:
        if line.startswith("probe "):
            _, name, x, y = line.split()
            found[name] = (int(x), int(y))
    return found


def colour_at(shot, point):
    x, y = point
    if not (0 <= x < shot.width and 0 <= y < shot.height):
        return None
    pixel = shot.rows[y][x]
    return tuple(shot.palette[pixel][:3]) if shot.bits == 8 else tuple(pixel[:3])


def fields(line):
    return dict(part.split("=", 1) for part in line.split() if "=" in part)


# The layouts: font, cell size, time position, share of row 0 and the icon spot.
LAYOUTS = {
    "high": dict(font="HUDFONT.BMP", cell=(12, 16), time=(16, 21), share=(2, 117), icon=(1, 399), scales={8: 5, 12: 4, 16: 4}),
    "low": dict(font="FONTWHIT.BMP", cell=(5, 7), time=(9, 6), share=(2, 46), icon=(1, 166), scales={8: 5, 12: 4, 16: 3}),
}


def whiteish(colour):
    return min(colour) > 190


class Glyphs:
    """The font's characters as sets of ink pixels, read from its bitmap: 32 cells a row from the
    blank (code 32) on."""

    def __init__(self, path, cell):
        self.cell = cell
        font = read_bmp(path)
        w, h = cell
        self.masks = {}
        for ch in "0123456789:% ":
            i = ord(ch) - 32
            x0, y0 = (i % 32) * w, (i // 32) * h
            self.masks[ch] = {(x, y) for y in range(h) for x in range(w) if whiteish(font.colour(x0 + x, y0 + y))}

    def read(self, shot, x, y, count):
        w, h = self.cell
        text = ""
        for k in range(count):
            ink = {(dx, dy) for dy in range(h) for dx in range(w)
                   if whiteish(shot.colour(x + k * w + dx, y + dy))}
            best = min(self.masks, key=lambda ch: len(self.masks[ch] ^ ink))
            text += best
        return text


APP = "MazeViewer"
MAZE = "Level35.maz"
# Each key and the line that shows the program took it in.
PRESSES = [("F12", "shot heading=128"), ("o", "turn heading=96"), ("F12", "shot heading=96")]


def run_in_window(dist, tool, folder, display, arguments=("maze=" + MAZE,), ready="maze " + MAZE, presses=PRESSES):
    """Runs the viewer with `arguments` in the window, waits for its log line `ready` and presses
    the keys of `presses`; answers the program's log."""
    env = common.window_environment(display, folder)
    os.makedirs(folder, exist_ok=True)
    common.install(tool, dist, env)
    program = os.path.join(folder, APP)
    shutil.copy2(os.path.join(dist, APP), program)
    process = subprocess.Popen([program, *arguments], env=env, cwd=folder, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    log = window.LogReader(process.stdout)
    try:
        window.xdotool(env, "windowfocus", "--sync", window.find_window(env, process))
        log.wait_for(ready, 60)
        window.press_keys(env, log, presses)
        common.wait_for_shots(folder, sum(1 for line in log.lines if line.startswith("shot ")), process)
    finally:
        common.end(process, "the maze viewer")
        log.thread.join(timeout=10)
    return log.lines
