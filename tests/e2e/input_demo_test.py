#!/usr/bin/env python3
"""Drives input_demo headless with an input script and checks its frame log: keyboard direction
codes for every key combination, button edges across frames, the mouse point kept on the screen,
joystick enumeration, dead zone and scaling, the virtual joystick's direction and the
program-driven input merged with its direction source.

usage: input_demo_test.py <input_demo>
"""
import os
import re
import sys
import tempfile

import common

PHASE_MS = 200
TAPS = 8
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
    # Taps of Q (no virtual button's key), each released at once, all between two frames: one press
    # and one release a frame each.
    lines += [f"{t} keydown Q", f"{t} keyup Q"] * TAPS
    t += 2 * PHASE_MS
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

    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "input.txt")
        with open(path, "w") as f:
            f.write(script)
        env = dict(os.environ, PLATFORM_BACKEND="headless", PLATFORM_INPUT_SCRIPT=path, PLATFORM_FIXED_STEP_MS="1",
                   PLATFORM_REGISTRY=os.path.join(folder, "registry.txt"))
        run = common.run([demo, "--frames", "2000"], env=env, capture_output=True, text=True, timeout=120)
    common.expect(f"exit status {run.returncode}: {run.stderr}", run.returncode == 0)
    frames, edges, header = parse(run.stdout)
    common.expect("the run did not end", frames and header[-1] == "end")
    common.expect("the close event did not end the run", len(frames) < 2000)

    # Force-feedback joysticks are preferred: the plain one is not listed.
    common.expect(f"joystick count: {header}", "joysticks 1" in header)
    common.expect(f"joystick: {header}", 'joystick "Rumble Pad" buttons 8' in header)

    def frames_in(start, end):
        return [f for f in frames if start + MARGIN_MS <= f["t"] < end - MARGIN_MS]

    for start, end, kind, data in phases:
        inside = frames_in(start, end)
        common.expect(f"too few frames in {start}..{end}", len(inside) >= 3)
        for f in inside:
            if kind == "kb":
                common.expect(f"t {f['t']}: keyboard direction {f['kb']}, expected {data}", f["kb"] == data)
            else:
                axis, expected = data
                common.expect(f"t {f['t']}: joystick axis {f['joyaxis']}, expected {axis}",
                              abs(f["joyaxis"][0] - axis) < 0.006)
                common.expect(f"t {f['t']}: joystick direction {f['joy']}, expected {expected}", f["joy"] == expected)

    # Every frame: the virtual joystick takes the first source with a direction (the joystick
    # before the mouse), never a combination; the program-driven input shows its source's.
    for f in frames:
        expected = f["joy"] if f["joy"] else f["mouse"]
        common.expect(f"frame {f['frame']}: virtual direction {f['vj']}, expected {expected}", f["vj"] == expected)
        common.expect(f"frame {f['frame']}: program input direction {f['ai']} vs {f['vj']}", f["ai"] == f["vj"])
        x, y = f["point"]
        common.expect(f"frame {f['frame']}: mouse point {f['point']} off the screen", 0 <= x <= 639 and 0 <= y <= 479)
    both = [f for f in frames if f["joy"] == 5 and f["mouse"] == 9]
    common.expect(f"stick left with the mouse down: {both}", len(both) == 1 and both[0]["vj"] == 5)

    def edge_frames(what, device, code):
        return [frame for frame, w, d, c in edges if (w, d, c) == (what, device, code)]

    def t_of(frame):
        return frames[frame]["t"]

    # Space held across many frames: one press, one release, on the keyboard, the virtual pad
    # (button 3) and through the program input's source.
    for device, code in [("kb", 57), ("vj", 3), ("ai", 3)]:
        pressed = edge_frames("press", device, code)
        released = edge_frames("release", device, code)
        common.expect(f"{device} {code}: presses {pressed}, releases {released}",
                      len(pressed) == 1 and len(released) == 1)
        if pressed and released:
            common.expect(f"{device} {code}: held only {released[0] - pressed[0]} frames",
                          released[0] - pressed[0] >= 10)
            common.expect(f"{device} {code}: pressed before the key went down", t_of(pressed[0]) >= marks["space"])
    # Joystick button 5 is virtual button 5; it goes up while Space is still held.
    common.expect("joystick button 5",
                  len(edge_frames("press", "joy", 5)) == 1 and len(edge_frames("press", "vj", 5)) == 1)
    common.expect("joystick button 5 release", len(edge_frames("release", "joy", 5)) == 1)

    taps = edge_frames("press", "kb", 16)
    common.expect(f"taps of Q: presses in frames {taps}", len(taps) == TAPS)
    common.expect("taps of Q: releases", len(edge_frames("release", "kb", 16)) == TAPS)

    # Z makes the program hold its button 20 for 300 ms from the frame in which Z was pressed.
    z = edge_frames("press", "kb", 44)
    held = edge_frames("press", "ai", 20)
    up = edge_frames("release", "ai", 20)
    common.expect(f"hold: z {z}, press {held}, release {up}", len(z) == 1 and held == [z[0] + 1] and len(up) == 1)
    if len(z) == 1 and len(up) == 1:
        start = t_of(z[0])
        common.expect(f"hold released at {t_of(up[0]) - start} ms",
                      t_of(up[0]) - start >= 300 and t_of(up[0] - 1) - start < 300)

    # Mouse movement: direction and axes of single moves, and the point clamped to the last pixel.
    moves = {f["delta"]: f for f in frames if f["delta"] != (0, 0)}
    common.expect("mouse (10,-4) is right", (10, -4) in moves and moves[(10, -4)]["mouse"] == 13)
    common.expect("mouse (10,-5) is up-right", (10, -5) in moves and moves[(10, -5)]["mouse"] == 15)
    common.expect("mouse axes of (10,-5)", (10, -5) in moves and moves[(10, -5)]["mouseaxis"] == (1.0, -0.5))
    common.expect("mouse point at the top left", (-1000, -1000) in moves and moves[(-1000, -1000)]["point"] == (0, 0))
    common.expect("mouse point at the last pixel", (5000, 5000) in moves and moves[(5000, 5000)]["point"] == (639, 479))
    common.expect("mouse point moves back", (-100, 0) in moves and moves[(-100, 0)]["point"] == (539, 479))
    mouse_presses = edge_frames("press", "mouse", 0)
    mouse_releases = edge_frames("release", "mouse", 0)
    common.expect("mouse button 0 edges", len(mouse_presses) == 1 and len(mouse_releases) == 1)
    common.expect("mouse button 0 is virtual button 0", edge_frames("press", "vj", 0) == mouse_presses)

    common.report(f"input: {len(frames)} frames, {len(edges)} edges as scripted")


if __name__ == "__main__":
    main()
