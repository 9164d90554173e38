"""Movies whose sequence headers lie about the picture size (support/lying_movies.py) played by
every host of the movie library: qstplay and qstprobe on every movie, and the game's movie object
(EngineTestApp) on those with sound. Each host must end within its time limit with a clear
status: the movie played to its end, or refused at once with the library's error. Sizes that
change while pictures are out used to leak picture buffers until the player waited for one for
ever; with only the six private buffers (a "VideoBuffers" value of zero) that took one movie.
After the runs no shared-memory object of the library is left behind.

    size_lying_movies.py <qstplay> <qstprobe> <dist> <install tool>
"""
import os
import re
import shutil
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import common  # noqa: E402
from common import expect  # noqa: E402
from support.lying_movies import make  # noqa: E402

END_OF_STREAM = 0x400F0012
PICTURE_TOO_LARGE = 0x800F010D
# Hosts run side by side; each movie lasts two seconds.
WORKERS = 4
TIME_LIMIT = 60
APP = "EngineTestApp"
LIBRARIES = ("libQuilst32.so", "libquils555.so", "libquils565.so")
# The pool of a player without the shared buffers: six private ones.
PRIVATE_BUFFERS_ONLY = ('\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Cordavine Interactive\\Quillstone PRO\\2.0]\n'
                        '"VideoBuffers"=hex:00,00\n')


def environment(folder, namespace, registry_extra=""):
    env = common.headless_environment(folder, PLATFORM_IPC_NAMESPACE=namespace)
    with open(env["PLATFORM_REGISTRY"], "a") as registry:
        registry.write(registry_extra)
    return env


def check_qstplay(qstplay, movie, work, namespace):
    folder = os.path.join(work, "qstplay-" + movie.name)
    os.mkdir(folder)
    env = environment(folder, namespace, PRIVATE_BUFFERS_ONLY)
    result = common.run([qstplay, movie.path], timeout=TIME_LIMIT, capture_output=True, text=True, env=env)
    what = f"qstplay on {movie.name}"
    refused = result.returncode == 1 and f"({PICTURE_TOO_LARGE:08X})" in result.stderr
    if movie.plays is False or (movie.plays is None and refused):
        expect(f"{what} is refused with the picture-too-large status", refused,
               f": status {result.returncode}, {result.stderr.strip()[-300:]}")
        return
    end = re.search(r"^end ([0-9A-F]{8})$", result.stdout, re.MULTILINE)
    if not expect(f"{what} ran and reported how the movie ended", result.returncode == 0 and end,
                  f": status {result.returncode}, {result.stdout.strip()[-300:]} {result.stderr.strip()[-300:]}"):
        return
    status = int(end.group(1), 16)
    expect(f"{what} plays to the end of the movie", status == END_OF_STREAM, f": ended with {status:08X}")
    shown = re.search(r"^shown (\d+)$", result.stdout, re.MULTILINE)
    expect(f"{what} shows pictures", shown and int(shown.group(1)) > 0, result.stdout.strip())


def check_qstprobe(qstprobe, movie, work, namespace):
    folder = os.path.join(work, "qstprobe-" + movie.name)
    os.mkdir(folder)
    result = common.run([qstprobe, movie.path], timeout=TIME_LIMIT, capture_output=True, text=True,
                        env=environment(folder, namespace))
    # The probe reads the system layer only: every movie is a stream it describes.
    expect(f"qstprobe on {movie.name} describes the stream", result.returncode == 0 and "type " in result.stdout,
           f": status {result.returncode}, {result.stderr.strip()[-300:]}")


def check_movie_object(dist, install_tool, movie, work, namespace):
    """EngineTestApp plays the movie from the CD-ROM folder of install type 3; the movie object's
    loop must end and the program go on to close when its script says."""
    folder = Path(work) / ("game-" + movie.name)
    videos = folder / "cdrom" / "Video"
    videos.mkdir(parents=True)
    shutil.copy2(movie.path, videos)
    env = common.headless_environment(str(folder), script="0 activate\n12000 close\n", step_ms=None,
                                      PLATFORM_IPC_NAMESPACE=namespace)
    common.install(install_tool, dist, env, install_type=3, cdrom=str(folder / "cdrom"))
    with open(env["PLATFORM_REGISTRY"], "a") as registry:
        registry.write(PRIVATE_BUFFERS_ONLY)
    shutil.copy2(os.path.join(dist, APP), folder / APP)
    for library in LIBRARIES:
        shutil.copy2(os.path.join(dist, library), folder / library)
    result = common.run([str(folder / APP), "movie=" + os.path.basename(movie.path)], env=env, cwd=folder,
                        capture_output=True, text=True, timeout=TIME_LIMIT)
    what = f"{APP} on {movie.name}"
    expect(f"{what} ran", result.returncode == 0, f": status {result.returncode}\n{result.stderr[-500:]}")
    expect(f"{what}: the movie object's loop ended", "movie end at=" in result.stdout, result.stdout[-500:])


def left_behind(namespace):
    prefix = namespace + "."
    return sorted(name for name in os.listdir("/dev/shm") if name.startswith(prefix) and "Qst" in name)


def main():
    qstplay, qstprobe, dist, install_tool = sys.argv[1:5]
    if not shutil.which("ffmpeg"):
        common.skip("ffmpeg is not installed")
    namespace = f"sizelying{os.getpid()}"
    with tempfile.TemporaryDirectory() as work:
        movies = make(work)
        runs = [(check_qstplay, qstplay, movie, work, namespace) for movie in movies]
        runs += [(check_qstprobe, qstprobe, movie, work, namespace) for movie in movies]
        runs += [(check_movie_object, dist, install_tool, movie, work, namespace)
                 for movie in movies if movie.sound and movie.plays is not False]
        with ThreadPoolExecutor(WORKERS) as pool:
            for done in [pool.submit(run[0], *run[1:]) for run in runs]:
                done.result()
        expect("no shared memory of the library is left behind", not left_behind(namespace),
               f": {left_behind(namespace)}")
    common.report(f"size-lying movies: {len(movies)} movies, every host ended with a clear status")


if __name__ == "__main__":
    main()
