"""mazetool given nonsense: a folder that does not exist, a source parsed onto itself, a refused
source parsed onto a good cache, a source cut short after its cells' heading, a file in a folder
that does not exist, files of another kind listed as maze lists, and a build with a refused source.
Each ends with a message that names the file and its folder (in the game's own words) and a failure
status, and leaves every file it was given as it was.

    mazetool_bad_input.py <mazetool>
"""
import os
import shutil
import sys
import tempfile

import common
from common import expect
from support.maze_sheets import maze_sheet


def read(path):
    with open(path, "rb") as file:
        return file.read()


def refused(what, command, named, untouched=(), says=(), never=()):
    """Runs mazetool; it must fail with a message naming `named`, holding each of `says` and none
    of `never`, and leave `untouched` as it was."""
    before = {path: read(path) for path in untouched}
    result = common.run(command, timeout=60, capture_output=True, text=True)
    output = result.stdout + result.stderr
    for text in says:
        expect(f"{what}: says {text!r}", text in output, f": {output.strip()}")
    for text in never:
        expect(f"{what}: never says {text!r}", text not in output, f": {output.strip()}")
    expect(f"{what}: fails", 0 < result.returncode < 128, f": status {result.returncode}, {result.stdout.strip()}")
    expect(f"{what}: names {os.path.basename(named)}", os.path.basename(named) in result.stderr,
           f": {result.stderr.strip()}")
    expect(f"{what}: no abort", "terminate called" not in result.stderr, result.stderr.strip())
    expect(f"{what}: the game's text", "Unknown error code" not in result.stderr, f": {result.stderr.strip()}")
    for path, content in before.items():
        expect(f"{what}: {os.path.basename(path)} is unchanged", read(path) == content)


def main():
    mazetool = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "good.maz")
        with open(source, "w", newline="") as file:
            file.write(maze_sheet())
        cache = os.path.join(work, "good.cache")
        common.run([mazetool, "parse", source, cache], timeout=60, check=True, capture_output=True)
        bad = os.path.join(work, "bad.maz")
        with open(bad, "w", newline="") as file:
            file.write(maze_sheet().replace(",8,", ",0,"))  # no size: refused
        text = os.path.join(work, "letter.dat")
        with open(text, "w") as file:
            file.write("This is a letter, not a maze list.\n" * 20)

        cut = os.path.join(work, "cut.maz")
        with open(cut, "w", newline="") as file:
            file.write(maze_sheet()[:maze_sheet().index("Row,")])
        picture = os.path.join(work, "picture.dat")
        with open(picture, "wb") as file:
            file.write(b"BM" + bytes([0x7F]) * 200)

        missing = os.path.join(work, "no such folder")
        refused("build of a missing folder", [mazetool, "build", missing], missing)
        expect("build of a missing folder creates nothing", not os.path.exists(missing))
        refused("parse onto its own source", [mazetool, "parse", source, source], source, [source])
        refused("parse onto its source by another path",
                [mazetool, "parse", source, os.path.join(work, ".", "good.maz")], source, [source])
        refused("parse of a refused source", [mazetool, "parse", bad, cache], bad, [cache])
        refused("list of a maze cache", [mazetool, "list", cache], cache, [cache])
        refused("list of a text file", [mazetool, "list", text], text, [text])
        refused("list of a picture", [mazetool, "list", picture], picture, [picture], says=[f"Path: {work}\n"],
                never=["newer version"])
        refused("parse of a source cut after its cells' heading", [mazetool, "parse", cut, cache], cut, [cache],
                says=["start cell", f"Path: {work}\n"])
        refused("parse of a file in a folder that does not exist",
                [mazetool, "parse", "/nonexistent.maz", cache], "nonexistent.maz", [cache], says=["Path: /\n"],
                never=[f"Path: {os.getcwd()}"])
        expect("nothing is left beside the cache",
               sorted(os.listdir(work)) == ["bad.maz", "cut.maz", "good.cache", "good.maz", "letter.dat", "picture.dat"],
               str(os.listdir(work)))
    with tempfile.TemporaryDirectory() as tree:
        for folder in ("DATA", "SAVES", "AUDIO", "DATARAW/MAZES/GDA", "DATARAW/MAZES/SINGLE", "DATARAW/MAZES/MULTI",
                       "DATARAW/MAZES/USER"):
            os.makedirs(os.path.join(tree, *folder.split("/")))
        messages = os.path.join(os.path.dirname(os.path.abspath(mazetool)), "DATA")
        for name in os.listdir(messages):
            if name.lower().startswith("ka") and name.lower().endswith(".txt"):
                shutil.copy(os.path.join(messages, name), os.path.join(tree, "DATA"))
        with open(os.path.join(tree, "DATARAW", "MAZES", "GDA", "Level01.maz"), "w", newline="") as file:
            file.write(maze_sheet()[:maze_sheet().index("Row,")])
        refused("build with a refused source", [mazetool, "build", tree], "Level01.maz", never=["cached", ".new"])
    common.report("mazetool: every nonsense request refused with a message")


if __name__ == "__main__":
    main()
