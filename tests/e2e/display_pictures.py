#!/usr/bin/env python3
"""Shows pictures through the movie library's display code (qstshow) and checks the output
pixels against an independent computation: ffmpeg decodes the fixture to raw yuv420p, and this
script applies the colour formula (with chroma rounded to the nearest table step), the widening
rule, the view, half size, the chroma key and the spot light itself.

usage: display_pictures.py <qstshow> <fixture.m1v>
"""
import random
import struct
import sys
import tempfile
from pathlib import Path

import common
from support.movies import Picture, pixel, spot_factor, widened


def show(qstshow, pictures, w, h, sw, sh, extra):
    with tempfile.TemporaryDirectory() as tmp:
        src, out = Path(tmp) / "in.yuv", Path(tmp) / "out.raw"
        src.write_bytes(pictures)
        run = common.run([qstshow, str(src), str(w), str(h), str(out), "--surface", f"{sw}x{sh}"] + extra,
                             capture_output=True, text=True)
        common.require("qstshow ran", run.returncode == 0, run.stderr)
        info = dict(line.split(" ", 1) for line in run.stdout.strip().splitlines())
        raw = out.read_bytes()
    frame = sw * sh * 2
    frames = [struct.unpack(f"<{sw * sh}H", raw[i:i + frame]) for i in range(0, len(raw), frame)]
    return info, frames


def expect(what, got, want):
    common.expect(what, got == want, f": got {got}, expected {want}")


def check_game(qstshow, fixture):
    decoded = common.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-i", str(fixture), "-f", "rawvideo",
                              "-pix_fmt", "yuv420p", "-"], capture_output=True, check=True).stdout
    size = 352 * 240 * 3 // 2
    pictures = [Picture(352, 240, decoded[i:i + size]) for i in range(0, len(decoded), size)]
    rnd = random.Random(7)
    for rgb555 in (False, True):
        info, frames = show(qstshow, decoded, 352, 240, 640, 480, ["--format", "555" if rgb555 else "565"])
        expect("game formatter", info.get("formatter"), "Double16")
        expect("table source", info.get("table"), "library")
        expect("frames shown", len(frames), len(pictures))
        for pic, out in zip(pictures, frames):
            for _ in range(3000):
                x, y = rnd.randrange(640), rnd.randrange(480)
                lum, cb, cr = widened(pic, 16, x, y // 2)
                expect(f"game {'555' if rgb555 else '565'} ({x},{y})", out[y * 640 + x], pixel(rgb555, lum, cb, cr))


def synthetic(w, h, seed):
    rnd = random.Random(seed)
    return bytes(rnd.randrange(16, 236) for _ in range(w * h)) + bytes(rnd.randrange(16, 241) for _ in range(w * h // 2))


def check_view_clamp(qstshow):
    data = synthetic(352, 240, 1)
    pic = Picture(352, 240, data)
    # 300..400 is 100 wide and reaches beyond the picture: it slides left to 252.
    info, (out,) = show(qstshow, data, 352, 240, 200, 240, ["--view", "300,0,400,240"])
    expect("clamped view formatter", info.get("formatter"), "Wide16")
    for y in range(0, 240, 7):
        for x in range(0, 192, 5):
            lum, cb, cr = widened(pic, 252, x, y)
            expect(f"clamped view ({x},{y})", out[y * 200 + x], pixel(False, lum, cb, cr))


def check_half(qstshow):
    data = synthetic(32, 16, 2)
    pic = Picture(32, 16, data)
    info, (out,) = show(qstshow, data, 32, 16, 16, 4, ["--view", "0,0,32,16"])
    expect("half formatter", info.get("formatter"), "Half16")
    for row in range(4):
        pair = (16 // 2 - 4) // 2 + row
        for j in range(16):
            avg = (pic.Y(2 * j, 2 * pair) + pic.Y(2 * j + 1, 2 * pair) + pic.Y(2 * j, 2 * pair + 1)
                   + pic.Y(2 * j + 1, 2 * pair + 1)) // 4
            cb, cr = pic.C(j, pair)
            expect(f"half ({j},{row})", out[row * 16 + j], pixel(False, avg, cb, cr))


def check_keys(qstshow):
    # The left half's chroma lies in the block range, the right half's does not.
    w, h = 16, 4
    luma = bytes(range(40, 40 + w * h))
    cb = bytes([50 if x < 4 else 200 for _ in range(h // 2) for x in range(w // 2)])
    cr = bytes([60 if x < 4 else 200 for _ in range(h // 2) for x in range(w // 2)])
    data = luma + cb + cr
    pic = Picture(w, h, data)
    bounds = "40,70,40,60,0,0,0,0,0,0"
    for mode, formatter in ((1, "WideKeyed16"), (2, "WideFilled16")):
        info, (out,) = show(qstshow, data, w, h, 2 * w, h, ["--view", f"0,0,{w},{h}", "--key", f"{mode},{bounds}"])
        expect(f"key {mode} formatter", info.get("formatter"), formatter)
        for y in range(h):
            for x in range(2 * w):
                if x < w:
                    want = 0xF01F if mode == 2 else 0
                else:
                    lum, b, r = widened(pic, 0, x, y)
                    want = pixel(False, lum, b, r)
                expect(f"key {mode} ({x},{y})", out[y * 2 * w + x], want)


def check_spot(qstshow):
    data = synthetic(352, 240, 3)
    pic = Picture(352, 240, data)
    cx, cy, radius = 176, 120, 50
    info, (out,) = show(qstshow, data, 352, 240, 352, 240,
                        ["--view", "88,0,264,240", "--options", "20080", "--spot", f"{cx},{cy},{radius}"])
    expect("spot formatter", info.get("formatter"), "Spot16")
    scale = lambda l, c, r: (l * spot_factor(radius, cx, cy, c, r)) >> 6
    for y in range(0, 240, 3):
        for x in range(0, 352, 3):
            lum, cb, cr = widened(pic, 88, x, y, scale)
            expect(f"spot ({x},{y})", out[y * 352 + x], pixel(False, lum, cb, cr))


def main():
    qstshow, fixture = sys.argv[1], Path(sys.argv[2])
    check_game(qstshow, fixture)
    check_view_clamp(qstshow)
    check_half(qstshow)
    check_keys(qstshow)
    check_spot(qstshow)
    common.report("every pixel and answer as expected")


if __name__ == "__main__":
    main()
