"""Zorby programs meeting in the lobby of a network session: the screens' buttons, a `Machine` that
runs one program on its own data and input (headless on a script, or in the SDL window driven by
xdotool), its installation copy, and the path to the session screen."""
import os
import shutil
import threading
import time

import common
from common import expect_equal, read_bmp, require
from support import zorby_menus
from support.net import BROADCAST, LineProcess
from support.window import shown_windows, xdotool
from support.zorby_in_window import take_shot


APP = "Zorby"


# The main menu, the connection screen and the name entry.
MULTIPLAYER = (320, 292)
TCP_IP_ROW = (240, 147)
CONNECTION_GO = (320, 372)
NAME_FIELD = (300, 314)
NAME_GO = (320, 372)
# The session screen: Start, Join, the first row of the list and the address field.
START = (125, 92)
JOIN = (125, 144)
FIRST_SESSION = (300, 146)


# The game-name dialog, centred: its name field, the arrow that adds a player, and Go.
GAME_NAME_FIELD = (360, 220)
MORE_PLAYERS = (354, 285)
GAME_NAME_GO = (455, 275)


CHARACTER_GO = (320, 370)


def colour_box(colour):
    return (83 + 30 * (colour // 4), 298 + 28 * (colour % 4))


# The lobby: the available list's rows, the chat entry and Go.
AVAILABLE_ROWS = [(240, 133 + 14 * i) for i in range(4)]


# The network message's OK button, centred low in its box.
MESSAGE_OK = (320, 296)


AWAY = (600, 20)
HOLD = 300
# How long any step of the test may take for its machine to get where the next one starts.
STEP_S = 120


class Actions:
    """What the players do, spelt out by the subclasses' presses, keys and waits."""

    def type(self, text):
        for c in text:
            if c == ".":
                self.key("PERIOD")
            elif c == " ":
                self.key("SPACE")
            elif c.isdigit():
                self.key(c)
            else:
                self.key(c.upper(), "LSHIFT")

    def retype(self, field, text, old_length):
        """Clicks the field, rubs out what it held and types the text."""
        self.click(field, wait=600)
        for _ in range(old_length):
            self.key("BACK")
        self.type(text)
        self.key("RETURN")

    def click(self, point, wait=300):
        self.goto(point, wait)
        self.press()

    def screen(self, name):
        """Waits until the program shows the screen: on a busy machine one may take seconds to come."""
        self.gate("screen-" + name)


class Path(Actions, zorby_menus.Path):
    """An input script built in steps of time, with gates where it waits for the test. Presses are
    held for HOLD ms: longer than a frame of a program on a busy machine."""

    def gate(self, name):
        self.at(self.step(100), "gate gate-" + name)

    def press(self):
        self.at(self.step(HOLD), "mousedown 0")
        self.at(self.step(HOLD), "mouseup 0")

    def double_click(self, point, wait=300):
        # Both presses held as long as a click's, within the second that makes them a double-click.
        self.goto(point, wait)
        for _ in range(2):
            self.at(self.step(150), "mousedown 0")
            self.at(self.step(HOLD), "mouseup 0")

    def key(self, name, *held):
        self.at(self.step(HOLD), *["keydown " + h for h in held], "keydown " + name)
        self.at(self.step(HOLD), "keyup " + name, *["keyup " + h for h in held])

    def hold(self, name, ms):
        self.at(self.step(300), "keydown " + name)
        self.at(self.step(ms), "keyup " + name)

    def quit(self):
        # The quit dialog opens with Yes under the pointer.
        self.at(self.step(500), "close")
        self.step(600)
        self.press()


class WindowPlayer(Actions):
    """The same actions as real pointer moves and key presses in a program's window (xdotool), made
    as they come on a thread of their own; a gate waits for its file. Each press and move waits for
    the program's frames (common.FrameCounter), not for time."""

    # The script's key names that X names otherwise.
    KEYSYMS = {"BACK": "BackSpace", "RETURN": "Return", "LSHIFT": "shift", "PERIOD": "period", "SPACE": "space",
               "RIGHT": "Right", "LEFT": "Left", "UP": "Up", "DOWN": "Down"}

    def __init__(self, env, folder, window, machine):
        self.env = env
        self.folder = folder
        self.window = window
        self.machine = machine
        self.shots = []

    def xdotool(self, *args):
        xdotool(self.env, *args)

    def step(self, ms):
        time.sleep(ms / 1000)

    def gate(self, name):
        path = os.path.join(self.folder, "gate-" + name)
        deadline = time.time() + common.limit(STEP_S * 3)
        while not os.path.exists(path):
            require(f"{self.machine.name}: gate {name} opens", time.time() < deadline)
            time.sleep(0.1)

    def goto(self, point, wait=200):
        self.step(wait)
        self.xdotool("mousemove", "--window", self.window, str(point[0]), str(point[1]))
        self.machine.wait_frames(common.FrameCounter.ROLLED_ON)

    def press(self):
        self.xdotool("mousedown", "1")
        self.machine.wait_frames(common.FrameCounter.READ)
        self.xdotool("mouseup", "1")
        self.machine.wait_frames(common.FrameCounter.READ)

    def double_click(self, point, wait=300):
        self.goto(point, wait)
        for _ in range(2):
            self.press()

    def keysym(self, name):
        return self.KEYSYMS.get(name, name.lower())

    def key(self, name, *held):
        # The held keys go down first and up last, and the program reads the downs before the ups
        # are made, so that a shift is down in the frame that reads its letter.
        keys = [self.keysym(k) for k in (*held, name)]
        for k in keys:
            self.xdotool("keydown", k)
        self.machine.wait_frames(common.FrameCounter.READ)
        for k in reversed(keys):
            self.xdotool("keyup", k)
        self.machine.wait_frames(common.FrameCounter.READ)

    def hold(self, name, ms):
        self.step(300)
        self.xdotool("keydown", self.keysym(name))
        self.step(ms)
        self.xdotool("keyup", self.keysym(name))

    def snap(self, label, wait=600):
        self.step(wait)
        take_shot(self.env, self.folder, len(self.shots))
        self.shots.append(label)
        self.step(400)

    def quit(self):
        # Without a window manager the window cannot be asked to close: the test ends the program.
        pass


class Machine(LineProcess):
    """One Zorby program in a folder of its own, with its copy of the installation, doing what
    `actions` does with a player: headless, an input script; on an X display, the real pointer and
    keys in its window."""

    def __init__(self, dist, tool, root, name, actions, missing=(), display=None, variables=None):
        """`variables` adds to the program's environment."""
        self.folder = os.path.join(root, name)
        os.makedirs(self.folder)
        tree = install_copy(dist, self.folder, missing)
        extra = dict(PLATFORM_DEBUG_OUTPUT="1", PLATFORM_NET_BROADCAST=BROADCAST,
                     PLATFORM_IPC_NAMESPACE="zorby-lobby-%d-%s-" % (os.getpid(), name), **(variables or {}))
        # What stopped the window's player, when something did.
        self.stopped = None
        if display:
            env = common.window_environment(display, self.folder, backend="sdl")
            env.update(extra, PLATFORM_DEBUG_FRAMES="1")
            self.script = None
        else:
            self.script = actions(Path())
            env = common.headless_environment(self.folder, "\n".join(self.script.lines) + "\n", step_ms=None,
                                              **extra)
        common.install(tool, tree, env)
        program = os.path.join(self.folder, APP)
        shutil.copy2(os.path.join(dist, APP), program)
        shutil.copy2(os.path.join(dist, "Tessaron.gam"), self.folder)
        self.frames = common.FrameCounter()
        super().__init__(name, [program], env, cwd=self.folder)
        threading.Thread(target=self.open_screen_gates, daemon=True).start()
        if display:
            self.script = WindowPlayer(env, self.folder, self.find_window(env), self)
            threading.Thread(target=self.play, args=(actions,), daemon=True).start()

    def take(self, line):
        if not self.frames.take(line):
            super().take(line)

    def play(self, actions):
        """The window's player, on its thread: what stops it is kept for the test to report."""
        try:
            actions(self.script)
        except BaseException as error:  # a failed check (Stop) as well as an error
            with self.lock:
                self.stopped = f"{type(error).__name__}: {error}"
                self.lock.notify_all()

    def wait_frames(self, count):
        """Waits until the program has run `count` more frames."""
        self.frames.wait(self.lock, count, self.name, lambda: bool(self.lines) and self.lines[-1][1] == "<eof>")

    def find_window(self, env):
        deadline = time.time() + common.limit(60)
        while time.time() < deadline and self.proc.poll() is None:
            shown = shown_windows(env)
            if shown:
                xdotool(env, "windowfocus", "--sync", shown[0])
                return shown[0]
            time.sleep(0.2)
        require(f"{self.name}: a window appears", False, "\n".join(self.text()[-20:]))

    def end(self):
        """Waits for the program to end after its quit, or, in a window that cannot be asked to
        close, ends it."""
        if isinstance(self.script, WindowPlayer):
            common.end(self.proc, self.name)
        else:
            expect_equal(f"{self.name} ends", self.proc.wait(common.limit(STEP_S)), 0)

    def wait_shots(self, count):
        """Waits until the program has written `count` shots."""
        deadline = time.time() + common.limit(STEP_S)
        while len([f for f in os.listdir(self.folder) if f.startswith("Tssr")]) < count:
            require(f"{self.name}: shot {count}", time.time() < deadline and self.proc.poll() is None)
            time.sleep(0.1)

    def open_screen_gates(self):
        """Opens the gate "screen-<name>" as the program shows each screen, and "hero-idle" once the
        character choice's hero can be switched."""
        seen = 0
        while True:
            with self.lock:
                while len(self.lines) <= seen:
                    self.lock.wait()
                new = [line for _, line in self.lines[seen:]]
                seen += len(new)
            for line in new:
                if line == "<eof>":
                    return
                if line.startswith("screen "):
                    self.open_gate("screen-" + line.split()[1])
                elif line == "hero idle":
                    self.open_gate("hero-idle")

    def open_gate(self, name):
        with open(os.path.join(self.folder, "gate-" + name), "w"):
            pass

    def wait(self, pattern, timeout=STEP_S, start=0):
        found = self.wait_line(pattern, timeout, start)
        require(f"{self.name}: {pattern}", found is not None,
                "\n".join(self.text()[-30:]) + (f"\nthe window's player stopped: {self.stopped}" if self.stopped else ""))
        return found[1]

    def shots(self):
        names = sorted(f for f in os.listdir(self.folder) if f.startswith("Tssr"))
        return dict(zip(self.script.shots, (read_bmp(os.path.join(self.folder, n)).rows for n in names)))


# The data folders, the machine's own in its tree: the program writes its saves into DATA and looks
# for a tournament's mazes in both.
DATA_FOLDERS = ("DATA", "DATARAW")


def install_copy(dist, folder, missing):
    """A tree of the installation whose data folders are the machine's own, without the maze files
    named in `missing`."""
    tree = os.path.join(folder, "tree")
    os.mkdir(tree)
    for entry in os.listdir(dist):
        source = os.path.join(dist, entry)
        if entry.upper() in DATA_FOLDERS:
            shutil.copytree(source, os.path.join(tree, entry))
        else:
            os.symlink(source, os.path.join(tree, entry))
    for name in missing:
        for data in DATA_FOLDERS:
            os.remove(os.path.join(tree, data, "MAZES", "MULTI", name))
    return tree


def to_session_screen(s, name):
    """From the main menu through the connection choice and the name entry to the sessions."""
    s.screen("MENU_MAIN")
    s.click(MULTIPLAYER)
    s.screen("MENU_NET_CONNECTION")
    s.click(TCP_IP_ROW, wait=900)
    s.click(CONNECTION_GO)
    s.screen("MENU_ENTERNAME")
    s.retype(NAME_FIELD, name, 8)
    s.click(NAME_GO)
    s.screen("MENU_MULTIGAMES")
    s.step(1500)
