#!/usr/bin/env python3
"""End-to-end check of a game file whose font cell is larger than the screen: Zorby runs headless
with a copy of its game file in which the head-up display's font has cells of 100000 x 100000 (or
one pixel wider than the screen) and ends at its start with one stop box that names the font's
picture, the game file and its folder, instead of an unknown error code from a later blit. The
same game file with the cell at the screen's size starts and quits as usual.

  zorby_bad_font.py <dist> <install tool>
"""
import os
import re
import shutil
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.zorby_startup import close_script  # noqa: E402

APP = "Zorby"
FONT_LINE = re.compile(r"(FONT\s+HUDFONT\s+HUDFONT\.BMP\s+TRANSPARENT)\s+\d+\s+\d+", re.I)


def run_with_cell(dist, tool, folder, cell):
    script = close_script()
    env = common.headless_environment(folder, "\n".join(script.lines) + "\n")
    common.install(tool, dist, env)
    shutil.copy2(os.path.join(dist, APP), folder)
    with open(os.path.join(dist, "Tessaron.gam"), newline="") as f:
        game_file = f.read()
    changed, count = FONT_LINE.subn(lambda m: f"{m[1]} {cell}", game_file)
    common.require("the game file holds the head-up display's font", count == 1)
    with open(os.path.join(folder, "Tessaron.gam"), "w", newline="") as f:
        f.write(changed)
    return common.run([os.path.join(folder, APP)], env=env, cwd=folder, capture_output=True, text=True, timeout=120)


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    for cell in ("100000 100000", "641 16"):
        with tempfile.TemporaryDirectory() as folder:
            result = run_with_cell(dist, tool, folder, cell)
            boxes = re.findall(r"\[message box\] [^\n]*\n(.*?)\n\[answer\]", result.stderr, re.S)
            common.expect(f"{cell}: the program ends with a failure", result.returncode != 0,
                          f"status {result.returncode}")
            common.expect(f"{cell}: one box", len(boxes) == 1, str(boxes))
            text = boxes[0] if boxes else ""
            common.expect(f"{cell}: the box names the font's picture", "HUDFONT.BMP" in text, text)
            common.expect(f"{cell}: the box names the game file and its folder",
                          "File: Tessaron.gam" in text and f"Path: {folder}" in text, text)
            common.expect(f"{cell}: no unknown error code", "Unknown error code" not in text, text)
    with tempfile.TemporaryDirectory() as folder:
        result = run_with_cell(dist, tool, folder, "640 480")
        common.expect("a cell of the screen's size: the program starts and quits",
                      result.returncode == 0 and "[message box]" not in result.stderr,
                      f"status {result.returncode}\n{result.stderr[-2000:]}")
    common.report("a font cell larger than the screen is refused naming the font and the game file")


if __name__ == "__main__":
    main()
