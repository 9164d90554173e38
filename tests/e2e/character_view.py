#!/usr/bin/env python3
"""End-to-end check of the animated 3D objects: EngineTestApp's character viewer shows the hero
"Zorby.x" with its character file between two cheeses (one standing on snippet "0", one turning on
snippet "1"), plays a list of snippets through the transitions of the character file, hides an
effect part by frame name, swaps a texture and turns the hero, and logs every step.

headless <dist> <install tool> <render mode>: a fixed time step, checked from the log and the F12
shots:
- every step's snippet, frame, event and transition state of all three objects equals a replay of
  the loop-mode and transition rules written here from the character files' text;
- the hero arrives in the play list's snippets in order, and the last one, a jump, ends and holds;
- the figure's pixels move between shots of a running snippet and stay still in a held one, while
  the turning cheese moves; the hidden hat's red pixels are gone; the swapped texture changes only
  the standing cheese; the turn changes the figure;
- a second run, with the X files and character files taken away, reads the .kax, .kaa and .tmt
  caches that the first run wrote and gives the same log and byte-identical shots.

window <dist> <install tool>: the same screen in the SDL window under Xvfb; an F12 shot taken there
shows the figure. Skipped (exit code 77) when Xvfb cannot start.
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import common
from common import expect, read_bmp, require
from support.window import LogReader, find_window, xdotool

APP = "EngineTestApp"
SWITCHES = {0: [], 1: ["/M"], 2: ["/S"]}
PLAY_LIST = ["IDLE", "RUN", "STOP", "IDLE", "JUMP"]
TEXT_FILES = ["Zorby.x", "Zorby.met", "Cheeze01.x", "Cheeze01.met"]
CACHES = ["Zorby.kax", "Zorby.kaa", "Zorby.tmt", "Cheeze01.kax", "Cheeze01.kaa", "Cheeze01.tmt"]
# Two shots while the hero runs through its list, two once the jump holds, then one after each of
# H (hide the hat), X (swap the cheese's texture) and T (turn the hero).
SCRIPT = """0 activate
1500 keydown F12
1600 keyup F12
1800 keydown F12
1900 keyup F12
7000 keydown F12
7100 keyup F12
7400 keydown F12
7500 keyup F12
7700 keydown H
7800 keyup H
8000 keydown F12
8100 keyup F12
8300 keydown X
8400 keyup X
8600 keydown F12
8700 keyup F12
8900 keydown T
9000 keyup T
9200 keydown F12
9300 keyup F12
9600 close
"""
# Regions of the 640 x 480 picture as (left, top, right, bottom).
HERO = (220, 0, 420, 480)
STANDING_CHEESE = (40, 280, 220, 440)
TURNING_CHEESE = (420, 280, 600, 440)


# ---- the rules, replayed ----------------------------------------------------------------------

def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


TOLERANCE = f32(0.4)


def tokens(text):
    out = []
    for line in text.splitlines():
        if line.lstrip().startswith("#"):
            continue
        for word in line.replace("{", " { ").replace("}", " } ").split():
            out.append(word.upper())
    return out


def read_character(path):
    """The snippet and transition tables of a character file's text (the generated files' subset:
    every record complete, braces present)."""
    with open(path) as f:
        words = tokens(f.read())
    snippets, transitions = [], []
    i = 0

    def value(word):
        return f32(max(0.0, float(word)))

    while i < len(words):
        word = words[i]
        if word == "SNIPPET":
            record = {"name": words[i + 1], "start": 0.0, "stop": 0.0, "mode": "NONE", "keys": []}
            i += 2
            while words[i] != "}":
                if words[i] in ("START", "STOP"):
                    record[words[i].lower()] = value(words[i + 1])
                    i += 2
                elif words[i] == "LOOPMODE":
                    record["mode"] = words[i + 1]
                    i += 2
                elif words[i] == "FRAME":
                    require("FRAME is followed by TRANSITION", words[i + 2] == "TRANSITION", words[i:i + 4])
                    record["keys"].append((int(float(words[i + 1])), int(words[i + 3])))
                    i += 4
                else:
                    i += 1
            snippets.append(record)
        elif word == "TRANSITION" and i + 2 < len(words) and words[i + 2] == "{":
            record = {"name": words[i + 1], "target": "", "entry": 0.0, "target1": "BLANK"}
            i += 2
            while words[i] != "}":
                key = words[i]
                if key in ("START", "STOP", "ENTRYFRAME"):
                    record["entry" if key == "ENTRYFRAME" else key.lower()] = value(words[i + 1])
                    i += 2
                elif key in ("TARGETSNIPPET", "TARGET1"):
                    record["target" if key == "TARGETSNIPPET" else "target1"] = words[i + 1]
                    i += 2
                else:
                    i += 1
            transitions.append(record)
        i += 1
    return snippets, transitions


class Replay:
    """One object's snippet playback: the state that the log shows after each step."""

    def __init__(self, table):
        self.snippets, self.transitions = table
        self.index = 0
        self.frame = 0.0
        self.running = 0
        self.backward = 0
        self.pending = None
        self.name = None
        self.event = 0

    def find(self, name):
        for i, s in enumerate(self.snippets):
            if s["name"] == name.upper():
                return i
        raise common.Stop("no snippet %s" % name)

    def enter(self, index, frame):
        self.index = index
        self.name = self.snippets[index]["name"]
        self.frame = frame
        self.pending = None
        self.running = 0
        self.backward = 0

    def play(self, name):
        index = self.find(name)
        self.enter(index, self.snippets[index]["start"])

    def start(self, t):
        transition = self.transitions[t]
        self.pending = t
        self.frame = transition["start"]
        self.index = 0
        self.running = 1
        if self.frame >= transition["stop"]:
            self.play(transition["target"])
            self.frame = transition["entry"]

    def request(self, name):
        if self.running:
            return
        whole = math.floor(self.frame)
        for frame, t in self.snippets[self.index]["keys"]:
            if frame == whole and self.transitions[t]["target"] == name.upper():
                self.start(t)
                return

    def advance(self, factor):
        s = self.snippets[self.index]
        if self.pending is not None:
            t = self.transitions[self.pending]
            bound = t["stop"] if self.running else s["stop"]
            if self.frame >= f32(bound + TOLERANCE):
                self.enter(self.find(t["target"]), t["entry"])
                return True
            self.frame = f32(self.frame + factor)
            return False
        if s["mode"] == "LOOP":
            self.frame = f32(self.frame + factor)
            if self.frame > f32(s["stop"] + TOLERANCE):
                self.frame = s["start"]
                return True
            return False
        if s["mode"] == "PING-PONG":
            if not self.backward:
                self.frame = f32(self.frame + factor)
                if self.frame > f32(s["stop"] + TOLERANCE):
                    self.frame, self.backward = s["stop"], 1
                    return True
                return False
            self.frame = f32(self.frame - factor)
            if self.frame < s["start"]:
                self.frame, self.backward = s["start"], 0
                return True
            return False
        whole = math.floor(self.frame)
        for frame, t in s["keys"]:
            if not self.running and frame == whole and self.transitions[t]["target1"] == "*":
                self.pending = t
                return True
        self.frame = f32(self.frame + factor)
        if self.frame > f32(s["stop"] + TOLERANCE):
            self.frame = s["stop"]
            return True
        return False

    def step(self, factor):
        self.event = 1 if self.advance(factor) else 0
        if self.event and not self.running and self.pending is not None:
            self.start(self.pending)

    def state(self):
        return "%s@%r" % (self.name, self.frame)


def fields(line):
    return dict(part.split("=", 1) for part in line.split()[2:])


def logged_state(text):
    name, frame = text.rsplit("@", 1)
    return "%s@%r" % (name, f32(float(frame)))


def replay_log(log, art):
    """Replays every step of the log and compares; answers the steps' fields by step number."""
    hero = Replay(read_character(os.path.join(art, "Zorby.met")))
    cheeses = [Replay(read_character(os.path.join(art, "Cheeze01.met"))) for _ in range(2)]
    cheeses[0].play("0")
    cheeses[1].play("1")
    steps = {}
    mismatches = 0
    for line in log:
        words = line.split()
        if not words:
            continue
        if words[0] == "play":
            hero.play(words[1])
        elif words[0] == "request":
            hero.request(words[1])
            expect("request %s starts a transition in the replay" % words[1],
                   hero.pending is not None or hero.name == words[1].upper())
        elif words[0] == "step":
            f = fields(line)
            factor = f32(float(f["factor"]))
            for replay in [hero] + cheeses:
                replay.step(factor)
            pending = hero.transitions[hero.pending]["name"] if hero.pending is not None else "-"
            expected = (hero.state(), str(hero.event), str(hero.running), pending, cheeses[0].state(),
                        cheeses[1].state())
            got = (logged_state(f["hero"]), f["event"], f["running"], f["pending"], logged_state(f["cheese"]),
                   logged_state(f["spinner"]))
            if expected != got and mismatches < 5:
                common.fail("step %s equals the replay" % words[1], ": replay %s, log %s" % (expected, got))
            mismatches += expected != got
            steps[int(words[1])] = f
    expect("every step equals the replay", mismatches == 0, ": %d differ" % mismatches)
    return steps, hero


# ---- pictures ----------------------------------------------------------------------------------

class Shot:
    def __init__(self, path):
        bitmap = read_bmp(path)
        require("%s is 640 x 480" % path, (bitmap.width, bitmap.height) == (640, 480), (bitmap.width, bitmap.height))
        self.rows = [[bitmap.colour(x, y) for x in range(bitmap.width)] for y in range(bitmap.height)]

    def region(self, box):
        left, top, right, bottom = box
        return [self.rows[y][x] for y in range(top, bottom) for x in range(left, right)]


def changed(a, b, box):
    return sum(1 for p, q in zip(a.region(box), b.region(box)) if p != q)


def lit(colours):
    return sum(1 for c in colours if max(c) > 24)


def red_hat(c):
    """The lowest hat's red: red well above green and blue (the packs' orange has more green)."""
    return c[0] >= 80 and c[1] <= 0.35 * c[0] and c[2] <= 0.3 * c[0]


# ---- runs ---------------------------------------------------------------------------------------

def private_dist(dist, folder):
    """The installation tree with an art folder of its own, so that the caches the runs write stay
    in the test's folder: links to every file but the caches."""
    mine = os.path.join(folder, "dist")
    os.makedirs(os.path.join(mine, "ART"))
    for name in os.listdir(dist):
        if name != "ART":
            os.symlink(os.path.join(dist, name), os.path.join(mine, name))
    for name in os.listdir(os.path.join(dist, "ART")):
        if os.path.splitext(name)[1].lower() not in (".kax", ".kaa", ".tmt"):
            os.symlink(os.path.join(dist, "ART", name), os.path.join(mine, "ART", name))
    return mine


def prepare(folder, dist, tool, env):
    os.makedirs(folder, exist_ok=True)
    common.install(tool, dist, env, cdrom=os.path.join(folder, "cd") + "/")
    # Screen shots go to the program's folder: the program runs from a copy there.
    shutil.copy2(os.path.join(dist, APP), os.path.join(folder, APP))


def run_headless(root, name, dist, tool, mode):
    folder = os.path.join(root, name)
    env = common.headless_environment(root, SCRIPT)
    prepare(folder, dist, tool, env)
    result = common.run([os.path.join(folder, APP), "character", "snippets=" + ",".join(PLAY_LIST)] + SWITCHES[mode],
                        timeout=240, env=env, cwd=folder, capture_output=True, text=True, check=True)
    log = result.stdout.splitlines()
    shots = sorted(n for n in os.listdir(folder) if n.startswith("Tssr"))
    return log, [os.path.join(folder, n) for n in shots]


def check_headless(dist, tool, mode):
    with tempfile.TemporaryDirectory() as root:
        mine = private_dist(dist, root)
        art = os.path.join(mine, "ART")
        log, shot_files = run_headless(root, "first", mine, tool, mode)
        depth = 8 if mode == 1 else 16
        header = [line for line in log if line.startswith("character ")]
        expect("the display of render mode %d" % mode,
               header and header[0].startswith("character mode=%d display=640x480x%d " % (mode, depth)), header)
        steps, hero = replay_log(log, art)

        # The play list, in order; the jump ends and then holds on its last frame.
        arrivals = [line.split()[1] for line in log if line.startswith("arrive ")]
        common.expect_equal("the snippets the hero arrives in", arrivals, PLAY_LIST)
        jump_stop = hero.snippets[hero.find("JUMP")]["stop"]
        ended = [i for i, line in enumerate(log) if line == "ended JUMP"]
        expect("the jump ends once", len(ended) == 1)
        held = [fields(line) for line in log[ended[0]:] if line.startswith("step ")] if ended else []
        expect("the jump holds on frame %r" % jump_stop,
               len(held) > 20 and all(logged_state(f["hero"]) == "JUMP@%r" % jump_stop and f["event"] == "1"
                                             for f in held))

        # What each shot shows, from the log.
        shot_lines = [fields(line) for line in log if line.startswith("shot ")]
        if expect("seven shots logged and written", len(shot_lines) == 7 and len(shot_files) == 7,
                  (shot_lines, shot_files)):
            shots = [Shot(path) for path in shot_files]
            info = shot_lines
            running = [s for s in info[:2] if not s["hero"].startswith("JUMP")]
            expect("the first two shots are of a running snippet",
                   len(running) == 2 and info[0]["hero"] != info[1]["hero"], info[:2])
            expect("the later shots are of the held jump", all(s["hero"] == "JUMP@%g" % jump_stop for s in info[2:]),
                   info[2:])
            hero_pixels = lit(shots[0].region(HERO))
            expect("the figure is drawn", hero_pixels > 3000, ": %d pixels" % hero_pixels)
            moved = changed(shots[0], shots[1], HERO)
            expect("the running figure moves", moved > 200, ": %d pixels changed" % moved)
            still = changed(shots[2], shots[3], HERO)
            expect("the held figure stays still", still == 0, ": %d pixels changed" % still)
            turning = changed(shots[2], shots[3], TURNING_CHEESE)
            expect("the turning cheese moves", turning > 50, ": %d pixels changed" % turning)
            standing = changed(shots[2], shots[3], STANDING_CHEESE)
            expect("the standing cheese stays still", standing == 0, ": %d pixels changed" % standing)
            # H hides the hat: its red pixels are gone, the cheese stays.
            red_before = sum(1 for c in shots[3].region(HERO) if red_hat(c))
            red_after = sum(1 for c in shots[4].region(HERO) if red_hat(c))
            expect("the hidden hat's red pixels are gone",
                   info[4]["hidden"] == "1" and red_before > 100 and red_after == 0,
                   ": %d before hiding, %d after" % (red_before, red_after))
            expect("hiding the hat leaves the cheese", changed(shots[3], shots[4], STANDING_CHEESE) == 0)
            # X swaps the standing cheese's texture and nothing else.
            swapped = changed(shots[4], shots[5], STANDING_CHEESE)
            expect("the swapped texture shows on the cheese", info[5]["swapped"] == "1" and swapped > 100,
                   ": %d pixels changed" % swapped)
            expect("the swap leaves the figure", changed(shots[4], shots[5], HERO) == 0)
            # T turns the hero.
            turned = changed(shots[5], shots[6], HERO)
            expect("the turn turns the figure", info[6]["heading"] != info[5]["heading"] and turned > 500,
                   ": %d pixels changed" % turned)

        # The second run reads the caches of the first: the text files are taken away.
        for name in CACHES:
            expect("the first run wrote %s" % name, os.path.exists(os.path.join(art, name)))
        for name in TEXT_FILES:
            os.remove(os.path.join(art, name))
        second_log, second_shots = run_headless(root, "second", mine, tool, mode)
        expect("the second run logs the same", second_log == log)
        expect("the second run takes as many shots", len(second_shots) == len(shot_files), len(second_shots))
        for a, b in zip(shot_files, second_shots):
            with open(a, "rb") as fa, open(b, "rb") as fb:
                expect("%s is the same in the second run" % os.path.basename(a), fa.read() == fb.read())

    common.report("character view mode %d: every check passed" % mode)


def check_window(dist, tool):
    with common.virtual_display() as display:
        with tempfile.TemporaryDirectory() as root:
            mine = private_dist(dist, root)
            env = common.window_environment(display, root)
            folder = os.path.join(root, "window")
            prepare(folder, mine, tool, env)
            process = subprocess.Popen([os.path.join(folder, APP), "character"], env=env, cwd=folder,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            log = LogReader(process.stdout)
            try:
                xdotool(env, "windowfocus", "--sync", find_window(env, process))
                # The hero runs through its list in the window's own time; a shot while it runs.
                log.wait_for("arrive RUN", 60)
                xdotool(env, "keydown", "F12")
                log.wait_for("shot ", 30)
                xdotool(env, "keyup", "F12")
                common.wait_for_shots(folder, 1, process)
            finally:
                common.end(process, "the window's program")
                log.thread.join(timeout=10)
                err = process.stderr.read()
            shot = os.path.join(folder, "Tssr0000.bmp")
            require("the window took a shot", os.path.exists(shot), (log.lines[-5:], err[-2000:]))
            picture = Shot(shot)
            figure = lit(picture.region(HERO))
            suit = sum(1 for c in picture.region(HERO) if c[2] > 150 and c[2] > 2 * c[0])
            steps = [line for line in log.lines if line.startswith("step ")]
            expect("the window's shot shows the figure", figure > 3000 and suit > 500, (figure, suit))
            expect("the window ran its steps", len(steps) > 10, (len(steps), log.lines[-5:]))
    common.report("character window: every check passed")


def main():
    kind, dist, tool = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    if kind == "window":
        check_window(dist, tool)
    else:
        check_headless(dist, tool, int(sys.argv[4]))


if __name__ == "__main__":
    main()
