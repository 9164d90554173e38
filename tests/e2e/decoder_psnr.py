#!/usr/bin/env python3
"""Decodes every video fixture with qstdecode and with ffmpeg, and compares each picture.

Prints the luma and chroma PSNR (minimum and mean over the pictures) of every fixture and fails
when a picture count differs or a minimum falls below the fixture's threshold. A picture larger
than 352 x 240 must be refused. System streams are made here by ffmpeg from bare fixtures, with an
audio track, and must decode as well as the bare streams do.

usage: decoder_psnr.py <qstdecode> <fixture folder>
"""
import os
import sys
import tempfile

import common
from support.movies import psnr

# Fixture, width, height, minimum luma PSNR, minimum chroma PSNR (dB). Intra pictures differ from
# an exact inverse transform only by the 16-bit basis; predicted pictures also drift within their
# group, mostly from the two-sample diagonal half-pixel average.
CASES = [
    ("intra_176x120.m1v", 176, 120, 50.0, 50.0),
    ("ibbp_352x240.m1v", 352, 240, 38.0, 38.0),
    ("skips_160x112.m1v", 160, 112, 38.0, 38.0),
    ("quant_176x120.m1v", 176, 120, 34.0, 31.0),
    ("longgop_96x64.m1v", 96, 64, 26.0, 24.0),
    ("odd_66x50.m1v", 66, 50, 36.0, 36.0),
    ("odd_338x234.m1v", 338, 234, 36.0, 36.0),
]
# System streams: name, bare fixture, packet size (None: ffmpeg's own), and the bare case's limits.
SYSTEM_CASES = [
    ("ibbp_352x240.mpg", "ibbp_352x240.m1v", None),
    ("longgop_96x64_small_packets.mpg", "longgop_96x64.m1v", 256),
]
TOO_LARGE = "too_large_352x288.m1v"
TOO_LARGE_STATUS = "800F010D"


def decode_reference(path, out):
    common.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", path,
                    "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "yuv420p", out], check=True)


def make_system_stream(folder, work, name, bare, packet_size):
    """Multiplexes a bare fixture with a generated MPEG audio track into a system stream."""
    out = os.path.join(work, name)
    command = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", os.path.join(folder, bare),
               "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2",
               "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "mp2", "-b:a", "64k", "-shortest"]
    if packet_size:
        command += ["-packetsize", str(packet_size)]
    common.run(command + ["-f", "mpeg", out], check=True)
    with open(out, "rb") as stream:
        common.require(f"{name} begins with a pack start code", stream.read(4) == b"\x00\x00\x01\xba")
    return out


def compare(qstdecode, source, work, case):
    """Compares qstdecode's pictures of `source` with ffmpeg's, under the limits of `case`."""
    _, width, height, min_luma, min_chroma = case
    name = os.path.basename(source)
    ours, theirs = os.path.join(work, name + ".ours"), os.path.join(work, name + ".ffmpeg")
    common.run([qstdecode, source, ours], check=True)
    decode_reference(source, theirs)
    a, b = open(ours, "rb").read(), open(theirs, "rb").read()
    luma = width * height
    chroma = 2 * ((width + 1) // 2) * ((height + 1) // 2)
    size = luma + chroma
    if not common.expect(f"{name}: as many whole pictures as ffmpeg's", len(a) == len(b) and not len(a) % size and a,
                         f"{len(a) // size} pictures against ffmpeg's {len(b) // size}"):
        return
    lumas, chromas = [], []
    for i in range(len(a) // size):
        x, y = a[i * size:(i + 1) * size], b[i * size:(i + 1) * size]
        lumas.append(psnr(x[:luma], y[:luma]))
        chromas.append(psnr(x[luma:], y[luma:]))
    figures = (f"{len(lumas)} pictures, luma PSNR min {min(lumas):.2f} mean {sum(lumas) / len(lumas):.2f}, "
               f"chroma PSNR min {min(chromas):.2f} mean {sum(chromas) / len(chromas):.2f}")
    print(f"{name}: {figures}")
    common.expect(f"{name}: luma PSNR at least {min_luma}", min(lumas) >= min_luma, figures)
    common.expect(f"{name}: chroma PSNR at least {min_chroma}", min(chromas) >= min_chroma, figures)


def refuses_too_large(qstdecode, folder, work):
    result = common.run([qstdecode, os.path.join(folder, TOO_LARGE), os.path.join(work, "large.yuv")],
                            capture_output=True, text=True)
    common.expect(f"{TOO_LARGE} is refused with {TOO_LARGE_STATUS}",
                  result.returncode != 0 and TOO_LARGE_STATUS in result.stderr, result.stderr.strip())


def compare_system(qstdecode, folder, work, system_case):
    name, bare, packet_size = system_case
    source = make_system_stream(folder, work, name, bare, packet_size)
    case = next(case for case in CASES if case[0] == bare)
    compare(qstdecode, source, work, case)


def main():
    qstdecode, folder = sys.argv[1], sys.argv[2]
    # The decoders' shared tables live in a namespace of this run alone.
    os.environ["PLATFORM_IPC_NAMESPACE"] = f"decoder-psnr-{os.getpid()}"
    with tempfile.TemporaryDirectory() as work:
        for case in CASES:
            compare(qstdecode, os.path.join(folder, case[0]), work, case)
        for case in SYSTEM_CASES:
            compare_system(qstdecode, folder, work, case)
        refuses_too_large(qstdecode, folder, work)
    common.report("decoder: every picture close to ffmpeg's, the oversized stream refused")


if __name__ == "__main__":
    main()
