#!/usr/bin/env python3
"""Plays a small synthetic movie through the movie library's exports (qstplay, headless) onto
surfaces of several sizes and formats, and checks every pixel of the surface after the last
picture against an independent computation: ffmpeg decodes the movie, and this script applies
the colour formula, the view, half size, widening, the chroma key and the spot light itself.

The movie is made at test time: flat colour areas on the 16 x 16 grid, coded at the finest
quantiser, so both decoders give the same samples (checked) and every expected pixel is exact.
The areas differ in every component, so a pixel taken from the wrong column, row or area is
caught.

  view       the picture is placed and clipped where the view says: the game's double size, a
             view that slides back inside the picture, the same-size formatter (which ignores the
             view's origin), half size centred in the view's height, the quarter turns, and a
             size ratio that only stretching fits; the columns and rows that the formatters
             leave over keep the colour the surface was filled with
  widening   a view half as wide as the surface: each sample gives an interpolated and a plain
             pixel, the first interpolated from the sample left of the view
  keys       chroma-key modes 1 (keyed pixels untouched) and 2 (fixed colours), by block range
             and by pixel range with a luma range
  spot       the spot light on a half-width view; the option alone and a refused radius dim it all
  rectangle  a rectangle outline drawn by the library on the game's surface, clipped; one wholly
             below the surface draws nothing
  bitmap     the current bitmap in 24-bit and RGB555 pixels, scaled

usage: view_exports.py <qstplay>
"""
import os
import struct
import sys
import tempfile
from pathlib import Path

import common

sys.path.insert(0, str(Path(__file__).resolve().parent))
from common import expect, report, require  # noqa: E402
from support.movies import Picture, colour_entry, pixel, spot_factor, widened  # noqa: E402

WIDTH, HEIGHT, FRAMES = 352, 240, 4
FILL = 0x0821
BAD_RADIUS = 0x800F0018
BAD_REQUEST = 0x800F0010
# Flat areas (Y, Cb, Cr) of 16 x 16 samples, the order shifting every 16 rows. Multiples of 8,
# so the intra DC coding keeps them exactly.
COLOURS = [
    (64, 96, 160),   # A: inside the key's block range
    (160, 160, 80),  # B: inside the key's pixel range, luma inside its luma range
    (112, 200, 120),
    (208, 128, 128),
    (40, 48, 48),
    (96, 160, 80),   # G: inside the key's pixel range, luma outside its luma range
    (184, 80, 200),
]
# Block Cr 150..170, Cb 90..100; Y 150..170; pixel Cr 75..85, Cb 155..165.
KEY_BOUNDS = (150, 170, 90, 100, 150, 170, 75, 85, 155, 165)

def area_colour(x, y):
    return COLOURS[(x // 16 + 3 * (y // 16)) % len(COLOURS)]


def make_movie(folder):
    luma = bytes(area_colour(x, y)[0] for y in range(HEIGHT) for x in range(WIDTH))
    cb = bytes(area_colour(2 * x, 2 * y)[1] for y in range(HEIGHT // 2) for x in range(WIDTH // 2))
    cr = bytes(area_colour(2 * x, 2 * y)[2] for y in range(HEIGHT // 2) for x in range(WIDTH // 2))
    raw = folder / "areas.yuv"
    raw.write_bytes((luma + cb + cr) * FRAMES)
    movie = folder / "areas.mpg"
    common.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p",
                    "-s", f"{WIDTH}x{HEIGHT}", "-r", "25", "-i", str(raw), "-c:v", "mpeg1video", "-q:v", "1",
                    "-g", "1", "-f", "mpeg", str(movie)], check=True)
    decoded = common.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-i", str(movie), "-f", "rawvideo",
                              "-pix_fmt", "yuv420p", "-frames:v", "1", "-"], capture_output=True, check=True).stdout
    return movie, Picture(WIDTH, HEIGHT, decoded)


class Run:
    """One playback: the statuses qstplay printed and the surface's pixels after the last picture."""

    def __init__(self, qstplay, movie, folder, name, surface, args):
        self.name = name
        self.width, self.height = surface
        run_dir = folder / name
        run_dir.mkdir()
        env = dict(os.environ, PLATFORM_BACKEND="headless", PLATFORM_FIXED_STEP_MS="1",
                   PLATFORM_REGISTRY=str(run_dir / "registry"), PLATFORM_IPC_NAMESPACE=f"view_exports_{os.getpid()}")
        self.bitmap_path = run_dir / "bitmap.raw"
        command = [qstplay, str(movie), "--surface", f"{self.width}x{self.height}", "--fill", hex(FILL),
                   "--raw", str(run_dir / "surface.raw")]
        command += [a.replace("{bitmap}", str(self.bitmap_path)) for a in args]
        result = common.run(command, env=env, capture_output=True, text=True, timeout=60)
        require(f"qstplay ({name}) ran", result.returncode == 0, result.stderr)
        self.report = dict(line.split(" ", 1) for line in result.stdout.strip().splitlines())
        expect(f"{name}: pictures shown", int(self.report.get("shown", 0)) >= 1, str(self.report))
        expect(f"{name}: ends at the end of the stream", self.report.get("end") == "400F0012", str(self.report))
        raw = (run_dir / "surface.raw").read_bytes()
        self.pixels = struct.unpack(f"<{self.width * self.height}H", raw)

    def status(self, name):
        return int(self.report.get(name, "-1"), 16)

    def at(self, x, y):
        return self.pixels[y * self.width + x]


def compare(run, expected):
    """expected(x, y): the pixel wanted there."""
    bad = []
    for y in range(run.height):
        for x in range(run.width):
            want, got = expected(x, y), run.at(x, y)
            if got != want:
                bad.append(f"({x},{y}) got {got:04X} want {want:04X}")
    expect(f"{run.name}: every pixel", not bad, f"{len(bad)} wrong, first {bad[:4]}")


def shown(rgb555, lum, cb, cr):
    return pixel(rgb555, lum, cb, cr)


def untouched():
    return FILL


def check_view(qstplay, movie, pic, folder):
    # The game's calls on its 640 x 480 surface: the middle 320 columns doubled both ways, the
    # first column interpolated from the sample left of the view.
    for rgb555 in (False, True):
        fmt = "555" if rgb555 else "565"
        run = Run(qstplay, movie, folder, f"game{fmt}", (640, 480), ["--format", fmt])
        compare(run, lambda x, y: shown(rgb555, *widened(pic, 16, x, y // 2)))

    # 300..400 is 100 wide and reaches beyond the picture: it slides back to 252. Twelve groups of
    # 8 samples are widened, so the last 8 columns are left alone.
    run = Run(qstplay, movie, folder, "slide", (200, 240), ["--view", "300,0,400,240"])
    compare(run, lambda x, y: untouched() if x >= 192 else shown(False, *widened(pic, 252, x, y)))

    # Same size: the picture's own top-left corner, whatever the view's origin; 96 of 100 columns.
    run = Run(qstplay, movie, folder, "same", (100, 60), ["--view", "40,20,140,80"])
    compare(run, lambda x, y: untouched() if x >= 96 else shown(False, pic.Y(x, y), *pic.C(x // 2, y // 2)))

    # Double size from a view that does not start at the top: columns from the view's x, rows
    # from the picture's top.
    run = Run(qstplay, movie, folder, "double", (320, 240), ["--view", "64,40,224,160"])
    compare(run, lambda x, y: shown(False, *widened(pic, 64, x, y // 2)))

    # Half size: 2 x 2 averages, the 100 rows taken from the middle of the view's 240.
    def half(x, y):
        pair = (HEIGHT // 2 - 100) // 2 + y
        avg = (pic.Y(2 * x, 2 * pair) + pic.Y(2 * x + 1, 2 * pair) + pic.Y(2 * x, 2 * pair + 1)
               + pic.Y(2 * x + 1, 2 * pair + 1)) // 4
        return shown(False, avg, *pic.C(x, pair))

    run = Run(qstplay, movie, folder, "half", (176, 100), ["--view", "0,0,352,240"])
    compare(run, half)

    # A quarter turn counter-clockwise: source column x becomes row 351 - x, source row y column y.
    run = Run(qstplay, movie, folder, "rotate", (240, 352), ["--view", "0,0,352,240"])
    compare(run, lambda x, y: shown(False, pic.Y(351 - y, x), *pic.C((351 - y) // 2, x // 2)))

    # The quarter turn at half size: each pixel the average of a 2 x 2 block.
    def rotate_half(x, y):
        bx, by = 175 - y, x
        avg = (pic.Y(2 * bx, 2 * by) + pic.Y(2 * bx + 1, 2 * by) + pic.Y(2 * bx, 2 * by + 1)
               + pic.Y(2 * bx + 1, 2 * by + 1)) // 4
        return shown(False, avg, *pic.C(bx, by))

    run = Run(qstplay, movie, folder, "rotate_half", (120, 176), ["--view", "0,0,352,240"])
    compare(run, rotate_half)

    # No formatter fits 300 x 200 onto 500 x 300: the view is converted and stretched through
    # the surface, nearest sample, origin and all.
    def sized(x, y):
        sx, sy = 40 + x * 300 // 500, 20 + y * 200 // 300
        return shown(False, pic.Y(sx, sy), *pic.C(sx // 2, sy // 2))

    run = Run(qstplay, movie, folder, "sized", (500, 300), ["--view", "40,20,340,220"])
    compare(run, sized)


def check_widening(qstplay, movie, pic, folder):
    # The view starts at column 0: the sample before the first is the first itself.
    run = Run(qstplay, movie, folder, "wide", (704, 240), ["--view", "0,0,352,240"])
    compare(run, lambda x, y: shown(False, *widened(pic, 0, x, y)))
    expect("wide: first pixel of a row is the first sample twice", run.at(0, 0) == run.at(1, 0))


def in_range(value, low, high):
    return low <= value <= high


def check_keys(qstplay, movie, pic, folder):
    bcr_lo, bcr_hi, bcb_lo, bcb_hi, y_lo, y_hi, pcr_lo, pcr_hi, pcb_lo, pcb_hi = KEY_BOUNDS
    for mode, block_value, pixel_value in ((1, None, None), (2, 0xF01F, 0xF000)):
        def keyed(x, y):
            lum, cb, cr = widened(pic, 88, x, y)
            if in_range(cr, bcr_lo, bcr_hi) and in_range(cb, bcb_lo, bcb_hi):
                return untouched() if block_value is None else block_value
            if in_range(cr, pcr_lo, pcr_hi) and in_range(cb, pcb_lo, pcb_hi) and in_range(lum, y_lo, y_hi):
                return untouched() if pixel_value is None else pixel_value
            return shown(False, lum, cb, cr)

        key = ",".join(str(v) for v in (mode,) + KEY_BOUNDS)
        run = Run(qstplay, movie, folder, f"key{mode}", (352, 240), ["--view", "88,0,264,240", "--key", key])
        expect(f"key{mode}: accepted", run.status("chroma-key") == 0)
        compare(run, keyed)
        # The fixture must reach every branch of the key, or the comparison proves little.
        plain = [keyed(x, y) == shown(False, *widened(pic, 88, x, y)) for x in range(352) for y in range(0, 240, 16)]
        expect(f"key{mode}: keyed and plain pixels both present", any(plain) and not all(plain))


def check_spot(qstplay, movie, pic, folder):
    spot_mode = ["--options", "20490:20480", "--view", "88,0,264,240"]
    cx, cy, radius = 200, 100, 60
    run = Run(qstplay, movie, folder, "spot", (352, 240), spot_mode + ["--spot", f"{cx},{cy},{radius}"])
    expect("spot: accepted", run.status("spot-light") == 0)
    compare(run, lambda x, y: shown(False, *widened(pic, 88, x, y,
                                                      lambda l, c, r: (l * spot_factor(radius, cx, cy, c, r)) >> 6)))

    # The option alone gives a spot of radius 0, and a radius above 100 is refused: both leave the
    # whole picture dimmed.
    dimmed = lambda x, y: shown(False, *widened(pic, 88, x, y, lambda l, c, r: (l * 5) >> 6))  # noqa: E731
    run = Run(qstplay, movie, folder, "spot_option", (352, 240), spot_mode)
    compare(run, dimmed)
    run = Run(qstplay, movie, folder, "spot_refused", (352, 240), spot_mode + ["--spot", f"{cx},{cy},101"])
    expect("spot refused: status", run.status("spot-light") == BAD_RADIUS, f"{run.status('spot-light'):08X}")
    compare(run, dimmed)


def check_rectangle(qstplay, movie, pic, folder):
    # Centred 10 right of the view's left edge: doubled to column 20 with half width 40, so the
    # outline spans columns -20..60 and rows -10..30, clipped to 0..60 and 0..30.
    colour = 0xF81F
    run = Run(qstplay, movie, folder, "rectangle", (640, 480), ["--rectangle", f"{colour},26,10,20,20"])
    expect("rectangle: status", run.status("rectangle") == 0)

    def outlined(x, y):
        on_side = x in (0, 60) and y <= 30
        on_edge = y in (0, 30) and x <= 60
        if on_side or on_edge:
            return colour
        return shown(False, *widened(pic, 16, x, y // 2))

    compare(run, outlined)

    # Wholly below the surface: nothing is drawn, and the call still succeeds.
    run = Run(qstplay, movie, folder, "rectangle_below", (640, 480), ["--rectangle", f"{colour},100,600,20,20"])
    expect("rectangle below: status", run.status("rectangle") == 0)
    compare(run, lambda x, y: shown(False, *widened(pic, 16, x, y // 2)))


def clamp(v):
    return max(0, min(255, v))


def check_bitmap(qstplay, movie, pic, folder):
    def source(i, j, w, h):
        y = pic.Y(j * WIDTH // w, i * HEIGHT // h)
        cb, cr = pic.C(WIDTH * (j // 2) // w, HEIGHT * (i // 2) // h)
        return y, cb, cr

    # RGB555 from the RGB565 table of the game's surface, chroma truncated to its table step.
    w, h = 176, 120
    run = Run(qstplay, movie, folder, "bitmap555", (640, 480), ["--bitmap", f"2,{w},{h},{{bitmap}}"])
    expect("bitmap555: status", run.status("bitmap") == 0)
    got = struct.unpack(f"<{w * h}H", run.bitmap_path.read_bytes())
    bad = 0
    for i in range(h):
        for j in range(w):
            y, cb, cr = source(i, j, w, h)
            p = colour_entry(False, 4 * (cr >> 2), 4 * (cb >> 2), y)
            want = (p & 0x1F) | ((p >> 1) & 0x7FE0)
            bad += got[(h - 1 - i) * w + j] != want
    expect("bitmap555: pixels, bottom row first", bad == 0, f"{bad} wrong")

    w, h = 100, 80
    run = Run(qstplay, movie, folder, "bitmap24", (640, 480), ["--bitmap", f"1,{w},{h},{{bitmap}}"])
    expect("bitmap24: status", run.status("bitmap") == 0)
    data = run.bitmap_path.read_bytes()
    bad = 0
    for i in range(h):
        for j in range(w):
            y, cb, cr = source(i, j, w, h)
            luma = 74 * (y - 16)
            want = (clamp((luma + 129 * (cb - 128)) >> 6), clamp((luma - 25 * (cb - 128) - 52 * (cr - 128)) >> 6),
                    clamp((luma + 102 * (cr - 128)) >> 6))
            at = 3 * ((h - 1 - i) * w + j)
            bad += tuple(data[at:at + 3]) != want
    expect("bitmap24: pixels, bottom row first", bad == 0, f"{bad} wrong")

    run = Run(qstplay, movie, folder, "bitmap_bad_type", (640, 480), ["--bitmap", f"4,{w},{h},{{bitmap}}"])
    expect("bitmap of an unknown type: refused", run.status("bitmap") == BAD_REQUEST, f"{run.status('bitmap'):08X}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    qstplay = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        folder = Path(tmp)
        movie, pic = make_movie(folder)
        # The fixture itself: flat areas survive ffmpeg's coder and decoder unchanged.
        expect("fixture decodes to its areas",
               all(pic.Y(x, y) == area_colour(x, y)[0] and pic.C(x // 2, y // 2) == area_colour(x, y)[1:]
                   for y in range(0, HEIGHT, 2) for x in range(0, WIDTH, 2)))
        check_view(qstplay, movie, pic, folder)
        check_widening(qstplay, movie, pic, folder)
        check_keys(qstplay, movie, pic, folder)
        check_spot(qstplay, movie, pic, folder)
        check_rectangle(qstplay, movie, pic, folder)
        check_bitmap(qstplay, movie, pic, folder)
    report("view through the exports: all checks passed")


if __name__ == "__main__":
    main()
