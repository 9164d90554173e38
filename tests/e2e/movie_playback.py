#!/usr/bin/env python3
"""Plays a movie with sound through the movie library's exports (qstplay, headless, on a fixed
clock step) and checks the result with independent readers:

  playback  every picture is shown or reported dropped exactly once; shown pictures follow the
            audio clock within one frame period (the frame log's display time against the clock
            when shown); the sound, which goes on after the last picture, was played to its end
            before the end was reported (the recorded wave-out holds all of it).
  slow      with every decoded picture made 100 ms slower (far slower than real time), the
            strategy moves to levels that skip more pictures, and the last pictures are still shown
            on time: playback keeps up with the sound instead of falling behind it.
  http      the same movie from an http:// address on loopback: every picture reported once.
  picture   the surface after the last picture, compared with ffmpeg's decode of that picture put
            through the library's colour formula and the game's double-size view.

The fixture is made at test time with ffmpeg.

usage: movie_playback.py <qstplay>
"""
import functools
import http.server
import os
import random
import struct
import sys
import tempfile
import threading
from pathlib import Path

import common

sys.path.insert(0, str(Path(__file__).resolve().parent))
from common import expect, read_bmp, report, require  # noqa: E402
from support.movies import (HEIGHT, Picture, RATE, SECONDS, SLOW_SECONDS, SOUND_AFTER, WIDTH,  # noqa: E402
                            make_fixture, pixel, to565, widened)

FRAME_MS = 1000 // RATE
PICTURES = RATE * SECONDS
SLOW_DECODE_MS = 100
START_LEVEL = 9  # adaptive play starts here without saved levels
SHOWN, DROPPED, END = 0x000F0103, 0x000F010B, 0x400F0012


def play(qstplay, movie, folder, name, delay=0, address=None):
    run_dir = folder / name
    run_dir.mkdir()
    env = dict(os.environ, PLATFORM_BACKEND="headless", PLATFORM_FIXED_STEP_MS="1",
               PLATFORM_REGISTRY=str(run_dir / "registry"), PLATFORM_IPC_NAMESPACE=f"movie_playback_{os.getpid()}",
               PLATFORM_WAVEOUT_RECORD=str(run_dir / "sound.wav"),
               QUILST_DECODE_DELAY_MS=str(delay))
    args = [qstplay, address or str(movie), "--work-log", str(run_dir / "work.log"), "--dump", str(run_dir / "dump.txt"),
            "--shot", str(run_dir / "shot.bmp")]
    result = common.run(args, env=env, capture_output=True, text=True, timeout=120)
    require(f"qstplay ({name}) ran", result.returncode == 0, result.stderr)
    # The library's debugger output is off unless PLATFORM_DEBUG_OUTPUT=1 asks for it.
    common.expect(f"qstplay ({name}) writes no debugger output", "strategy" not in result.stderr, result.stderr[-500:])
    work = []
    for line in (run_dir / "work.log").read_text().splitlines():
        status, frame, kind, clock, audio, level = line.split("\t")
        work.append((int(status, 16), int(frame), int(kind), int(clock), int(audio), int(level)))
    shown = []
    for line in (run_dir / "dump.txt").read_text().splitlines():
        fields = line.split("\t")
        if fields[0] == "DISPLAY":
            # frame, display time and clock when shown, both after the clock base
            shown.append((int(fields[1]), int(fields[5]), int(fields[7])))
    return run_dir, work, shown


def wave_seconds(path):
    data = path.read_bytes()
    channels, rate = struct.unpack_from("<HI", data, 22)
    return (len(data) - 44) / (2 * channels * rate)


def check_playback(work, shown, run_dir):
    reported = [frame for status, frame, *_ in work if status in (SHOWN, DROPPED)]
    # Picture 0 is on screen from the open; every other one is reported once, in order.
    expect("every picture reported once", reported == list(range(1, PICTURES)), f"got {reported}")
    expect("the end is reported last", work[-1][0] == END, f"got {work[-1][0]:08X}")
    for frame, target, clock in shown:
        expect(f"picture {frame} follows the audio clock", abs(clock - target) <= FRAME_MS,
               f"shown at {clock}, due at {target}")
    expect("shown pictures are logged", len(shown) >= PICTURES // 2, f"{len(shown)} logged")
    # Had the end been reported while sound was still queued, closing would have cut it off.
    seconds = wave_seconds(run_dir / "sound.wav")
    expect("the sound played out", seconds >= SECONDS + SOUND_AFTER - 0.25, f"{seconds:.2f} s recorded")


def check_http(qstplay, movie, folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    class Server(http.server.ThreadingHTTPServer):
        def handle_error(self, request, client_address):
            pass  # a reader that stops early resets its connection

    handler = functools.partial(Quiet, directory=str(movie.parent))
    server = Server(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        address = f"http://127.0.0.1:{server.server_address[1]}/{movie.name}"
        _, work, _ = play(qstplay, movie, folder, "http", address=address)
    finally:
        server.shutdown()
    reported = [frame for status, frame, *_ in work if status in (SHOWN, DROPPED)]
    expect("http: every picture reported once", reported == list(range(1, PICTURES)), f"got {reported}")
    expect("http: the end is reported last", work[-1][0] == END)


def check_slow(work, shown):
    pictures = RATE * SLOW_SECONDS
    dropped = sum(1 for status, *_ in work if status == DROPPED)
    expect("a slow decoder drops pictures", dropped >= pictures // 3, f"{dropped} of {pictures}")
    highest = max(level for *_, level in work)
    expect("the strategy skips more", highest > START_LEVEL, f"highest level {highest}")
    reported = [frame for status, frame, *_ in work if status in (SHOWN, DROPPED)]
    expect("slow: every picture reported once", reported == list(range(1, pictures)))
    # Falling behind would make the lateness grow; it stays within one slow decode and a frame period.
    for frame, target, clock in shown[len(shown) // 2:]:
        expect(f"slow: picture {frame} keeps up with the sound", abs(clock - target) <= FRAME_MS + SLOW_DECODE_MS,
               f"shown at {clock}, due at {target}")


def check_picture(movie, run_dir):
    decoded = common.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-i", str(movie), "-f", "rawvideo",
                              "-pix_fmt", "yuv420p", "-"], capture_output=True, check=True).stdout
    size = WIDTH * HEIGHT * 3 // 2
    last = Picture(WIDTH, HEIGHT, decoded[size * (PICTURES - 1):size * PICTURES])
    shot = read_bmp(run_dir / "shot.bmp")
    require("screen shot size", (shot.width, shot.height) == (640, 480), f"{shot.width}x{shot.height}")
    rnd = random.Random(9)
    close = 0
    samples = 4000
    worst = 0
    for _ in range(samples):
        x, y = rnd.randrange(640), rnd.randrange(480)
        lum, cb, cr = widened(last, 16, x, y // 2)
        want = pixel(False, lum, cb, cr)
        r, g, b = shot.pixel(x, y)
        got = to565(b, g, r)
        diff = max(abs((got >> 11) - (want >> 11)), abs(((got >> 5) & 63) - ((want >> 5) & 63)) // 2,
                   abs((got & 31) - (want & 31)))
        worst = max(worst, diff)
        close += diff <= 1
    # Our decoder and ffmpeg's round their inverse transforms differently: allow a step.
    expect("last picture matches ffmpeg's", close >= samples * 0.97, f"{close}/{samples} within a step")
    expect("no pixel far off", worst <= 4, f"worst {worst} steps")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    qstplay = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        folder = Path(tmp)
        movie = make_fixture(folder, SECONDS)
        run_dir, work, shown = play(qstplay, movie, folder, "playback")
        check_playback(work, shown, run_dir)
        check_picture(movie, run_dir)
        check_http(qstplay, movie, folder)
        _, slow_work, slow_shown = play(qstplay, make_fixture(folder, SLOW_SECONDS), folder, "slow", delay=SLOW_DECODE_MS)
        check_slow(slow_work, slow_shown)
    report("movie playback: all checks passed")


if __name__ == "__main__":
    main()
