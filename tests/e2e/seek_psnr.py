#!/usr/bin/env python3
"""Seeks to single pictures with qstdecode --seek and compares each with ffmpeg's picture of the
same number, and with the picture at that place of our own decoding of the whole stream.

The movie is copied to a temporary folder first: the first seek builds the frame index there and
writes it beside the movie, and the later seeks read it back. Pictures at group starts, B and P
pictures, the first and the last are sought; a picture beyond the last must fail with status
000F010F and leave no output file.

usage: seek_psnr.py <qstdecode> <video fixture folder>
"""
import os
import shutil
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.movies import psnr  # noqa: E402

PAST_END_STATUS = "000F010F"
# Fixture, width, height, minimum luma and chroma PSNR (dB; the decoder test's thresholds where it
# has the fixture) and the pictures to seek, in the order sought (the first builds the index).
SEEKS = [
    # I B B P B B P ... P: 13 pictures in one group
    ("decoder/ibbp_352x240.m1v", 352, 240, 38.0, 38.0, [5, 0, 1, 3, 6, 12, 9, 4]),
    # I then 35 P pictures: every seek decodes the P pictures before it
    ("decoder/longgop_96x64.m1v", 96, 64, 26.0, 24.0, [20, 35, 0, 17, 18, 2]),
    # four open groups of 12: group starts (12, 24, 36), B pictures before them (10, 11, 34), the last (47)
    ("seek/gops_96x64.m1v", 96, 64, 30.0, 30.0, [30, 12, 0, 11, 10, 24, 34, 36, 47, 46, 25]),
    # groups of I P P P P P without B pictures
    ("seek/anchors_64x48.m1v", 64, 48, 30.0, 30.0, [17, 6, 23, 12, 0, 5]),
]


def picture_size(width, height):
    return width * height + 2 * ((width + 1) // 2) * ((height + 1) // 2)


def ffmpeg_picture(movie, n, out):
    common.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", movie, "-vf", f"select=eq(n\\,{n})",
                    "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "yuv420p", out], check=True)
    return open(out, "rb").read()


def check_fixture(qstdecode, folder, work, case):
    path, width, height, min_luma, min_chroma, seeks = case
    name = os.path.basename(path)
    size = picture_size(width, height)
    luma = width * height
    movie = os.path.join(work, name)
    shutil.copy(os.path.join(folder, path), movie)
    whole = os.path.join(work, name + ".all")
    common.run([qstdecode, movie, whole], check=True, capture_output=True)
    ours_all = open(whole, "rb").read()
    count = len(ours_all) // size
    index = os.path.splitext(movie)[0] + ".mpj"
    for position, n in enumerate(seeks):
        out = os.path.join(work, f"{name}.{n}")
        result = common.run([qstdecode, "--seek", str(n), movie, out], capture_output=True, text=True)
        if not common.expect(f"{name} picture {n}: the seek succeeds", result.returncode == 0, result.stderr.strip()):
            continue
        if position == 0:
            common.expect(f"{name}: the frame index is written beside the movie", os.path.exists(index))
        ours = open(out, "rb").read()
        theirs = ffmpeg_picture(movie, n, out + ".ffmpeg")
        same_as_whole = ours == ours_all[n * size:(n + 1) * size]
        y, c = psnr(ours[:luma], theirs[:luma]), psnr(ours[luma:], theirs[luma:])
        figures = f"luma PSNR {y:.2f}, chroma PSNR {c:.2f}"
        print(f"{name} picture {n}: {figures}")
        common.expect(f"{name} picture {n}: one whole picture from each decoder", len(ours) == size == len(theirs),
                      f"{len(ours)} and {len(theirs)} bytes")
        common.expect(f"{name} picture {n}: equal to the whole decoding's", same_as_whole)
        common.expect(f"{name} picture {n}: PSNR at least {min_luma}/{min_chroma}", y >= min_luma and c >= min_chroma,
                      figures)
    for beyond in (count, count + 50):
        out = os.path.join(work, f"{name}.beyond")
        result = common.run([qstdecode, "--seek", str(beyond), movie, out], capture_output=True, text=True)
        common.expect(f"{name} picture {beyond} (beyond {count - 1}) is refused with {PAST_END_STATUS}, no output",
                      result.returncode != 0 and PAST_END_STATUS in result.stderr and not os.path.exists(out),
                      result.stderr.strip())


def main():
    qstdecode, folder = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        for case in SEEKS:
            check_fixture(qstdecode, folder, work, case)
    common.report("seeks: every picture sought equals ffmpeg's and our whole decoding's")


if __name__ == "__main__":
    main()
