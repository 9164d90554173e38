#!/usr/bin/env python3
"""Quick key taps through the window system: input_demo runs in the SDL window under Xvfb and
xdotool taps Q ten times without a hold (its usual 12 ms a key), then W as an end mark. The program
hands key changes out in the order they came, so once its log shows W pressed, every tap of Q
before it has been read: the log must show ten presses and ten releases of Q by then. The taps come
once while the program runs and once while it is stopped (SIGSTOP, a frame far slower than the
taps), so that all of them wait in the window system for one read. Skipped (exit code 77) when Xvfb
cannot start.

  input_demo_window.py <input_demo>
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

import common
from support.window import LogReader, xdotool

WINDOW_TITLE = "Input demo"
TAPS = 10
KEY_Q = 16  # the keyboard codes the program logs
KEY_W = 17


def find_window(env, process):
    """The id of the program's window once it shows; stops the script when the program ends first."""
    deadline = time.time() + common.limit(30)
    while time.time() < deadline:
        found = common.run(["xdotool", "search", "--onlyvisible", "--name", WINDOW_TITLE], env=env,
                           capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        if process.poll() is not None:
            common.require("the program runs until its window shows", False,
                           f"status {process.returncode}\n{process.stderr.read()[-2000:]}")
        time.sleep(0.2)
    common.require("a window appears", False)


def tap_through(env, log, stall=None):
    """Taps Q TAPS times and then W; answers the lines the program logged up to W's press. With
    `stall`, the program is stopped around the taps: stall(True) before, stall(False) after."""
    start = len(log.lines)
    log.seen = start
    if stall:
        stall(True)
    try:
        xdotool(env, "key", *["q"] * TAPS, "w")
    finally:
        if stall:
            stall(False)
    end = log.wait_for(f"press kb {KEY_W}", 60)
    log.wait_for(f"release kb {KEY_W}", 60)
    return log.lines[start:end]


def main():
    program = os.path.abspath(sys.argv[1])
    with common.virtual_display() as display, tempfile.TemporaryDirectory() as folder:
        env = common.window_environment(display, folder)
        process = subprocess.Popen([program, "--frames", "1000000"], env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        log = LogReader(process.stdout)
        try:
            window = find_window(env, process)
            xdotool(env, "windowfocus", "--sync", window)
            # Once the program runs its frames its keyboard is acquired: a first tap shows it reads keys.
            log.wait_for("frame ", 60)
            xdotool(env, "key", "w")
            log.wait_for(f"press kb {KEY_W}", 60)
            log.wait_for(f"release kb {KEY_W}", 60)

            def stall(stopped):
                process.send_signal(signal.SIGSTOP if stopped else signal.SIGCONT)

            for case, stalled in (("while the program runs", None), ("while the program is stopped", stall)):
                lines = tap_through(env, log, stalled)
                for edge, edges in (("press", "presses"), ("release", "releases")):
                    common.expect_equal(f"{edges} of Q logged from {TAPS} taps {case}",
                                        lines.count(f"{edge} kb {KEY_Q}"), TAPS)
        finally:
            process.send_signal(signal.SIGCONT)
            common.end(process, "input_demo")
            log.thread.join(timeout=10)
    common.report("input demo window ok")


if __name__ == "__main__":
    main()
