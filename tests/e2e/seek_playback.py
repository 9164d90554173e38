#!/usr/bin/env python3
"""Plays from a seek through the movie library's exports (qstplay --seek, headless, fixed clock
step) and checks the work log:

  movie     a movie of several groups played from frame 30: the first frame reported is 30, the
            frames then rise one by one (each shown or reported dropped) to the last, 47, and the
            frame index was written beside the movie.
  cliplist  three movies as one clip list (MPSOpenVirtual), played from virtual frame 25 in the
            third clip, which starts at its own picture 3 at virtual frame 21: the frames reported
            run from 25 to the clip's last, 32, in virtual numbers; the index of the clip entered
            was written beside it, and no other.

usage: seek_playback.py <qstplay> <video fixture folder>
"""
import os
import shutil
import subprocess
import sys
import tempfile

SHOWN, DROPPED = 0x000F0103, 0x000F010B


def play(qstplay, work, arguments):
    log = os.path.join(work, "work.log")
    env = dict(os.environ, PLATFORM_BACKEND="headless", PLATFORM_FIXED_STEP_MS="5",
               PLATFORM_REGISTRY=os.path.join(work, "registry.txt"))
    result = subprocess.run([qstplay, *arguments, "--work-log", log], cwd=work, env=env, capture_output=True,
                            text=True, timeout=120)
    if result.returncode != 0:
        print(f"qstplay {' '.join(arguments)} failed: {result.stderr.strip()}")
        return None
    frames = []
    for line in open(log):
        status, frame = line.split("\t")[:2]
        if int(status, 16) in (SHOWN, DROPPED):
            frames.append(int(frame))
    return frames


def check(name, frames, first, last):
    ok = frames is not None and frames == list(range(first, last + 1))
    print(f"{name}: frames {frames[:3] if frames else frames}...{frames[-1:] if frames else ''} "
          f"(expected {first} to {last}) {'ok' if ok else 'FAIL'}")
    return ok


def main():
    qstplay, fixtures = sys.argv[1], sys.argv[2]
    results = []
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(os.path.join(fixtures, "seek", "gops_96x64.m1v"), os.path.join(work, "gops.m1v"))
        results.append(check("movie", play(qstplay, work, ["gops.m1v", "--seek", "30"]), 30, 47))
        results.append(os.path.exists(os.path.join(work, "gops.mpj")))
        print(f"movie: index written beside it: {results[-1]}")
    with tempfile.TemporaryDirectory() as work:
        for name in ("clip_a", "clip_b", "clip_c"):
            shutil.copy(os.path.join(fixtures, "index", name + ".m1v"), work)
        clips = ["--clip", "clip_a.m1v:0:0", "--clip", "clip_b.m1v:12:0", "--clip", "clip_c.m1v:21:3"]
        results.append(check("cliplist", play(qstplay, work, clips + ["--seek", "25"]), 25, 32))
        written = sorted(f for f in os.listdir(work) if f.endswith(".mpj"))
        results.append(written == ["clip_c.mpj"])
        print(f"cliplist: indexes written {written} {'ok' if results[-1] else 'FAIL'}")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
