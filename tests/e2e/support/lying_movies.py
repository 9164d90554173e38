"""Writes MPEG-1 movies whose sequence headers lie about the picture size: ffmpeg encodes 352 x 240
pictures (two seconds, a sequence header before every third picture), then the size fields of the
headers are rewritten. Each base stream (system stream with and without sound, bare video stream)
gets every lie of LIES.

    python3 -m support.lying_movies <folder>      (in tests/e2e) writes the movies there and lists them
"""
import os
import subprocess
import sys
from collections import namedtuple

SEQUENCE_HEADER = b"\x00\x00\x01\xb3"

# Encoded size; the library's largest picture.
WIDTH, HEIGHT = 352, 240

# name: ffmpeg arguments after the inputs, and whether the stream has sound.
BASES = {
    "av": (["-c:v", "mpeg1video", "-c:a", "mp2", "-b:a", "128k", "-f", "mpeg"], True),
    "video": (["-c:v", "mpeg1video", "-an", "-f", "mpeg"], False),
    "bare": (["-c:v", "mpeg1video", "-an", "-f", "mpeg1video"], False),
}

# A lie: the sizes written into the sequence headers in turn (None keeps a header as it is), and
# whether the library must play the movie to its end (True) or refuse it at once because a picture
# is larger than it plays (False); None allows either (a too large size that comes in a later
# header, which the first pictures decoded at the opening may already reach).
Lie = namedtuple("Lie", "name sizes plays")
LIES = [
    Lie("1x1", [(1, 1)], True),
    Lie("2x2", [(2, 2)], True),
    Lie("16x16", [(16, 16)], True),
    Lie("32x32", [(32, 32)], True),
    Lie("352x16", [(352, 16)], True),
    Lie("16x240", [(16, 240)], True),
    Lie("353x240", [(353, 240)], False),
    # Only the later headers lie: the first size is in use when they come.
    Lie("later-16x16", [None] + [(16, 16)] * 1000, True),
    Lie("later-353x240", [None] + [(353, 240)] * 1000, None),
    # The size changes at every header, between sizes that split buffers and one that does not.
    Lie("alternating", [(16, 16), (32, 32), (352, 240)], True),
]

Movie = namedtuple("Movie", "name path plays sound")


def encode(path, output_arguments, sound):
    inputs = ["-f", "lavfi", "-i", f"testsrc=size={WIDTH}x{HEIGHT}:rate=25"]
    if sound:
        inputs += ["-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100"]
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", *inputs, "-t", "2", "-g", "3", "-bf", "2",
                    *output_arguments, path], check=True, timeout=120)


def rewrite_sizes(data, sizes):
    """The stream with the size fields of its sequence headers rewritten: the n-th header gets
    sizes[n % len(sizes)]. Answers the stream and the number of headers changed."""
    out = bytearray(data)
    at, count, changed = 0, 0, 0
    while (at := out.find(SEQUENCE_HEADER, at)) >= 0 and at + 7 <= len(out):
        size = sizes[count % len(sizes)]
        if size is not None:
            width, height = size
            out[at + 4] = width >> 4
            out[at + 5] = (width & 0xF) << 4 | height >> 8
            out[at + 6] = height & 0xFF
            changed += 1
        count += 1
        at += len(SEQUENCE_HEADER)
    return bytes(out), changed


def make(folder):
    """Writes every movie into `folder`; answers them as Movie records."""
    movies = []
    for base, (arguments, sound) in BASES.items():
        extension = ".m1v" if arguments[-1] == "mpeg1video" else ".mpg"
        source = os.path.join(folder, f"base-{base}{extension}")
        encode(source, arguments, sound)
        with open(source, "rb") as f:
            data = f.read()
        for lie in LIES:
            rewritten, changed = rewrite_sizes(data, lie.sizes)
            if changed == 0:
                raise RuntimeError(f"{source}: no sequence header to rewrite for {lie.name}")
            name = f"{base}-{lie.name}"
            path = os.path.join(folder, name.upper() + extension.upper())
            with open(path, "wb") as f:
                f.write(rewritten)
            movies.append(Movie(name, path, lie.plays, sound))
    return movies


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for movie in make(sys.argv[1]):
        print(movie.path)
