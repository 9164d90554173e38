#!/usr/bin/env python3
"""End-to-end check of the real window: EngineTestApp's gadget screen runs with the SDL backend
under Xvfb, and xdotool moves the X pointer, clicks and types into the window. The log must show
the same entries as a headless run of the same actions (button clicked, text typed, also in taps
quicker than a frame, slider moved), and an F12 shot taken in the window must equal the headless shot of that state.
Skipped (exit code 77) when Xvfb cannot start.

  gadget_window.py <dist> <install tool>
"""
import os
import sys
import tempfile
import time

import common
from common import read_bmp
from support.window import LogReader, find_window, prepare, run, shown_windows, xdotool


# The actions, as steps of (kind, arguments): pointer moves are relative, as the headless mouse
# reads them, and start from the top left corner, where the screen keeps the pointer. In the window
# the X pointer is put where they lead, and the game's pointer must be there.
HOME = ("move", -4000, -4000)
# Quick taps of one key, each released at once and all within a frame or two: every one is typed.
TAPS = 8
# ("await", text) waits in the window run until the log shows the line (the headless run keeps
# its own time), so that a slow machine cannot lose a press between two frames.
ACTIONS = [
    HOME, ("move", 100, 76), ("await", "PUSH focus on"),        # the button
    ("down", 1), ("await", "PUSH clicked"), ("up", 1),
    HOME, ("move", 100, 258), ("await", "EDIT focus on"),       # the edit field
    ("down", 1), ("await", "EDIT editing on"), ("up", 1),
    ("keydown", "LSHIFT"), ("keydown", "H"), ("await", 'EDIT text "H"'), ("keyup", "H"), ("keyup", "LSHIFT"),
    ("keydown", "I"), ("await", 'EDIT text "Hi"'), ("keyup", "I"),
    ("tap", "I", TAPS), ("await", 'EDIT text "Hi%s"' % ("i" * TAPS)),  # taps quicker than a frame
    ("keydown", "RETURN"), ("await", "EDIT editing off"), ("keyup", "RETURN"),
    HOME, ("move", 46, 310), ("wait",), ("wait",),             # the slider's thumb
    ("down", 1), ("wait",), ("move", 25, 0), ("move", 25, 0), ("await", "HSLIDER value 26"), ("up", 1),
    HOME, ("move", 600, 420), ("wait",), ("wait",),            # away from every gadget: a still picture
    ("keydown", "F12"), ("await", "shot "), ("keyup", "F12"),
]
EXPECTED = ["PUSH clicked", "EDIT editing on", 'EDIT text "Hi"', 'EDIT text "Hi%s"' % ("i" * TAPS), "EDIT editing off",
            "HSLIDER value 26"]

XDOTOOL_KEYS = {"LSHIFT": "Shift_L", "H": "h", "I": "i", "RETURN": "Return", "F12": "F12"}
STEP_MS = 200
SCREEN = (640, 480)  # the screen's pixels, which the window shows one to one
FRAME_MS = 59  # the screen's frame period, rounded up


def headless_script():
    lines = ["0 activate"]
    t = 300
    for action in ACTIONS:
        kind = action[0]
        if kind == "move":
            lines.append("%d mousemove %d %d" % (t, action[1], action[2]))
        elif kind in ("down", "up"):
            lines.append("%d mouse%s 0" % (t, kind))
        elif kind in ("keydown", "keyup"):
            lines.append("%d %s %s" % (t, kind, action[1]))
        elif kind == "tap":
            lines += ["%d keydown %s\n%d keyup %s" % (t, action[1], t, action[1])] * action[2]
            t += 2 * action[2] * FRAME_MS  # the taps are handed out one change a frame
        elif kind == "await":
            continue
        t += STEP_MS
    lines.append("%d close" % (t + STEP_MS))
    return "\n".join(lines) + "\n"


def drive_window(display, window, log):
    """The actions through the X server; each waits for the frames that take it in. Moves put the X
    pointer where the headless run's relative moves lead, in the window's client area."""
    x = y = 0
    for action in ACTIONS:
        kind = action[0]
        if kind == "move":
            x = min(max(x + action[1], 0), SCREEN[0] - 1)
            y = min(max(y + action[2], 0), SCREEN[1] - 1)
            xdotool(display, "mousemove", "--window", window, str(x), str(y))
        elif kind in ("down", "up"):
            xdotool(display, "mouse" + kind, str(action[1]))
        elif kind in ("keydown", "keyup"):
            xdotool(display, kind, XDOTOOL_KEYS[action[1]])
        elif kind == "tap":
            # xdotool's usual 12 ms a tap; SDL takes a release and a press within 2 ms for a repeat.
            xdotool(display, "key", "--delay", "12", *[XDOTOOL_KEYS[action[1]]] * action[2])
        elif kind == "await":
            log.wait_for(action[1], 60)
            continue
        time.sleep(STEP_MS / 1000)


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    with common.virtual_display() as display:
        with tempfile.TemporaryDirectory() as root:
            base = dict(os.environ)
            for name in ("WAYLAND_DISPLAY", "PLATFORM_DISPLAY_MODES", "PLATFORM_INPUT_SCRIPT",
                         "PLATFORM_FIXED_STEP_MS"):
                base.pop(name, None)

            # The headless run of the same actions.
            quiet = os.path.join(root, "headless")
            env = dict(base, PLATFORM_BACKEND="headless", PLATFORM_REGISTRY=os.path.join(root, "registry.txt"),
                       PLATFORM_INPUT_SCRIPT=os.path.join(root, "script.txt"), PLATFORM_FIXED_STEP_MS="5")
            env.pop("DISPLAY", None)
            with open(env["PLATFORM_INPUT_SCRIPT"], "w") as f:
                f.write(headless_script())
            prepare(quiet, dist, tool, env)
            process = run(quiet, env, ["menutest"])
            out, err = process.communicate(timeout=common.limit(120))
            common.require("the headless run", process.returncode == 0, f"status {process.returncode}\n{out}\n{err}")
            headless_log = out.splitlines()

            # The same actions through the X server into the SDL window.
            shown = os.path.join(root, "window")
            env = dict(base, PLATFORM_BACKEND="sdl", DISPLAY=display, SDL_AUDIODRIVER="dummy",
                       PLATFORM_REGISTRY=os.path.join(root, "registry.txt"))
            prepare(shown, dist, tool, env)
            process = run(shown, env, ["menutest"])
            log = LogReader(process.stdout)
            try:
                found = find_window(env, process)
                xdotool(env, "windowfocus", "--sync", found)
                log.wait_for("state 0", 30)
                common.expect_equal("the shown windows once the screen runs", shown_windows(env), [found])
                drive_window(env, found, log)
                common.wait_for_shots(shown, 1, process)
            finally:
                common.end(process, "the window's program")
                log.thread.join(timeout=10)
                err = process.stderr.read()
            window_log = log.lines

            for line in EXPECTED:
                common.expect(f"headless: {line!r}", line in headless_log, str(headless_log))
                common.expect(f"window: {line!r}", line in window_log, f"{window_log}\n{err}")
            # The slider ends on the same value in both runs, whatever frames the drag fell into.
            last = [[line for line in log if line.startswith("HSLIDER value")][-1:] for log in (headless_log,
                                                                                                window_log)]
            common.expect("the slider's last value is the headless run's", last[0] and last[0] == last[1], str(last))

            shots = [os.path.join(folder, "Tssr0000.bmp") for folder in (quiet, shown)]
            for shot in shots:
                common.require(f"{shot} written", os.path.exists(shot), str(window_log))
            a, b = (read_bmp(shot) for shot in shots)
            common.require("the shots' sizes agree", (a.width, a.height, a.bits) == (b.width, b.height, b.bits),
                           f"{(a.width, a.height, a.bits)} and {(b.width, b.height, b.bits)}")
            differing = sum(1 for row_a, row_b in zip(a.rows, b.rows) for p, q in zip(row_a, row_b) if p != q)
            common.expect_equal("pixels where the window's shot differs from the headless one", differing, 0)
    common.report("gadget window ok")


if __name__ == "__main__":
    main()
