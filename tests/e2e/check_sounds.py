#!/usr/bin/env python3
"""Checks the generated AUDIO folder of an installation tree: every sound file the game names is
there (matched without regard to case, as the game finds files), each is a canonical 44-byte-header
PCM wave file at 22050 Hz, 16-bit, mono, each is audible and differs from every other, and the music
tracks fit a stream's 1 MB ring and loop without a seam."""
import hashlib
import os
import struct
import sys

import common

# Files the game plays by name or registers under sound keys.
NAMED = """
ps02b020 ps03b020 ps03b010 gos goh backs backh camon camoff ps29b000 ps04b010 ps04b020 arrow arwroll
ps51b001 arrowup arrowdn radiobtn mfont Push ZrbStepL ZrbStepR nkjump nzjump skid click2 CamTogl
pi30b050 pi10b050 pi10b051 K_DirSwi pw10a030 pw10a040 brkwall ZorbBnce KlufBnce FalsWall Port_In
Port_Out OilStepL GluStepL K_Slide Z_Slide Oilpack GluePack TileBomb CrsClrGr CurseCam CrsCamGr
FrzeCurs FrzCrEnd TGH_In TGH_Out TGO_Fly TGO_Hit Zap_In Zap_Out BudH_In BudH_Out Hud_go go2 popup
playrKS playrKH playrZS playrZH ps74b021 ps75b020 ZChe012 KGui013 Kgui034 Kgui035 Kgui036 Zgui006
Zgui008 Zgui010 Zgrb001 Pgui001 Kgui030 Kgui031 Kgui032 Kgui033 Zgui002 Zgui003
Tile Jump StepL StepR Walk Run arrowmv
""".split()
NAMED += ["ps%02db%03d" % (n, k) for n in range(76, 84) for k in (10, 20)]

# Voice lines: category, Zorby's numbers, Kluft's numbers.
VOICES = [
    ("tnt", 1, 31, 1, 21), ("idl", 1, 19, 1, 20), ("psh", 1, 10, 1, 12), ("fal", 1, 2, 2, 4),
    ("ouc", 1, 10, 1, 2), ("che", 1, 34, 1, 21), ("grb", 1, 11, 1, 4), ("pow", 4, 6, 7, 12),
    ("brk", 1, 7, 1, 7), ("bld", 1, 4, 1, 4), ("cca", 1, 6, 1, 4), ("oil", 1, 12, 1, 9),
    ("spe", 1, 7, 1, 6), ("glu", 1, 11, 1, 8), ("str", 1, 6, 1, 8), ("zap", 1, 6, 1, 2),
    ("bom", 1, 5, 1, 4), ("gre", 1, 5, 1, 4), ("por", 1, 9, 1, 4), ("ifw", 1, 5, 1, 3),
    ("ifl", 1, 7, 1, 4), ("tie", 1, 9, 1, 5), ("win", 1, 7, 1, 6), ("los", 1, 4, 1, 6),
]
for category, z0, z1, k0, k1 in VOICES:
    NAMED += ["Z%s%03d" % (category, n) for n in range(z0, z1 + 1)]
    NAMED += ["K%s%03d" % (category, n) for n in range(k0, k1 + 1)]

MUSIC = "IntrfMus mustest1 SpeedPUp MzMus1 MzMus2 MzMus3 MzMus4".split()
RING_BYTES = 1048576


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 44 or data[0:4] != b"RIFF" or data[8:16] != b"WAVEfmt " or data[36:40] != b"data":
        return None, "not a canonical 44-byte header"
    riff, fmt_size, tag, channels, rate, avg, block, bits = struct.unpack("<I4x4xIHHIIHH", data[4:36])
    size = struct.unpack("<I", data[40:44])[0]
    if (fmt_size, tag, channels, rate, avg, block, bits) != (16, 1, 1, 22050, 44100, 2, 16):
        return None, "format %r" % ((fmt_size, tag, channels, rate, avg, block, bits),)
    if size != len(data) - 44 or riff != len(data) - 8 or size == 0:
        return None, "sizes do not match the file"
    return struct.unpack("<%dh" % (size // 2), data[44:44 + size]), None


def main(folder):
    files = {name.lower(): name for name in os.listdir(folder)}
    fingerprints = {}
    checked = 0
    stems = {stem.lower(): stem for stem in NAMED + MUSIC}
    for stem in sorted(stems.values(), key=str.lower):
        name = files.get((stem + ".wav").lower())
        if name is None:
            common.fail("%s.wav: missing" % stem)
            continue
        samples, problem = read(os.path.join(folder, name))
        checked += 1
        if problem:
            common.fail("%s: %s" % (name, problem))
            continue
        peak = max(abs(s) for s in samples)
        if peak < 8000:
            common.fail("%s: too quiet (peak %d)" % (name, peak))
        digest = hashlib.sha1(struct.pack("<%dh" % len(samples), *samples)).hexdigest()
        if digest in fingerprints:
            common.fail("%s: the same as %s" % (name, fingerprints[digest]))
        fingerprints[digest] = name
        if stem in MUSIC:
            if len(samples) * 2 > RING_BYTES:
                common.fail("%s: longer than a stream ring" % name)
            if abs(samples[-1] - samples[0]) > peak // 20:
                common.fail("%s: a seam at the loop point (%d to %d)" % (name, samples[-1], samples[0]))
    common.report("sounds: %d files checked" % checked)


if __name__ == "__main__":
    main(sys.argv[1])
