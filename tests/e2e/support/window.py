"""Programs in the SDL window under Xvfb, driven by xdotool: their windows found and shown, keys
pressed, and their debug output read as it comes (`LogReader`)."""
import os
import shutil
import subprocess
import threading
import time

import common


APP = "EngineTestApp"
WINDOW_TITLE = "Zorby and the Kluft Demo"


def xdotool(display, *args):
    common.run(["xdotool", *args], env=display, check=True, timeout=10, stdout=subprocess.PIPE)


class LogReader:
    """Collects the program's standard output on a thread, so that the test can wait for lines."""

    def __init__(self, stream):
        self.lines = []
        # The frames the program names, kept apart from its other lines.
        self.frames = common.FrameCounter()
        self.ended = False
        self.changed = threading.Condition()
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for line in stream:
            line = line.rstrip("\n")
            with self.changed:
                if not self.frames.take(line):
                    self.lines.append(line)
                self.changed.notify_all()
        with self.changed:
            self.ended = True
            self.changed.notify_all()

    def wait_frames(self, count):
        """Waits until the program has run `count` more frames."""
        self.frames.wait(self.changed, count, "the window's program", lambda: self.ended)

    def wait_for(self, start, timeout):
        """Waits until a line after the first `seen` ones starts with `start`; answers its index."""
        timeout = common.limit(timeout)
        deadline = time.time() + timeout
        with self.changed:
            while True:
                index = self.logged(start)
                if index is not None:
                    return index
                left = deadline - time.time()
                common.require("%r in the window's log within %d s" % (start, timeout), left > 0, str(self.lines))
                self.changed.wait(left)

    def logged(self, start):
        """As wait_for, without waiting: the index of the line, or None while there is none."""
        with self.changed:
            for index in range(self.seen, len(self.lines)):
                if self.lines[index].startswith(start):
                    self.seen = index + 1
                    return index
        return None

    seen = 0


def press_keys(env, log, presses):
    """Presses each key of `presses` ((xdotool key, log line) pairs) and holds it until the program's
    log shows the line that says it took the key in, so that a slow machine cannot lose a press
    between two frames."""
    for key, taken in presses:
        xdotool(env, "keydown", key)
        log.wait_for(taken, 60)
        xdotool(env, "keyup", key)
        time.sleep(0.2)


def shown_windows(env):
    """The ids of the shown windows with the program's title."""
    found = common.run(["xdotool", "search", "--onlyvisible", "--name", WINDOW_TITLE], env=env, capture_output=True,
                       text=True)
    return found.stdout.split()


def find_window(env, process, timeout=30):
    """Answers the id of the program's window once it shows; stops the script when it does not, or
    when the program (`process`, its standard error a pipe) ends first."""
    deadline = time.time() + common.limit(timeout)
    while time.time() < deadline:
        shown = shown_windows(env)
        if shown:
            return shown[0]
        if process.poll() is not None:
            common.require("a window appears", False, "the program ended first, status %d\n%s"
                           % (process.returncode, process.stderr.read()[-2000:]))
        time.sleep(0.2)
    common.require("a window appears", False)


def run(folder, env, args):
    """Runs the program from a copy in `folder`, where its screen shots land."""
    program = os.path.join(folder, APP)
    return subprocess.Popen([program, *args], env=env, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True)


def prepare(folder, dist, tool, env):
    os.makedirs(folder, exist_ok=True)
    common.install(tool, dist, env, cdrom=os.path.join(folder, "cd") + "/")
    shutil.copy2(os.path.join(dist, APP), os.path.join(folder, APP))
