#!/usr/bin/env python3
"""End-to-end check of the heroes: the maze viewer with its hero (hero=1) loads a cheese maze of the
generated set and plays a scripted run through its stations, steered by key presses with the
keyboard bindings of the controller settings (arrows, left shift jumps, left control uses the
carried item, left alt pushes): running, a jump and a leap, a push that moves a wall, a wall broken
and one built with their items, slipping on slippery floor and crawling on sticky floor, a head-on
bump with a second character, a trip through a portal pair with its flash where the hero comes out,
tiles claimed behind the hero, and the cheese picked up and lost in a bump. Checked from the
viewer's log of states, from the screen shots (the hero is drawn where the log says) and from the
headless sound recording (the voice lines and effect sounds are heard when the log says they start).

  hero_viewer.py <dist> <install tool> <render mode>
"""
import os
import shutil
import struct
import sys
import tempfile

import common
from common import read_bmp
from support.maze_viewing import fields

APP = "MazeViewer"
SWITCHES = {0: [], 1: ["/M"], 2: ["/S"]}
MAZE = "Level09.maz"
STEP_MS = 5


def script():
    lines = ["0 activate", "300 keydown F12", "450 keyup F12"]

    def press(at, key, hold=150):
        lines.append("%d keydown %s" % (at, key))
        lines.append("%d keyup %s" % (at + hold, key))

    press(600, "LSHIFT")  # jump standing
    press(1800, "UP", 1600)  # run
    press(2700, "LSHIFT")  # leap while running
    press(2600, "F12")
    press(4000, "N")  # push station
    press(4300, "LMENU")
    press(6500, "F12")
    press(7000, "N")  # break station: the breaker is given
    press(7300, "LCONTROL")
    press(8300, "F12")
    press(11500, "N")  # build station: the builder is given
    press(11800, "LCONTROL")
    press(12600, "F12")
    press(15500, "N")  # slippery floor
    press(15700, "UP", 2500)
    press(19000, "N")  # sticky floor
    press(19200, "UP", 3300)
    press(21500, "F12")
    press(23000, "N")  # bump
    press(23200, "UP", 2300)
    press(26500, "N")  # portal
    press(26700, "UP", 1300)
    press(28300, "F12")
    press(29000, "N")  # cheese
    press(29200, "UP", 900)
    press(33500, "F12")
    lines.append("34500 close")
    lines.sort(key=lambda line: int(line.split()[0]))
    return "\n".join(lines) + "\n"


def run(dist, tool, mode, folder):
    env = common.headless_environment(folder, script(), step_ms=STEP_MS,
                                      PLATFORM_SOUND_RECORD=os.path.join(folder, "mix.wav"))
    common.install(tool, dist, env)
    program = os.path.join(folder, APP)
    shutil.copy2(os.path.join(dist, APP), program)
    result = common.run([program, "maze=" + MAZE, "hero=1"] + SWITCHES[mode], env=env, cwd=folder,
                        capture_output=True, text=True, timeout=common.limit(240))
    common.require("the viewer ran", result.returncode == 0,
                   "status %d\n%s\n%s" % (result.returncode, result.stdout, result.stderr))
    return result.stdout.splitlines()


def states_of(log, station):
    """The hero's (state, snippet) pairs logged at the station."""
    found = []
    current = None
    for line in log:
        if line.startswith("station "):
            current = line.split()[2]
        elif line.startswith("hero state=") and current == station:
            f = fields(line)
            found.append((f["state"], f["snippet"]))
    return found


def wav_samples(path):
    with open(path, "rb") as f:
        data = f.read()
    common.require("the recording is a wave file", data[:4] == b"RIFF" and data[8:12] == b"WAVE")
    rate, bits = struct.unpack_from("<I", data, 24)[0], struct.unpack_from("<H", data, 34)[0]
    at = data.find(b"data")
    size = struct.unpack_from("<I", data, at + 4)[0]
    body = data[at + 8:at + 8 + size]
    common.require("16-bit recording", bits == 16)
    return rate, struct.unpack("<%dh" % (len(body) // 2), body)


def loudness(samples, rate, start_ms, length_ms):
    a = max(0, int(start_ms * rate / 1000))
    b = min(len(samples), a + int(length_ms * rate / 1000))
    return max((abs(s) for s in samples[a:b]), default=0)


def check(folder, log, mode):
    stations = [line.split()[2] for line in log if line.startswith("station ")]
    common.require("every station was reached", stations == ["run", "push", "break", "build", "slip", "stick",
                                                             "bump", "portal", "cheese"], str(stations))
    run_states = states_of(log, "run")
    common.expect("a jump standing", ("Jump", "JUMP") in run_states, str(run_states))
    common.expect("running", any(s == "Move" for s, _ in run_states), str(run_states))
    common.expect("a leap while running", ("Leap", "LEAP") in run_states, str(run_states))
    common.expect("the push moved the wall", any(line.startswith("push moved") for line in log), str(log))
    common.expect("the push played its snippets", ("Push", "Push_wall_out") in states_of(log, "push"))
    break_states = states_of(log, "break")
    common.expect("the break played Break_wall", any(n == "Break_wall" for _, n in break_states), str(break_states))
    common.expect("the wall broke", any(line.startswith("break done") for line in log), str(log))
    common.expect("the wall was built", any(line.startswith("build raised") for line in log), str(log))
    common.expect("the build played Build_wall", any(n == "Build_wall" for _, n in states_of(log, "build")))
    slip_states = states_of(log, "slip")
    common.expect("slipping on the slippery floor", ("Slip", "Slip") in slip_states, str(slip_states))
    common.expect("a fall after slipping fast", ("Fall", "Fall") in slip_states, str(slip_states))
    stick_states = states_of(log, "stick")
    common.expect("crawling on the sticky floor", any(n == "Stick" for _, n in stick_states), str(stick_states))
    stuck_speeds = [float(fields(line)["speed"]) for line in log if "snippet=Stick" in line]
    common.expect("the crawl is slow", stuck_speeds and max(stuck_speeds) <= 0.3, str(stuck_speeds))
    common.expect("the head-on bump throws the hero", ("Fall", "Fall") in states_of(log, "bump"),
                  str(states_of(log, "bump")))
    portal_cells = []
    flashes = []
    current = None
    for line in log:
        if line.startswith("station "):
            current = line.split()[2]
        elif line.startswith("hero cell=") and current == "portal":
            portal_cells.append(fields(line)["cell"])
        elif line.startswith("flash cell="):
            flashes.append((current, fields(line)["cell"]))
    common.expect("through the portal to the far side", "6,4" in portal_cells and "2,4" not in portal_cells,
                  str(portal_cells))
    common.expect("one flash where the hero comes out of the portal", flashes == [("portal", "6,4")], str(flashes))
    claimed = [int(fields(line)["claimed"]) for line in log if line.startswith("hero cell=")]
    common.expect("tiles claimed behind the hero", claimed and max(claimed) >= 10, str(claimed))
    holders = [fields(line)["holder"] for line in log if line.startswith("cheese holder=")]
    common.expect("the cheese picked up, then lost in a bump", holders[-2:] == ["hero", "other"], str(holders))

    voices = [line for line in log if line.startswith("voice ")]
    common.expect("the hero says its lines", any("Zpsh" in line for line in voices), str(voices))
    rate, samples = wav_samples(os.path.join(folder, "mix.wav"))
    quiet = loudness(samples, rate, 0, 250)
    common.expect("the mix starts silent", quiet < 200, str(quiet))
    for line in voices:
        t = int(fields(line)["t"])
        common.expect("the voice %s is heard" % line, loudness(samples, rate, t, 400) > 1000)
    jumps = [int(fields(line)["t"]) for line in log if "state=Jump" in line]
    common.expect("the jump is heard", jumps and loudness(samples, rate, jumps[0], 400) > 1000)

    shots = sorted(name for name in os.listdir(folder) if name.startswith("Tssr") and name.endswith(".bmp"))
    shot_lines = [line for line in log if line.startswith("shot ")]
    common.require("the shots were written", len(shots) == len(shot_lines) == 8, "%s %s" % (shots, shot_lines))
    first = read_bmp(os.path.join(folder, shots[0]))
    common.require("shot size", (first.width, first.height) == (640, 480))
    moved = 0
    previous = None
    for name, line in zip(shots, shot_lines):
        x, y = (int(v) for v in fields(line)["hero"].split(","))
        common.expect("the hero is on the screen in %s" % name, 0 <= x < 640 and 0 <= y < 480, line)
        moved += previous is not None and (x, y) != previous
        previous = (x, y)
    common.expect("the hero moves between shots", moved >= 4)


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    mode = int(sys.argv[3])
    with tempfile.TemporaryDirectory() as folder:
        log = run(dist, tool, mode, folder)
        if os.environ.get("HERO_VIEWER_LOG"):
            with open(os.environ["HERO_VIEWER_LOG"], "w") as f:
                f.write("\n".join(log))
        check(folder, log, mode)
    common.report("hero viewer mode %d: a scripted run through the hero's actions, shots and sounds" % mode)


if __name__ == "__main__":
    main()
