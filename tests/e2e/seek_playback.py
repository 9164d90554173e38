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
  runon     the same list played from virtual frame 5 in the first clip: play runs on from clip to
            clip, so every frame from 5 to 32 is reported once, the last picture shown is the
            third clip's last (checked in a screenshot against ffmpeg's decode), and the end is
            reported with frame 32. Played again with the game's options (adaptive, dropping
            B pictures to keep up), every frame is still reported once, under its own number.

usage: seek_playback.py <qstplay> <video fixture folder>
"""
import os
import shutil
import sys
import tempfile

import common

SHOWN, DROPPED, END = 0x000F0103, 0x000F010B, 0x400F0012


def last_picture_matches(work, shot, movie):
    """The screenshot (the picture stretched over the whole surface), sampled back to the clips'
    32 x 32, against ffmpeg's decode of the movie's last picture."""
    reference = os.path.join(work, "reference.png")
    common.run(["ffmpeg", "-v", "error", "-y", "-sseof", "-0.04", "-i", os.path.join(work, movie),
                    "-frames:v", "1", "-update", "1", reference], check=True, timeout=60)
    sampled = os.path.join(work, "sampled.png")
    common.run(["convert", shot, "-sample", "32x32!", sampled], check=True, timeout=60)
    result = common.run(["compare", "-metric", "PSNR", sampled, reference, os.devnull],
                            capture_output=True, text=True, timeout=60)
    value = result.stderr.split()[0] if result.stderr else "0"
    psnr = float("inf") if value == "inf" else float(value)
    print(f"runon: last picture against ffmpeg's PSNR {psnr:.1f} dB")
    common.expect("runon: the last picture shown is ffmpeg's last (PSNR at least 30 dB)", psnr >= 30, f"{psnr:.1f} dB")


def play(qstplay, work, arguments, ends=None):
    log = os.path.join(work, "work.log")
    env = dict(os.environ, PLATFORM_BACKEND="headless", PLATFORM_FIXED_STEP_MS="5",
               PLATFORM_REGISTRY=os.path.join(work, "registry.txt"))
    result = common.run([qstplay, *arguments, "--work-log", log], cwd=work, env=env, capture_output=True,
                            text=True, timeout=120)
    if not common.expect(f"qstplay {' '.join(arguments)} ran", result.returncode == 0, result.stderr.strip()):
        return None
    frames = []
    for line in open(log):
        status, frame = line.split("\t")[:2]
        if int(status, 16) in (SHOWN, DROPPED):
            frames.append(int(frame))
        elif ends is not None:
            ends.append((int(status, 16), int(frame)))
    return frames


def check(name, frames, first, last):
    if frames is not None:
        common.expect(f"{name}: every frame from {first} to {last} reported once, in order",
                      frames == list(range(first, last + 1)), f"got {frames}")


def main():
    qstplay, fixtures = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(os.path.join(fixtures, "seek", "gops_96x64.m1v"), os.path.join(work, "gops.m1v"))
        check("movie", play(qstplay, work, ["gops.m1v", "--seek", "30"]), 30, 47)
        common.expect("movie: the index is written beside it", os.path.exists(os.path.join(work, "gops.mpj")))
    with tempfile.TemporaryDirectory() as work:
        for name in ("clip_a", "clip_b", "clip_c"):
            shutil.copy(os.path.join(fixtures, "index", name + ".m1v"), work)
        clips = ["--clip", "clip_a.m1v:0:0", "--clip", "clip_b.m1v:12:0", "--clip", "clip_c.m1v:21:3"]
        check("cliplist", play(qstplay, work, clips + ["--seek", "25"]), 25, 32)
        written = sorted(f for f in os.listdir(work) if f.endswith(".mpj"))
        common.expect_equal("cliplist: the indexes written", written, ["clip_c.mpj"])

        # Paced by the clock alone (not adaptive), so that no frame is dropped to keep up.
        ends = []
        shot = os.path.join(work, "last.bmp")
        frames = play(qstplay, work, clips + ["--seek", "5", "--options", "490:400", "--shot", shot], ends)
        check("runon", frames, 5, 32)
        common.expect_equal("runon: the end reported", ends, [(END, 32)])
        last_picture_matches(work, shot, "clip_c.m1v")
        check("runon adaptive", play(qstplay, work, clips + ["--seek", "5"]), 5, 32)
    common.report("seek playback: every frame from the seek on, the indexes and the last picture as expected")


if __name__ == "__main__":
    main()
