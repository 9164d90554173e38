#!/usr/bin/env python3
"""Movie players share the library's named objects (the picture pool, its mutex and the decoder's
tables, in /dev/shm) while they run, and leave none behind, however they end:

  beside    player A starts a movie and pauses it (Space, from its input script); player B plays
            the movie beside it to its end. B plays normally and A's objects stay while A lives.
  killed    A is killed with SIGKILL in the middle of play: it runs no code, so its objects stay.
  next      player C plays the movie: it is not held up by anything A left (a stale mutex
            would block it until its time limit), shows or drops every picture once and ends
            normally; afterwards no object of the test is left.
  failed    players that cannot open their input (no file, a file that holds no movie) fail, and
            leave nothing either.

Every player runs with a namespace of the test's own (PLATFORM_IPC_NAMESPACE), so only objects of
this test are looked at and other tests that play movies at the same time are not disturbed.
The movie is made at test time with ffmpeg.

usage: movie_shared_memory.py <qstplay>
"""
import os
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import common
from common import expect, expect_equal, report, require

SHM = Path("/dev/shm")
WIDTH, HEIGHT, RATE = 352, 240, 25
SECONDS = 2
PAUSE_AT_MS = 500
END = 0x400F0012
OBJECTS = ("QstBufMemory_20V2.60", "QstBufMutex_20V2.60", "QstCoeff")
APPEAR_SECONDS = 60


def make_movie(folder, seconds):
    path = folder / "movie.mpg"
    common.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                "-f", "lavfi", "-t", str(seconds), "-i", f"testsrc=size={WIDTH}x{HEIGHT}:rate={RATE}",
                "-f", "lavfi", "-t", str(seconds), "-i", "sine=frequency=440:sample_rate=44100",
                "-c:v", "mpeg1video", "-g", "12", "-bf", "2", "-b:v", "300k",
                "-c:a", "mp2", "-b:a", "64k", "-ac", "1", "-f", "mpeg", str(path)], check=True)
    return path


def ours(namespace):
    """The names in /dev/shm that belong to this test's namespace."""
    return sorted(name for name in os.listdir(SHM) if name.startswith(namespace + "."))


def play_through(qstplay, movie, env, what):
    """Plays `movie` to its end on a fixed clock step and checks that every picture came once (the
    first is shown when play starts, every later one is shown or dropped by a work call)."""
    result = common.run([qstplay, str(movie)], env=dict(env, PLATFORM_FIXED_STEP_MS="1"),
                        capture_output=True, text=True, timeout=120)
    require(f"{what} ended normally", result.returncode == 0, result.stderr)
    counts = dict(line.split(" ", 1) for line in result.stdout.splitlines() if " " in line)
    shown, dropped = int(counts.get("shown", -1)), int(counts.get("dropped", -1))
    expect_equal(f"{what}: pictures shown or dropped", shown + dropped, RATE * SECONDS - 1)
    expect_equal(f"{what}: end status", int(counts.get("end", "0"), 16), END)


def main():
    qstplay = sys.argv[1]
    if not SHM.is_dir():
        common.skip("no /dev/shm")
    namespace = f"shmtest-{os.getpid()}"
    try:
        check(qstplay, namespace)
    finally:
        for name in ours(namespace):  # what a failed run left must not pile up
            (SHM / name).unlink(missing_ok=True)
    report("movie shared memory: players beside each other share, a killed player's objects are reclaimed")


def check(qstplay, namespace):
    with tempfile.TemporaryDirectory() as work:
        folder = Path(work)
        movie = make_movie(folder, SECONDS)
        env = common.headless_environment(work, PLATFORM_IPC_NAMESPACE=namespace)
        paused_dir = folder / "paused"
        paused_dir.mkdir()
        paused_env = common.headless_environment(str(paused_dir), script=f"{PAUSE_AT_MS} keydown SPACE\n", step_ms=1,
                                                 PLATFORM_IPC_NAMESPACE=namespace)
        expected = sorted(f"{namespace}.{name}" for name in OBJECTS)

        first = subprocess.Popen([qstplay, str(movie)], env=paused_env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + common.limit(APPEAR_SECONDS)
            while ours(namespace) != expected and first.poll() is None and time.monotonic() < deadline:
                time.sleep(0.05)
            require("the first player made its shared objects while playing",
                    ours(namespace) == expected and first.poll() is None,
                    f": {ours(namespace)}, status {first.poll()}")

            play_through(qstplay, movie, env, "a player beside the first")
            expect_equal("the objects while the first player lives", ours(namespace), expected)
            require("the first player is still playing", first.poll() is None)

            first.send_signal(signal.SIGKILL)
            first.wait(timeout=30)
        finally:
            if first.poll() is None:
                first.kill()
                first.wait()
        expect_equal("the objects the killed player left", ours(namespace), expected)

        play_through(qstplay, movie, env, "the player after the killed one")
        expect_equal("objects left after the next player", ours(namespace), [])

        for what, path in (("a missing file", folder / "missing.mpg"), ("a text file", folder / "letter.mpg")):
            if what == "a text file":
                path.write_text("This is a letter, not a movie.\n" * 200)
            result = common.run([qstplay, str(path)], env=env, capture_output=True, text=True, timeout=60)
            expect(f"a player given {what} fails", 0 < result.returncode < 128,
                   f": status {result.returncode}, {result.stderr.strip()}")
            expect_equal(f"objects left after a player given {what}", ours(namespace), [])


if __name__ == "__main__":
    main()
