#!/usr/bin/env python3
"""Checks that two qstdecode programs (e.g. one built before a change to the decoder and one
after) write the same pictures, byte for byte, in both arithmetic forms: for every decoder fixture
movie, the fuzz seeds of the video decoders (their first byte, which picks the fuzzer's chunk size
and form, left off), damaged copies of each fixture (bytes overwritten at fixed pseudo-random
places, so that the error paths run too) and any further movies named. Prints one line per
difference and a summary; exits 1 when anything differs.

  compare_decoder_output.py <old qstdecode> <new qstdecode> [movie...]
"""

import hashlib
import os
import random
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXTURES = os.path.join(ROOT, "video", "tests", "fixtures")
SEEDS = [os.path.join(ROOT, "video", "fuzz", "seeds", name) for name in ("video_decoder_fuzz", "system_decoder_fuzz")]
DAMAGED_COPIES = 4


def fixture_movies():
    found = []
    for folder, _, names in os.walk(FIXTURES):
        found += [os.path.join(folder, n) for n in names if n.lower().endswith((".m1v", ".mpg"))]
    return sorted(found)


def outcome(tool, movie, plain):
    """The exit status and the hash of everything a decode writes to standard output."""
    command = [tool] + (["--plain"] if plain else []) + [movie, "-"]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=300)
    return result.returncode, hashlib.sha256(result.stdout).hexdigest(), len(result.stdout)


def damaged(movie, copy, folder):
    data = bytearray(open(movie, "rb").read())
    rng = random.Random(f"{os.path.basename(movie)}-{copy}")
    for _ in range(1 + len(data) // 2000):
        data[rng.randrange(len(data))] = rng.randrange(256)
    path = os.path.join(folder, f"damaged{copy}_{os.path.basename(movie)}")
    open(path, "wb").write(data)
    return path


def seed_movie(seed, folder):
    data = open(seed, "rb").read()[1:]
    kind = ".mpg" if "system" in seed else ".m1v"
    path = os.path.join(folder, f"seed_{os.path.basename(os.path.dirname(seed))}_{os.path.basename(seed)}{kind}")
    open(path, "wb").write(data)
    return path


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    old, new = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        movies = fixture_movies() + sys.argv[3:]
        movies += [seed_movie(os.path.join(d, n), folder) for d in SEEDS for n in sorted(os.listdir(d))]
        movies += [damaged(m, c, folder) for m in fixture_movies() for c in range(DAMAGED_COPIES)]
        differences = 0
        pictures_bytes = 0
        for movie in movies:
            for plain in (False, True):
                before, after = outcome(old, movie, plain), outcome(new, movie, plain)
                pictures_bytes += after[2]
                if before != after:
                    differences += 1
                    print(f"DIFFERS {'plain' if plain else 'mmx'} {movie}: {before} -> {after}")
        print(f"{len(movies)} movies in both forms, {pictures_bytes} bytes of pictures compared: "
              f"{differences} differences")
        sys.exit(1 if differences else 0)


if __name__ == "__main__":
    main()
