#!/usr/bin/env python3
"""Plays a movie with qstplay in each of its ways and checks which system libraries each way loads
(the dynamic linker's own record, LD_DEBUG=files) and that each plays the whole movie:

  headless  a local file without a window: neither SDL nor libcurl is loaded.
  http      the same movie from an http:// address on loopback, headless: libcurl is loaded, SDL
            is not.
  window    the local file in the SDL window under Xvfb: SDL is loaded, libcurl is not; the
            picture left in the window at the end is the one the headless run left on its surface.

The fixture (movie_playback's) is made at test time with ffmpeg.

usage: movie_window.py <qstplay>
"""
import functools
import http.server
import os
import sys
import tempfile
import threading
from pathlib import Path

import common
from common import expect, read_bmp, require

sys.path.insert(0, str(Path(__file__).resolve().parent))
from support.movies import make_fixture  # noqa: E402

SECONDS = 2
SDL, CURL = "libSDL2-2.0.so", "libcurl.so"
SHOWN = 0x0103  # a work result that showed a picture (low 16 bits)


def loaded_libraries(log_prefix):
    """The files the dynamic linker mapped, from the LD_DEBUG log of the run (one file per
    process)."""
    names = []
    for log in log_prefix.parent.glob(log_prefix.name + ".*"):
        for line in log.read_text(errors="replace").splitlines():
            if "file=" in line and "generating link map" in line:
                names.append(line.split("file=", 1)[1].split()[0])
    return names


def picture_count(movie):
    result = common.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                         "-show_entries", "stream=nb_read_frames", "-of", "default=nw=1:nk=1", str(movie)],
                        capture_output=True, text=True, check=True)
    return int(result.stdout.strip())


def play(qstplay, movie, folder, name, env, pictures):
    run_dir = folder / name
    run_dir.mkdir()
    env = dict(env, PLATFORM_REGISTRY=str(run_dir / "registry"),
               PLATFORM_IPC_NAMESPACE=f"movie_window_{os.getpid()}_{name}",
               LD_DEBUG="files", LD_DEBUG_OUTPUT=str(run_dir / "ld"))
    result = common.run([qstplay, movie, "--shot", str(run_dir / "shot.bmp"), "--work-log", str(run_dir / "work.log")],
                        env=env, capture_output=True, text=True, timeout=120)
    require(f"{name}: qstplay ran", result.returncode == 0, result.stderr[-2000:])
    counts = dict(line.split(" ", 1) for line in result.stdout.splitlines() if " " in line)
    shown, dropped = int(counts.get("shown", -1)), int(counts.get("dropped", -1))
    # Work results report pictures 1 to N - 1 (as in movie_playback).
    expect(f"{name}: every picture is shown or dropped once", shown + dropped == pictures - 1,
           f"shown {shown} dropped {dropped}")
    expect(f"{name}: pictures are shown", shown > 0, result.stdout)
    libraries = loaded_libraries(run_dir / "ld")
    require(f"{name}: the dynamic linker's record was written", libraries, str(run_dir))
    last_shown = max((int(line.split("\t")[1]) for line in (run_dir / "work.log").read_text().splitlines()
                      if int(line.split("\t")[0], 16) & 0xFFFF == SHOWN), default=-1)
    return libraries, read_bmp(run_dir / "shot.bmp"), last_shown


def expect_loaded(name, libraries, library, wanted):
    found = [path for path in libraries if library in os.path.basename(path)]
    expect(f"{name}: {library} {'is' if wanted else 'is not'} loaded", bool(found) == wanted,
           "\n".join(libraries))


def base_environment():
    env = dict(os.environ)
    for variable in ("DISPLAY", "WAYLAND_DISPLAY", "PLATFORM_BACKEND", "PLATFORM_INPUT_SCRIPT",
                     "PLATFORM_FIXED_STEP_MS", "SDL_VIDEODRIVER"):
        env.pop(variable, None)
    return env


def main():
    qstplay = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as root:
        folder = Path(root)
        movie = make_fixture(folder, SECONDS)
        pictures = picture_count(movie)
        headless = dict(base_environment(), PLATFORM_BACKEND="headless", PLATFORM_FIXED_STEP_MS="1")

        libraries, headless_shot, headless_last = play(qstplay, str(movie), folder, "headless", headless, pictures)
        expect_loaded("headless", libraries, SDL, False)
        expect_loaded("headless", libraries, CURL, False)

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=str(folder))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            address = f"http://127.0.0.1:{server.server_address[1]}/{movie.name}"
            libraries, _, _ = play(qstplay, address, folder, "http", headless, pictures)
        finally:
            server.shutdown()
            server.server_close()
        expect_loaded("http", libraries, CURL, True)
        expect_loaded("http", libraries, SDL, False)

        xvfb, display = common.start_xvfb()
        if xvfb is None:
            common.skip("Xvfb cannot start")
        try:
            window = dict(base_environment(), PLATFORM_BACKEND="sdl", DISPLAY=display, SDL_AUDIODRIVER="dummy")
            libraries, window_shot, window_last = play(qstplay, str(movie), folder, "window", window, pictures)
        finally:
            xvfb.terminate()
            xvfb.wait()
        expect_loaded("window", libraries, SDL, True)
        expect_loaded("window", libraries, CURL, False)
        # Real-time play in the window may drop a late picture; the surface holds the last one shown.
        expect("window: a picture of the movie is left in the window",
               len({pixel for row in window_shot.rows for pixel in row}) > 16)
        if window_last == headless_last:
            expect(f"window: picture {window_last} is drawn as the headless run drew it",
                   window_shot.rows == headless_shot.rows)
    common.report("movie window: all checks passed")


if __name__ == "__main__":
    main()
