#!/usr/bin/env python3
"""Checks the end-to-end scripts' shared module on small scripts run in their own interpreters:
every failed check is reported and fails the run (also under python -O, also when the script ends
without reporting or with an exception), `require` stops, `skip` exits with ctest's skip status, a
program that overruns its time limit (scaled by E2E_TIME_SCALE) or fails on its own fails, and the
bitmap reader reads the layouts the programs write (8, 16 and 24 bits, bottom-up and top-down,
padded and unpadded rows).

usage: common_test.py
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import common  # noqa: E402

# Script body, interpreter options, expected exit status, texts the output must hold, texts it must
# not, and the time scale the script runs with.
SCRIPTS = [
    ("common.expect('first', False, 'detail one')\ncommon.expect('second', True)\n"
     "common.expect('third', False)\ncommon.report('all passed')",
     [], 1, ["FAIL: first detail one", "FAIL: third", "2 checks failed"], ["second", "all passed"]),
    ("common.expect('first', False)\ncommon.report('all passed')", ["-O"], 1, ["FAIL: first"], ["all passed"]),
    ("common.expect('fine', True)\ncommon.report('all passed')", [], 0, ["all passed"], ["FAIL"]),
    ("common.expect_equal('count', 3, 4)\ncommon.report('done')", [], 1, ["FAIL: count : got 3, expected 4"], []),
    ("common.expect('before', False)\ncommon.require('needed', False, 'why')\ncommon.expect('after', False)",
     [], 1, ["FAIL: before", "FAIL: needed why", "stopped: needed"], ["FAIL: after"]),
    ("common.expect('lost', False)\nsys.exit(0)", [], 1, ["FAIL: lost"], []),
    ("common.expect('first', False)\nraise ValueError('broken')", [], 1, ["FAIL: first", "ValueError: broken"], []),
    ("common.skip('no display')", [], common.SKIP, ["skipped: no display"], []),
    ("common.run([sys.executable, '-c', 'import time; time.sleep(30)'], timeout=1)\ncommon.report('ran')",
     [], 1, ["did not finish within 1 s"], ["ran"]),
    ("common.run([sys.executable, '-c', 'import sys; sys.exit(3)'], check=True)\ncommon.report('ran')",
     [], 1, ["exited with status 3"], ["ran"]),
    ("common.run([sys.executable, '-c', 'import time; time.sleep(30)'], timeout=0.5)\ncommon.report('ran')",
     [], 1, ["did not finish within 1.5 s"], ["ran"], "3"),
    ("print('limit', common.limit(20))\ncommon.report('ran')", [], 0, ["limit 60.0", "ran"], [], "3"),
    # A started program that failed on its own fails the script; one asked to stop does not.
    ("import subprocess\np = subprocess.Popen([sys.executable, '-c', 'import sys; sys.exit(1)'])\np.wait()\n"
     "common.end(p, 'sick')\ncommon.report('ran')", [], 1, ["FAIL: sick ended cleanly status 1"], ["ran"]),
    ("import subprocess\np = subprocess.Popen([sys.executable, '-c', 'import time; time.sleep(30)'])\n"
     "common.end(p, 'sleeper')\ncommon.report('ran')", [], 0, ["ran"], ["FAIL"]),
    ("print('limit', common.limit(20))\ncommon.report('ran')", [], 0, ["limit 20", "ran"], [], "0.5"),
]


def check_scripts():
    for number, (body, options, status, present, absent, *scale) in enumerate(SCRIPTS):
        source = f"import sys\nsys.path.insert(0, {HERE!r})\nimport common\n{body}\n"
        env = dict(os.environ, E2E_TIME_SCALE=scale[0] if scale else "")
        result = subprocess.run([sys.executable, *options, "-c", source], capture_output=True, text=True, timeout=60,
                                env=env)
        output = result.stdout + result.stderr
        what = f"script {number} ({body.splitlines()[0]})"
        common.expect_equal(f"{what}: exit status", result.returncode, status)
        for text in present:
            common.expect(f"{what}: says {text!r}", text in output, output)
        for text in absent:
            common.expect(f"{what}: does not say {text!r}", text not in output, output)


def bitmap_file(width, height, bits, pixels, top_down=False, padded=True, palette=None):
    """A bitmap file of rows of raw pixel bytes given top row first."""
    rows = pixels if top_down else pixels[::-1]
    packed = width * bits // 8
    stride = (packed + 3) & ~3 if padded else packed
    body = b"".join(row + bytes(stride - packed) for row in rows)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette or [])
    offset = 54 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0, len(body), 0, 0,
                       len(palette or []), 0)
    return header + info + table + body


def check_bitmaps(folder):
    red, green, blue, white = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)
    bgr = [bytes((0, 0, 255)) + bytes((0, 255, 0)) + bytes((255, 0, 0)),
           bytes((255, 255, 255)) * 3]
    cases = [
        ("24 bits, bottom-up, padded", bitmap_file(3, 2, 24, bgr), [[red, green, blue], [white] * 3]),
        ("24 bits, top-down", bitmap_file(3, 2, 24, bgr, top_down=True), [[red, green, blue], [white] * 3]),
        ("24 bits, rows not padded", bitmap_file(3, 2, 24, bgr, padded=False), [[red, green, blue], [white] * 3]),
        ("16 bits, 5-5-5", bitmap_file(2, 1, 16, [struct.pack("<HH", 0x7C00, 0x001F)]), [[red, blue]]),
    ]
    for what, data, want in cases:
        path = os.path.join(folder, "picture.bmp")
        with open(path, "wb") as f:
            f.write(data)
        common.expect_equal(f"{what}: pixels", common.read_bmp(path).rows, want)
    path = os.path.join(folder, "palette.bmp")
    with open(path, "wb") as f:
        f.write(bitmap_file(2, 1, 8, [bytes((1, 0))], palette=[white, green]))
    picture = common.read_bmp(path)
    common.expect_equal("8 bits: indexes", picture.rows, [[1, 0]])
    common.expect_equal("8 bits: colours", [picture.colour(0, 0), picture.colour(1, 0)], [green, white])
    # Files that are not whole bitmaps are refused, never read past their end.
    for what, data in (("not a bitmap", b"PK" + bytes(60)), ("cut short", bitmap_file(3, 2, 24, bgr)[:-8])):
        with open(path, "wb") as f:
            f.write(data)
        try:
            common.read_bmp(path)
            common.fail(f"{what}: refused")
        except ValueError:
            pass


def main():
    check_scripts()
    with tempfile.TemporaryDirectory() as folder:
        check_bitmaps(folder)
    common.report("common: failures collected and reported, skips, time limits and bitmaps as expected")


if __name__ == "__main__":
    main()
