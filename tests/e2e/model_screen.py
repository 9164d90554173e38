#!/usr/bin/env python3
"""End-to-end check of the engine's models: EngineTestApp's model screen loads the power-up model
by name from the art folder, hangs it under its keyframe nodes in the 3D scene with a UV animation
looping on its face material, and writes two screen shots, in one render mode. The art folder is a
private one (the installation's files linked, the X file copied), so that the caches stay out of
the installation. Three runs:

1. reads the X file and writes the ".kax" and ".kaa" caches beside it, not older than the X file;
2. reads the caches (they are not written again) and its shots are those of run 1;
3. with the X file removed still shows the model from the caches, with the same shots.

The shots are read back with an independent BMP reader: the model covers the middle of the
picture (it differs from the backdrop there, and only there), and the two shots of one run differ
there, since the model turns and its UV animation steps.

  model_screen.py <dist> <install tool> <render mode>
"""
import os
import shutil
import subprocess
import sys
import tempfile

import common
from common import read_bmp
from support.screens import screen_565

APP = "EngineTestApp"
MODEL = "PowerUp.x"
CACHES = ("PowerUp.kax", "PowerUp.kaa")
SWITCHES = {0: [], 1: ["/M"], 2: ["/S"]}
SCRIPT = """0 activate
300 keydown F12
400 keyup F12
700 keydown F12
800 keyup F12
1000 close
"""
SHOTS = ("Tssr0000.bmp", "Tssr0001.bmp")
# Where the crate stands in the 640 x 480 picture, and a band of sky well above it.
MODEL_BOX = (230, 130, 410, 330)
SKY = (0, 0, 640, 60)


def link_art(dist, art):
    """A private art folder: every file and folder of the installation's ART linked, the model's X
    file copied with its time stamp."""
    source = os.path.join(dist, "ART")
    os.makedirs(art)
    for name in os.listdir(source):
        if name == MODEL:
            shutil.copy2(os.path.join(source, name), os.path.join(art, name))
        elif not name.lower().endswith((".kax", ".kaa")):
            os.symlink(os.path.join(source, name), os.path.join(art, name))


def run(dist, tool, mode, folder, run_number):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "PLATFORM_DISPLAY_MODES"):
        env.pop(name, None)
    script = os.path.join(folder, "script.txt")
    with open(script, "w") as f:
        f.write(SCRIPT)
    env.update(PLATFORM_BACKEND="headless", PLATFORM_REGISTRY=os.path.join(folder, "registry.txt"),
               PLATFORM_INPUT_SCRIPT=script, PLATFORM_FIXED_STEP_MS="5")
    # Install type 1 reads the art from the CD-ROM folder, which holds the private art folder.
    common.run([tool, dist, "--type", "1", "--cdrom", os.path.join(folder, "cd") + "/"], env=env, check=True,
                   stdout=subprocess.DEVNULL, timeout=30)
    # Screen shots go to the program's folder: each run has a folder and a copy of the program.
    place = os.path.join(folder, "run%d" % run_number)
    os.makedirs(place)
    program = os.path.join(place, APP)
    shutil.copy2(os.path.join(dist, APP), program)
    result = common.run([program, "model=" + MODEL] + SWITCHES[mode], env=env, cwd=place, capture_output=True,
                        text=True, timeout=120)
    common.require("run %d of the program" % run_number, result.returncode == 0,
                   "status %d\n%s\n%s" % (result.returncode, result.stdout, result.stderr))
    shots = []
    for name in SHOTS:
        common.require("run %d wrote %s" % (run_number, name), os.path.exists(os.path.join(place, name)))
        with open(os.path.join(place, name), "rb") as f:
            shots.append(f.read())
    return result.stdout.splitlines(), shots, [read_bmp(os.path.join(place, name)).rows for name in SHOTS]


def share_far(a, b, box, near):
    """The share of the box's pixels where the two pictures are not near each other."""
    left, top, right, bottom = box
    total = (right - left) * (bottom - top)
    return sum(1 for y in range(top, bottom) for x in range(left, right) if not near(a[y][x], b[y][x])) / total


def share_differing(a, b, box):
    return share_far(a, b, box, lambda p, q: p == q)


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    mode = int(sys.argv[3])
    with tempfile.TemporaryDirectory() as folder:
        art = os.path.join(folder, "cd", "Art")
        link_art(dist, art)
        x_file = os.path.join(art, MODEL)
        caches = [os.path.join(art, name) for name in CACHES]

        log, first, rows = run(dist, tool, mode, folder, 1)
        depth = 8 if mode == 1 else 16
        expected_log = ["model parts=1 nodes=1 hung=1 keys=24", "uv PUBuild.uva on Shader_3",
                        "model %s mode=%d display=640x480x%d" % (MODEL, mode, depth)]
        for line in expected_log:
            common.expect("run 1 logged %r" % line, line in log, str(log))
        common.expect("two shots logged", len([line for line in log if line.startswith("shot ")]) == 2, str(log))
        for cache in caches:
            common.require("run 1 wrote %s" % os.path.basename(cache), os.path.exists(cache))
        written = [os.stat(cache).st_mtime_ns for cache in caches]
        common.expect("the caches are not older than the X file",
                      all(stamp >= os.stat(x_file).st_mtime_ns for stamp in written))

        # What the pictures show: the model in the middle, the backdrop in the sky; the turn and
        # the UV animation change the model between the two shots.
        if mode == 1:
            backdrop = read_bmp(os.path.join(dist, "ART", "8bitHi", "MOONBG02.bmp")).rows
            common.expect("the sky is the backdrop", share_differing(rows[0], backdrop, SKY) == 0.0)
            common.expect("the model stands in the middle", share_differing(rows[0], backdrop, MODEL_BOX) >= 0.2)
        else:
            # Mode 0 filters the backdrop: a pixel of the model is one far from the backdrop's.
            backdrop = [[screen_565(c) for c in row] for row in read_bmp(os.path.join(dist, "ART", "MOONBG02.bmp")).rows]
            near = lambda a, b: all(abs(p - q) <= 24 for p, q in zip(a, b))
            common.expect("the model stands in the middle", share_far(rows[0], backdrop, MODEL_BOX, near) >= 0.2)
            common.expect("the sky is the backdrop", share_far(rows[0], backdrop, SKY, near) <= 0.03)
        common.expect("the sky is the same in both shots", share_differing(rows[0], rows[1], SKY) == 0.0)
        common.expect("the model changed between the shots", share_differing(rows[0], rows[1], MODEL_BOX) >= 0.02)

        # Run 2: the caches are read, not written again, and the pictures are the same.
        log, second, _ = run(dist, tool, mode, folder, 2)
        common.expect("run 2 built the model", expected_log[0] in log, str(log))
        common.expect("run 2 left the caches as they were",
                      [os.stat(cache).st_mtime_ns for cache in caches] == written)
        common.expect("run 2's shots are run 1's", second == first)

        # Run 3: without the X file the caches alone give the model.
        os.remove(x_file)
        log, third, _ = run(dist, tool, mode, folder, 3)
        common.expect("run 3 built the model from the caches", expected_log[0] in log, str(log))
        common.expect("run 3's shots are run 1's", third == first)
    common.report("model screen mode %d: every check passed" % mode)


if __name__ == "__main__":
    main()
