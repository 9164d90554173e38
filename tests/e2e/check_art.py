#!/usr/bin/env python3
"""Checks the generated art folder from the bitmap headers alone: every picture exists in the four
display variants with the variant's depth and a fitting size, every 8-bit picture carries the
palette of MOONBG02.bmp, and the named pictures, fonts and digit fonts have their expected sizes;
the 3D textures exist at one size in ART and ART\8bit only.

usage: check_art.py <ART folder>
"""

import os
import struct
import sys

import common

VARIANTS = {"": 16, "8bitHi": 8, "lowres": 16, "8bit": 8}

# Pictures whose size the screens depend on: name -> (width, height) at 640 x 480.
EXPECTED = {
    "MOONBG02.bmp": (640, 480),
    "PS01B000.BMP": (640, 480),
    "pq20b000.BMP": (640, 480),
    "exit.BMP": (400, 240),
    "cursor01.bmp": (32, 32),
    "cursor07.bmp": (32, 32),
    "PS11B010.bmp": (84, 40),
    "pq30b015.bmp": (64, 64),
    "game020.bmp": (400, 100),
    "pq01b035.bmp": (640, 480),
    "WINLOSE1.BMP": (640, 480),
    "score.BMP": (640, 480),
}
# Fonts: 32 columns and 4 rows of cells, at the same size in every variant.
FONTS = {
    "BWFONT.BMP": (8, 10),
    "LISTFONT.BMP": (7, 9),
    "HUDFONT.BMP": (12, 16),
    "FONTWHIT.BMP": (5, 7),
    "FONTCHAT.BMP": (5, 7),
}
# 3D textures: in ART at 16 bits and in ART\8bit at 8 bits, both of this size.
TEXTURES = {
    "TILE01.BMP": (64, 64),
    "TILE02.BMP": (64, 64),
    "WALL01.BMP": (64, 64),
    "WALL02.BMP": (64, 64),
    "WALL03.BMP": (64, 64),
}
# Digit fonts: one row of 16 cells, at the same size in every variant.
DIGIT_FONTS = {
    "DIGITS.BMP": (14, 20),
}


def header(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM" or len(data) < 54:
        raise ValueError("%s: not a bitmap" % path)
    size, _, offset, info, width, height, planes, bits, compression, image = struct.unpack_from(
        "<IIIIiiHHII", data, 2)
    if size != len(data) or info != 40 or planes != 1 or compression != 0:
        raise ValueError("%s: bad header fields" % path)
    stride = (width * bits + 31) // 32 * 4
    if offset + stride * abs(height) > len(data):
        raise ValueError("%s: pixels past the end" % path)
    table = data[54:54 + 1024] if bits == 8 else None
    return width, abs(height), bits, table


def low_size(width, height):
    if (width, height) == (640, 480):
        return 320, 200
    return (width + 1) // 2, (height + 1) // 2


def model_textures():
    """The textures of the model set, which tests/e2e/check_models.py checks."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "models"))
    import catalogue
    return {name.lower() for name in catalogue.TEXTURES}


def main():
    art = sys.argv[1]
    # The 3D textures and the model textures are checked on their own, not as display variants.
    skipped = model_textures() | {name.lower() for name in TEXTURES}
    names = {v: {n.lower(): n for n in os.listdir(os.path.join(art, v))
                 if n.lower().endswith(".bmp") and n.lower() not in skipped}
             for v in VARIANTS}
    base = names[""]
    for v in VARIANTS:
        if set(names[v]) != set(base):
            common.fail("%s: pictures differ from ART: %s" % (v or "ART", sorted(set(names[v]) ^ set(base))[:10]))
    palette = header(os.path.join(art, "8bit", base["moonbg02.bmp"]))[3]
    if palette[:4] != b"\0\0\0\0":
        common.fail("palette entry 0 is not black")
    checked = 0
    for key, name in sorted(base.items()):
        width, height, bits, _ = header(os.path.join(art, name))
        is_font = name.upper() in FONTS or name.upper() in DIGIT_FONTS
        for v, depth in VARIANTS.items():
            if key not in names[v]:
                continue
            w, h, b, table = header(os.path.join(art, v, names[v][key]))
            want = (width, height) if v in ("", "8bitHi") or is_font else low_size(width, height)
            if b != depth:
                common.fail("%s/%s: %d bits, expected %d" % (v, name, b, depth))
            if (w, h) != want:
                common.fail("%s/%s: %dx%d, expected %dx%d" % (v, name, w, h, *want))
            if table is not None and table != palette:
                common.fail("%s/%s: not on the MOONBG02 palette" % (v, name))
            checked += 1
    for name, size in EXPECTED.items():
        found = base.get(name.lower())
        if not found:
            common.fail("missing %s" % name)
        elif header(os.path.join(art, found))[:2] != size:
            common.fail("%s: expected %dx%d" % (name, *size))
    for name, (cw, ch) in FONTS.items():
        found = base.get(name.lower())
        if not found:
            common.fail("missing font %s" % name)
        elif header(os.path.join(art, found))[:2] != (32 * cw, 4 * ch):
            common.fail("font %s: not a 32 x 4 grid of %dx%d cells" % (name, cw, ch))
    for name, (cw, ch) in DIGIT_FONTS.items():
        found = base.get(name.lower())
        if not found:
            common.fail("missing digit font %s" % name)
        elif header(os.path.join(art, found))[:2] != (16 * cw, ch):
            common.fail("digit font %s: not a row of 16 cells of %dx%d" % (name, cw, ch))
    for name, size in TEXTURES.items():
        for folder, depth in (("", 16), ("8bit", 8)):
            found = [n for n in os.listdir(os.path.join(art, folder)) if n.upper() == name]
            if not found:
                common.fail("missing texture %s/%s" % (folder, name))
                continue
            w, h, b, table = header(os.path.join(art, folder, found[0]))
            if (w, h, b) != (*size, depth):
                common.fail("texture %s/%s: %dx%dx%d, expected %dx%dx%d" % (folder, name, w, h, b, *size, depth))
            if table is not None and table != palette:
                common.fail("texture 8bit/%s: not on the MOONBG02 palette" % name)
            checked += 1
        for folder in ("8bitHi", "lowres"):
            if any(n.upper() == name for n in os.listdir(os.path.join(art, folder))):
                common.fail("texture %s/%s: textures have no variant there" % (folder, name))
    for folder in ("", "8bit"):
        if not os.path.exists(os.path.join(art, folder, "HudMap.ppm")):
            common.fail("missing %s/HudMap.ppm" % folder)
    common.expect("pictures found", checked > 0, art)
    common.report("art: %d pictures checked" % checked)


if __name__ == "__main__":
    main()
