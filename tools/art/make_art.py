#!/usr/bin/env python3
"""Writes the art folder: every picture in its four display variants, the fonts and the map
texture.

  ART\\          640 x 480 at 16 bits
  ART\\8bitHi\\   640 x 480 at 8 bits
  ART\\lowres\\   320 x 200 at 16 bits
  ART\\8bit\\     320 x 200 at 8 bits

The 3D textures are written at one size in ART\\ and ART\\8bit\\.
8-bit pictures use the palette of MOONBG02.bmp; black is transparent in every picture. At
320 x 200 full-screen pictures become 320 x 200 and the others half their size; fonts keep their
size, since their cell size is fixed in the game file.

usage: make_art.py <ART folder> [<stamp file>]
"""

import math
import os
import sys
from multiprocessing import Pool

import bmpfile
import fonts
import rasters
import textures
from canvas import Canvas

FULL = (640, 480)
LOW_FULL = (320, 200)
VARIANTS = ("", "8bitHi", "lowres", "8bit")


def low_size(width, height):
    if (width, height) == FULL:
        return LOW_FULL
    return max(1, math.ceil(width / 2)), max(1, math.ceil(height / 2))


def write_variants(art, name, high, low):
    bmpfile.write_bmp16(os.path.join(art, name), high)
    bmpfile.write_bmp8(os.path.join(art, "8bitHi", name), high)
    bmpfile.write_bmp16(os.path.join(art, "lowres", name), low)
    bmpfile.write_bmp8(os.path.join(art, "8bit", name), low)


def make_raster(job):
    art, index = job
    raster = rasters.all_rasters()[index]
    high = Canvas(raster.width, raster.height)
    raster.paint(high)
    small = high
    if raster.paint_small:
        small = Canvas(raster.width, raster.height)
        raster.paint_small(small)
    write_variants(art, raster.name, high, small.resized(*low_size(raster.width, raster.height)))


def make_font(job):
    art, index = job
    font = fonts.FONTS[index]
    picture = font.paint()
    write_variants(art, font.file_name, picture, picture)


def make_map_texture(art):
    size = 128
    c = Canvas(size, size, (16, 20, 40))
    for i in range(0, size, 8):
        c.rect(i, 0, i + 1, size, (30, 36, 70))
        c.rect(0, i, size, i + 1, (30, 36, 70))
    for folder in ("", "8bit"):
        bmpfile.write_ppm(os.path.join(art, folder, "HudMap.ppm"), c)


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    art = sys.argv[1]
    for folder in VARIANTS:
        os.makedirs(os.path.join(art, folder), exist_ok=True)
    jobs = os.cpu_count() or 1
    with Pool(min(3, jobs)) as pool:
        pool.map(make_raster, [(art, i) for i in range(len(rasters.all_rasters()))], chunksize=4)
        pool.map(make_font, [(art, i) for i in range(len(fonts.FONTS))])
    make_map_texture(art)
    textures.write_textures(art)
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w") as f:
            f.write("art written\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
