"""The gem puzzle's tools given bad input: lumo_render with a saved game or a position that is not
one (a missing folder, an empty one, an endless file, a line far too long) and with its picture
going to a folder; lumo_music recording to a folder. Each ends with a message that names the
input and a failure status, never with an abort or a success.

    lumo_tools_bad_input.py <lumo_render> <lumo_music> <installation folder>
"""
import os
import sys
import tempfile

import common
from common import expect


def refused(what, command, named, **options):
    result = common.run(command, timeout=60, capture_output=True, text=True, **options)
    expect(f"{what}: fails", 0 < result.returncode < 128, f": status {result.returncode}, {result.stderr.strip()}")
    expect(f"{what}: names {named}", named in result.stderr, f": {result.stderr.strip()}")
    expect(f"{what}: no abort", "ERROR: AddressSanitizer" not in result.stderr
           and "terminate called" not in result.stderr, result.stderr.strip()[-2000:])


def main():
    render, music, dist = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
    art = os.path.join(dist, "LUMO")
    with tempfile.TemporaryDirectory() as work:
        picture = os.path.join(work, "out.bmp")
        empty = os.path.join(work, "empty")
        os.mkdir(empty)
        long_line = os.path.join(work, "long.txt")
        with open(long_line, "w") as file:
            file.write("." * 100000 + "\n")
        good = os.path.join(work, "position.txt")
        with open(good, "w") as file:
            file.write(".........\n" * 9)

        for what, source, named in [
            ("a missing game folder", ["--game", os.path.join(work, "none")], os.path.join(work, "none")),
            ("a game folder without a saved game", ["--game", empty], empty),
            ("an endless position", ["--position", "/dev/zero"], "/dev/zero"),
            ("a position with a line far too long", ["--position", long_line], long_line),
        ]:
            refused(f"lumo_render on {what}", [render, "--art", art, "--out", picture, *source], named)
        expect("no picture is written for a refused board", not os.path.exists(picture))
        refused("lumo_render writing its picture to a folder", [render, "--art", art, "--out", empty, "--position",
                                                               good], empty)
        refused("lumo_music recording to a folder", [music, "--record", empty, "--seconds", "1"], empty, cwd=dist)
    common.report("lumo tools: every bad input refused with a message")


if __name__ == "__main__":
    main()
