#!/usr/bin/env python3
"""Drives input_demo headless with an input script and checks its frame log: keyboard direction
codes for every key combination, button edges across frames, the mouse point kept on the screen,
joystick enumeration, dead zone and scaling, the virtual joystick's direction and the
program-driven input merged with its direction source.

usage: input_demo_test.py <input_demo>
"""
import os
import re
import subprocess
import sys
import tempfile

PHASE_MS = 200
MARGIN_MS = 15

# Keyboard combinations: the keys held through one phase and the direction they show.
KEY_PHASES = [
    (["UP"], 1), (["DOWN"], 9), (["LEFT"], 5), (["RIGHT"], 13),
    (["UP", "LEFT"], 3), (["UP", "RIGHT"], 15), (["DOWN", "LEFT"], 7), (["DOWN", "RIGHT"], 11),
    (["UP", "DOWN"], 0), (["LEFT", "RIGHT"], 0), (["UP", "DOWN", "LEFT"], 0),
    (["HOME"], 3), (["PRIOR"], 15), (["END"], 7), (["NEXT"], 11), (["HOME", "RIGHT"], 3),
    (["NEXT", "UP", "DOWN"], 11),
]

# Joystick X positions (raw) held through one phase: the scaled axis and the direction.
STICK_PHASES = [(6000, 0.0, 0), (-6500, 0.0, 0), (32767, 1.0, 13), (-16000, -0.36, 5), (-32768, -1.0, 5)]


def build_script():
    # Joystick 0 is plain, joystick 1 has force feedback and is the one the program takes.
    lines = ["0 joystick plain 4 Plain Pad", "0 joystick ff 8 Rumble Pad"]
    phases = []  # (start, end, kind, data)
    t = PHASE_MS
    for keys, expected in KEY_PHASES:
        lines += [f"{t} keydown {k}" for k in keys]
        lines += [f"{t + PHASE_MS} keyup {k}" for k in keys]
        phases.append((t, t + PHASE_MS, "kb", expected))
        t += PHASE_MS + 50
    for raw, axis, expected in STICK_PHASES:
        lines.append(f"{t} joyaxis 1 x {raw}")
        phases.append((t, t + PHASE_MS, "joy", (axis, expected)))
        t += PHASE_MS
    # Stick held left while the mouse moves down: the stick's direction must win.
    lines.append(f"{t} mousemove 0 30")
    t += PHASE_MS
    lines.append(f"{t} joyaxis 1 x 0")
    t += PHASE_MS
    marks = {}
    marks["space"] = t
    lines += [f"{t} keydown SPACE", f"{t + 3 * PHASE_MS} keyup SPACE", f"{t} joydown 1 5", f"{t + PHASE_MS} joyup 1 5"]
    t += 4 * PHASE_MS
    marks["z"] = t
    lines += [f"{t} keydown Z", f"{t + 50} keyup Z"]
    t += 3 * PHASE_MS
    for dx, dy in [(10, -4), (10, -5), (-1000, -1000), (5000, 5000), (-100, 0)]:
        lines.append(f"{t} mousemove {dx} {dy}")
        t += PHASE_MS // 2
    lines += [f"{t} mousedown 0", f"{t + PHASE_MS} mouseup 0"]
    t += 2 * PHASE_MS
    lines.append(f"{t} close")
    return "\n".join(lines) + "\n", phases, marks


FRAME = re.compile(r"frame (\d+) t (\d+) kb (\d+) mouse (\d+) joy (\d+) vj (\d+) ai (\d+) point (-?\d+),(-?\d+) "
                   r"delta (-?\d+),(-?\d+) mouseaxis (-?[\d.]+),(-?[\d.]+) joyaxis (-?[\d.]+),(-?[\d.]+)$")


def parse(log):
    frames, edges, header = [], [], []
    for line in log.splitlines():
        m = FRAME.match(line)
        if m:
            g = m.groups()
            frames.append({
                "frame": int(g[0]), "t": int(g[1]), "kb": int(g[2]), "mouse": int(g[3]), "joy": int(g[4]),
                "vj": int(g[5]), "ai": int(g[6]), "point": (int(g[7]), int(g[8])), "delta": (int(g[9]), int(g[10])),
                "mouseaxis": (float(g[11]), float(g[12])), "joyaxis": (float(g[13]), float(g[14]))})
        elif line.startswith(("press ", "release ")):
            what, device, code = line.split()
            edges.append((frames[-1]["frame"], what, device, int(code)))
        else:
            header.append(line)
    return frames, edges, header


def main():
    demo = sys.argv[1]
    script, phases, marks = build_script()
    failures = []

    def check(condition, text):
        if not condition:
            failures.append(text)

    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "input.txt")
        with open(path, "w") as f:
            f.write(script)
        env = dict(os.environ, PLATFORM_BACKEND="headless", PLATFORM_INPUT_SCRIPT=path, PLATFORM_FIXED_STEP_MS="1",
                   PLATFORM_REGISTRY=os.path.join(folder, "registry.txt"))
        run = subprocess.run([demo, "--frames", "2000"], env=env, capture_output=True, text=True, timeout=120)
    check(run.returncode == 0, f"exit status {run.returncode}: {run.stderr}")
    frames, edges, header = parse(run.stdout)
    check(frames and header[-1] == "end", "the run did not end")
    check(len(frames) < 2000, "the close event did not end the run")

    # Force-feedback joysticks are preferred: the plain one is not listed.
    check("joysticks 1" in header, f"joystick count: {header}")
    check('joystick "Rumble Pad" buttons 8' in header, f"joystick: {header}")

    def frames_in(start, end):
        return [f for f in frames if start + MARGIN_MS <= f["t"] < end - MARGIN_MS]

    for start, end, kind, data in phases:
        inside = frames_in(start, end)
        check(len(inside) >= 3, f"too few frames in {start}..{end}")
        for f in inside:
            if kind == "kb":
                check(f["kb"] == data, f"t {f['t']}: keyboard direction {f['kb']}, expected {data}")
            else:
                axis, expected = data
                check(abs(f["joyaxis"][0] - axis) < 0.006, f"t {f['t']}: joystick axis {f['joyaxis']}, expected {axis}")
                check(f["joy"] == expected, f"t {f['t']}: joystick direction {f['joy']}, expected {expected}")

    # Every frame: the virtual joystick takes the first source with a direction (the joystick
    # before the mouse), never a combination; the program-driven input shows its source's.
    for f in frames:
        expected = f["joy"] if f["joy"] else f["mouse"]
        check(f["vj"] == expected, f"frame {f['frame']}: virtual direction {f['vj']}, expected {expected}")
        check(f["ai"] == f["vj"], f"frame {f['frame']}: program input direction {f['ai']} vs {f['vj']}")
        x, y = f["point"]
        check(0 <= x <= 639 and 0 <= y <= 479, f"frame {f['frame']}: mouse point {f['point']} off the screen")
    both = [f for f in frames if f["joy"] == 5 and f["mouse"] == 9]
    check(len(both) == 1 and both[0]["vj"] == 5, f"stick left with the mouse down: {both}")

    def edge_frames(what, device, code):
        return [frame for frame, w, d, c in edges if (w, d, c) == (what, device, code)]

    def t_of(frame):
        return frames[frame]["t"]

    # Space held across many frames: one press, one release, on the keyboard, the virtual pad
    # (button 3) and through the program input's source.
    for device, code in [("kb", 57), ("vj", 3), ("ai", 3)]:
        pressed = edge_frames("press", device, code)
        released = edge_frames("release", device, code)
        check(len(pressed) == 1 and len(released) == 1, f"{device} {code}: presses {pressed}, releases {released}")
        if pressed and released:
            check(released[0] - pressed[0] >= 10, f"{device} {code}: held only {released[0] - pressed[0]} frames")
            check(t_of(pressed[0]) >= marks["space"], f"{device} {code}: pressed before the key went down")
    # Joystick button 5 is virtual button 5; it goes up while Space is still held.
    check(len(edge_frames("press", "joy", 5)) == 1 and len(edge_frames("press", "vj", 5)) == 1, "joystick button 5")
    check(len(edge_frames("release", "joy", 5)) == 1, "joystick button 5 release")

    # Z makes the program hold its button 20 for 300 ms from the frame in which Z was pressed.
    z = edge_frames("press", "kb", 44)
    held = edge_frames("press", "ai", 20)
    up = edge_frames("release", "ai", 20)
    check(len(z) == 1 and held == [z[0] + 1] and len(up) == 1, f"hold: z {z}, press {held}, release {up}")
    if len(z) == 1 and len(up) == 1:
        start = t_of(z[0])
        check(t_of(up[0]) - start >= 300 and t_of(up[0] - 1) - start < 300,
              f"hold released at {t_of(up[0]) - start} ms")

    # Mouse movement: direction and axes of single moves, and the point clamped to the last pixel.
    moves = {f["delta"]: f for f in frames if f["delta"] != (0, 0)}
    check((10, -4) in moves and moves[(10, -4)]["mouse"] == 13, "mouse (10,-4) is right")
    check((10, -5) in moves and moves[(10, -5)]["mouse"] == 15, "mouse (10,-5) is up-right")
    check((10, -5) in moves and moves[(10, -5)]["mouseaxis"] == (1.0, -0.5), "mouse axes of (10,-5)")
    check((-1000, -1000) in moves and moves[(-1000, -1000)]["point"] == (0, 0), "mouse point at the top left")
    check((5000, 5000) in moves and moves[(5000, 5000)]["point"] == (639, 479), "mouse point at the last pixel")
    check((-100, 0) in moves and moves[(-100, 0)]["point"] == (539, 479), "mouse point moves back")
    mouse_presses = edge_frames("press", "mouse", 0)
    mouse_releases = edge_frames("release", "mouse", 0)
    check(len(mouse_presses) == 1 and len(mouse_releases) == 1, "mouse button 0 edges")
    check(edge_frames("press", "vj", 0) == mouse_presses, "mouse button 0 is virtual button 0")

    for failure in failures[:40]:
        print("FAIL:", failure)
    print(f"{len(frames)} frames, {len(edges)} edges, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
