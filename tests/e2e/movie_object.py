#!/usr/bin/env python3
"""End-to-end check of the engine's movie object: EngineTestApp runs headless with its movie step
(music, then a game movie played by the movie object through the movie library into the 640 x 480
back buffer, then the engine's screens) and is checked against independent readers:

  play     F12 screen shots taken while the movie plays show its pictures as the view puts them
           (the middle 320 columns doubled to fill the screen), compared with ffmpeg's decode put
           through the library's colour formula; later shots show later pictures; the movie plays
           to its end and the program goes on with its screens; the sound manager's recording
           holds the music before the movie, silence while the movie plays (the sound device is
           given up) and the music again after it.
  space    Space pressed in the middle of the movie ends it there; the program goes on.

The script's times count from the program's start, and on a busy machine the movie starts later:
a run whose movie did not cover the times meant to fall into it (the play run's shots, the space
run's press) is made again with those times later, up to ATTEMPTS runs in all.
  held     Space held down from before the movie does not end it.
  missing  A movie file that is not there: no box, the program goes on, the music too.
  library  No movie library beside the program: one box that says so, and the program goes on.

usage: movie_object.py <dist> <install tool>
"""
import array
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import common

sys.path.insert(0, str(Path(__file__).resolve().parent))
from common import expect, read_bmp, report, require  # noqa: E402
from support.movies import Picture, pixel, to565, widened  # noqa: E402

APP = "EngineTestApp"
LIBRARIES = ("libQuilst32.so", "libquils555.so", "libquils565.so")
MOVIE = "MAZEWIN1.MPG"  # 8 s, 25 pictures a second
MOVIE_SECONDS = 8.0
WIDTH, HEIGHT, RATE = 352, 240, 25
SOUND_RATE = 22050
# The movie starts about a second after the program (on the 17th frame at 17 frames a second).
SHOTS_MS = (3000, 5000, 7000)
SPACE_MS = 3000
ATTEMPTS = 3
LATER_MS = 2000  # how much later each new attempt puts its times


def run(dist, tool, folder, name, movie, script, library=True):
    """Runs the program from a folder of its own (screen shots go there); answers the log lines,
    standard error and the sound manager's recording."""
    run_dir = Path(folder) / name
    run_dir.mkdir()
    (run_dir / "script.txt").write_text(script)
    env = dict(os.environ)
    for variable in ("DISPLAY", "WAYLAND_DISPLAY", "PLATFORM_DISPLAY_MODES"):
        env.pop(variable, None)
    # Real time: the movie's sound paces its pictures as on a machine with a sound card.
    env.pop("PLATFORM_FIXED_STEP_MS", None)
    env.update(PLATFORM_BACKEND="headless", PLATFORM_REGISTRY=str(run_dir / "registry.txt"),
               PLATFORM_INPUT_SCRIPT=str(run_dir / "script.txt"),
               PLATFORM_SOUND_RECORD=str(run_dir / "sound.wav"), PLATFORM_WAVEOUT_RECORD=str(run_dir / "movie.wav"),
               PLATFORM_IPC_NAMESPACE=f"movie_object_{os.getpid()}_{name}")
    common.run([tool, dist, "--type", "4"], env=env, check=True, stdout=subprocess.DEVNULL, timeout=30)
    shutil.copy2(os.path.join(dist, APP), run_dir / APP)
    if library:
        for file in LIBRARIES:
            shutil.copy2(os.path.join(dist, file), run_dir / file)
    result = common.run([str(run_dir / APP), "movie=" + movie], env=env, cwd=run_dir, capture_output=True,
                            text=True, timeout=180)
    require(f"{APP} ({name}) ran", result.returncode == 0,
            f"status {result.returncode}\n{result.stdout}\n{result.stderr}")
    return run_dir, result.stdout.splitlines(), result.stderr


def field(lines, prefix, key):
    line = next((line for line in lines if line.startswith(prefix)), None)
    if line is None:
        return None
    return int(dict(word.split("=", 1) for word in line.split() if "=" in word)[key])


def recording(run_dir):
    with wave.open(str(run_dir / "sound.wav")) as w:
        require("the recording is 16-bit mono at %d Hz" % SOUND_RATE,
                (w.getframerate(), w.getnchannels(), w.getsampwidth()) == (SOUND_RATE, 1, 2))
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
        return samples


def loudest(samples, start_ms, end_ms):
    part = samples[max(0, start_ms * SOUND_RATE // 1000):max(0, end_ms * SOUND_RATE // 1000)]
    return max((abs(s) for s in part), default=0)


def check_sound_around_movie(name, run_dir, lines, start, end):
    """Music before the movie, silence while it plays, music after it (times after the sound
    device was opened, where the recording starts). What is recorded lags the log by the sound
    output's buffer: under half a second, about a second on a busy machine."""
    opened = field(lines, "sound open", "at")
    samples = recording(run_dir)
    music = field(lines, "music start", "at") - opened
    start, end = start - opened, end - opened
    expect(f"{name}: music before the movie", loudest(samples, music + 100, start) > 1000,
           f"{loudest(samples, music + 100, start)}")
    if end - start > 3000:
        expect(f"{name}: silence while the movie plays", loudest(samples, start + 1500, end - 100) < 50,
               f"{loudest(samples, start + 1500, end - 100)}")
    expect(f"{name}: music after the movie", loudest(samples, end + 1500, end + 2500) > 1000,
           f"{loudest(samples, end + 1500, end + 2500)}")


def goes_on(name, lines):
    end = next((i for i, line in enumerate(lines) if line.startswith("movie end")), None)
    expect(f"{name}: the movie step ends", end is not None, f"{lines}")
    expect(f"{name}: the screens go on after the movie",
           end is not None and "activate MENU_FIRST" in lines[end:] and "activate MODE_SECOND" in lines[end:],
           f"{lines}")


def decoded_pictures(movie):
    data = common.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-i", str(movie), "-f", "rawvideo",
                           "-pix_fmt", "yuv420p", "-"], capture_output=True, check=True).stdout
    size = WIDTH * HEIGHT * 3 // 2
    return [Picture(WIDTH, HEIGHT, data[i:i + size]) for i in range(0, len(data), size)]


def shot_match(shot, picture, points):
    """Share of the sample points whose screen-shot pixel is within three steps of the picture's.
    Our decoder and ffmpeg's round their inverse transforms differently and the differences add up
    along a run of P pictures, yet a neighbouring picture (moving balls, stripes and counter) is
    always much further off."""
    close = 0
    for x, y in points:
        lum, cb, cr = widened(picture, 16, x, y // 2)
        want = pixel(False, lum, cb, cr)
        r, g, b = shot.pixel(x, y)
        got = to565(b, g, r)
        diff = max(abs((got >> 11) - (want >> 11)), abs(((got >> 5) & 63) - ((want >> 5) & 63)) // 2,
                   abs((got & 31) - (want & 31)))
        close += diff <= 3
    return close / len(points)


def run_until(dist, tool, folder, name, script, covered):
    """Runs `script(later)` with later = 0, LATER_MS, ... until `covered(lines)` says the movie
    covered the times meant to fall into it; answers the last run."""
    for attempt in range(ATTEMPTS):
        later = attempt * LATER_MS
        run_dir, lines, stderr = run(dist, tool, folder, f"{name}{attempt}", MOVIE, script(later))
        if covered(lines):
            break
        print(f"{name}: the movie did not cover the script's times {later} ms later than planned")
    return run_dir, lines, stderr


def movie_time(lines):
    """How long the movie played."""
    return field(lines, "movie end", "at") - field(lines, "movie start", "at")


def check_play(dist, tool, folder, pictures):
    def script(later):
        return "0 activate\n" + "".join(f"{t + later} keydown F12\n{t + later + 300} keyup F12\n"
                                        for t in SHOTS_MS) + f"{17000 + later} close\n"
    def covered(lines):
        return sum(line.startswith("movie shot") for line in lines) == len(SHOTS_MS)
    run_dir, lines, stderr = run_until(dist, tool, folder, "play", script, covered)
    start, end = field(lines, "movie start", "at"), field(lines, "movie end", "at")
    expect("play: the movie plays to its end", end - start >= MOVIE_SECONDS * 1000 - 200, f"{end - start} ms")
    expect("play: the sound is back after the movie", "released=0" in next(l for l in lines if l.startswith("movie end")))
    goes_on("play", lines)
    check_sound_around_movie("play", run_dir, lines, start, end)
    shots = [line for line in lines if line.startswith("movie shot")]
    expect("play: one screen shot per F12 while the movie plays", len(shots) == len(SHOTS_MS), f"{shots}")
    rnd = random.Random(11)
    points = [(rnd.randrange(640), rnd.randrange(480)) for _ in range(400)]
    shown = []
    for line in shots:
        number, at = int(line.split()[2]), field([line], "movie shot", "at")
        shot = read_bmp(run_dir / f"Tssr{number:04d}.bmp")
        if not expect("play: screen shot size", (shot.width, shot.height) == (640, 480), f"{shot.width}x{shot.height}"):
            continue
        best = max(range(len(pictures)), key=lambda i: shot_match(shot, pictures[i], points))
        share = shot_match(shot, pictures[best], points)
        expect(f"play: the shot {at - start} ms into the movie shows picture {best} as ffmpeg decodes it",
               share >= 0.97, f"{share:.3f} of the points within three steps")
        shown.append((at, best))
    # The shots are two seconds apart: fifty pictures, give or take what a busy machine makes late.
    for (at0, first), (at1, second) in zip(shown, shown[1:]):
        due = (at1 - at0) * RATE // 1000
        expect("play: the pictures keep pace with the clock between shots", abs((second - first) - due) <= 25,
               f"pictures {first} and {second} shown {at1 - at0} ms apart")


def check_space(dist, tool, folder):
    # Space goes down about two seconds into the movie: a run whose movie started after the press
    # (and so played to its end) or just before it is made again with the press later.
    def script(later):
        press = SPACE_MS + later
        return f"0 activate\n{press} keydown SPACE\n{press + 200} keyup SPACE\n{press + 5000} close\n"
    _, lines, _ = run_until(dist, tool, folder, "space", script,
                            lambda lines: 500 <= movie_time(lines) < MOVIE_SECONDS * 1000 - 200)
    expect("space: Space in the middle ends the movie there", 500 <= movie_time(lines) <= 4000,
           f"{movie_time(lines)} ms")
    goes_on("space", lines)


def check_held(dist, tool, folder):
    _, lines, _ = run(dist, tool, folder, "held", MOVIE, "0 activate\n300 keydown SPACE\n10500 keyup SPACE\n"
                      "15000 close\n")
    start, end = field(lines, "movie start", "at"), field(lines, "movie end", "at")
    expect("held: Space held from before does not end the movie", end - start >= MOVIE_SECONDS * 1000 - 200,
           f"{end - start} ms")
    goes_on("held", lines)


def check_missing(dist, tool, folder):
    run_dir, lines, stderr = run(dist, tool, folder, "missing", "NOSUCH.MPG", "0 activate\n8000 close\n")
    expect("missing: no box", "[message box]" not in stderr, stderr)
    start, end = field(lines, "movie start", "at"), field(lines, "movie end", "at")
    expect("missing: nothing plays", end - start < 1000, f"{end - start} ms")
    goes_on("missing", lines)
    check_sound_around_movie("missing", run_dir, lines, start, end)


def check_no_library(dist, tool, folder):
    _, lines, stderr = run(dist, tool, folder, "library", MOVIE, "0 activate\n6000 close\n", library=False)
    expect("library: one box says the movie library is missing",
           stderr.count("[message box]") == 1 and "libQuilst32.so" in stderr, stderr)
    goes_on("library", lines)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    dist, tool = os.path.abspath(sys.argv[1]), sys.argv[2]
    pictures = decoded_pictures(Path(dist) / "Video" / MOVIE)
    with tempfile.TemporaryDirectory() as folder:
        check_play(dist, tool, folder, pictures)
        check_space(dist, tool, folder)
        check_held(dist, tool, folder)
        check_missing(dist, tool, folder)
        check_no_library(dist, tool, folder)
    report("movie object: all checks passed")


if __name__ == "__main__":
    main()
