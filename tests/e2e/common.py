"""What every end-to-end script shares: one way to report failures, running a program with a time
limit, and an independent reader for the bitmap files the programs write and read. What only some
scripts share (screens, windows, the network, the game's runs...) lives in the support package
beside it; no script imports another script (script_imports_test.py checks it).

Time limits go through `limit` (and `run`, which uses it): E2E_TIME_SCALE multiplies them all, for
trees whose programs run slower (the sanitizer builds), so no script keeps a limit of its own.

Failures are collected as the script runs and printed together at its end, with a non-zero exit:
`expect` records a failed check and lets the script go on; `require` records one and stops the
script when what follows cannot run without it. A script ends with `report(...)`; failures that
were collected are printed and fail the run even when the script ends some other way (an uncaught
exception, `sys.exit`), so no check is ever lost. Checks are plain calls, never `assert`, so they
also run under `python -O`.

    import common
    from common import expect, require

    result = common.run([program, "--frames", "10"], timeout=60, capture_output=True, text=True)
    require("the program ran", result.returncode == 0, result.stderr)
    expect("ten frames", result.stdout.count("frame") == 10, result.stdout)
    common.report("frames: every check passed")
"""
import atexit
import contextlib
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time

# The exit status that tells ctest a test was skipped (SKIP_RETURN_CODE 77).
SKIP = 77
# Failures printed in full; the rest are counted.
SHOWN_FAILURES = 40

# Every time limit of the scripts is multiplied by this (E2E_TIME_SCALE, at least 1).
TIME_SCALE = max(1.0, float(os.environ.get("E2E_TIME_SCALE") or 1))

_failures = []
_reported = False


class Stop(Exception):
    """Raised by `require` when a failed check leaves nothing sensible for the script to do."""


def expect(what, ok, detail=""):
    """Records `what` (and `detail`) as failed unless `ok`; answers whether it passed, so a caller
    can leave out the checks that depend on it."""
    if not ok:
        _failures.append(f"{what} {detail}".strip())
    return bool(ok)


def expect_equal(what, got, want):
    """Records a failure unless got == want, naming both."""
    return expect(what, got == want, f": got {got!r}, expected {want!r}")


def fail(what, detail=""):
    """Records a failure."""
    expect(what, False, detail)


def require(what, ok, detail=""):
    """Like `expect`, but stops the script (the failures so far are reported) when the check fails."""
    if not expect(what, ok, detail):
        raise Stop(what)


def failed():
    """Whether any check has failed so far."""
    return bool(_failures)


def _print_failures():
    for failure in _failures[:SHOWN_FAILURES]:
        print("FAIL:", failure, flush=True)
    if len(_failures) > SHOWN_FAILURES:
        print(f"... and {len(_failures) - SHOWN_FAILURES} more", flush=True)


def report(passed):
    """Ends the script: prints every failure and exits with status 1 when there were any, else
    prints `passed` and exits with status 0."""
    global _reported
    _reported = True
    if _failures:
        _print_failures()
        sys.exit(f"{len(_failures)} checks failed")
    print(passed)
    sys.exit(0)


def skip(reason):
    """Ends the script as skipped (what it needs is not on this machine)."""
    global _reported
    _reported = True
    print("skipped:", reason)
    sys.exit(SKIP)


def _excepthook(kind, value, trace):
    # A `require` that failed, or any other exception: the failures so far come first.
    global _reported
    _reported = True
    _print_failures()
    if issubclass(kind, Stop):
        print(f"stopped: {value}", flush=True)
    else:
        sys.__excepthook__(kind, value, trace)
    # The interpreter exits with status 1 after an uncaught exception.


@atexit.register
def _unreported():
    # A script that ended without `report` (sys.exit, a return from main) must not lose its failures.
    if _failures and not _reported:
        _print_failures()
        sys.stdout.flush()
        os._exit(1)


sys.excepthook = _excepthook


def limit(seconds):
    """A time limit of `seconds` on a normal build, scaled for this tree (TIME_SCALE)."""
    return seconds * TIME_SCALE


def run(command, timeout=120, **options):
    """`subprocess.run` with a time limit in seconds (default two minutes, scaled by `limit`). A
    program that overruns is killed and stops the script with a failure; with check=True so does a
    non-zero exit."""
    check = options.pop("check", False)
    name = os.path.basename(str(command[0]))
    timeout = limit(timeout)
    try:
        result = subprocess.run(command, timeout=timeout, **options)
    except subprocess.TimeoutExpired as error:
        fail(f"{name} did not finish within {timeout:g} s", _tail(error.stdout, error.stderr))
        raise Stop(f"{name} timed out") from None
    if check and result.returncode != 0:
        fail(f"{name} exited with status {result.returncode}", _tail(result.stdout, result.stderr))
        raise Stop(f"{name} failed")
    return result


def end(process, name, timeout=30):
    """Ends a program started with Popen: asks it to stop (SIGTERM) if it still runs and waits for
    it (`timeout` scaled by `limit`; then it is killed). Records a failure unless it ended cleanly,
    with status 0 or by that request: a program that a sanitizer stopped exits with an error status
    (the failure then shows the end of its standard error, when that is a pipe). Answers its exit
    status."""
    if process.poll() is None:
        process.terminate()
    try:
        status = process.wait(timeout=limit(timeout))
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        fail(f"{name} did not end within {limit(timeout):g} s of being asked to")
        return process.returncode
    if status not in (0, -signal.SIGTERM):
        # What it wrote to a pipe of its standard error (a sanitizer's report) goes with the failure.
        errors = process.stderr.read() if process.stderr and not process.stderr.closed else ""
        fail(f"{name} ended cleanly", f"status {status}\n{_tail(errors)}")
    return status


def wait_for_shots(folder, count, process, timeout=30):
    """Waits until `count` screen shots (Tssr….bmp) are in `folder`, or the program has ended. A
    program logs a shot in the frame that takes it and writes the file at the end of that frame,
    under its name only once it is whole; a test that ends the program right after the log line
    would cut the shot off."""
    deadline = time.time() + limit(timeout)
    while sum(1 for name in os.listdir(folder) if re.fullmatch(r"Tssr\d{4}\.bmp", name)) < count:
        if process.poll() is not None or time.time() > deadline:
            return
        time.sleep(0.05)


def headless_environment(folder, script=None, step_ms=5, **extra):
    """The environment of a program run headless for a test: no display, and the registry file
    `folder`/registry.txt. With `script`, that input script is written to `folder`/script.txt and
    every clock reading moves on by `step_ms` milliseconds (None: real time). `extra` adds
    variables."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "PLATFORM_DISPLAY_MODES", "PLATFORM_INPUT_SCRIPT",
                 "PLATFORM_FIXED_STEP_MS"):
        env.pop(name, None)
    env.update(PLATFORM_BACKEND="headless", PLATFORM_REGISTRY=os.path.join(folder, "registry.txt"))
    if script is not None:
        path = os.path.join(folder, "script.txt")
        with open(path, "w") as f:
            f.write(script)
        env["PLATFORM_INPUT_SCRIPT"] = path
        if step_ms is not None:
            env["PLATFORM_FIXED_STEP_MS"] = str(step_ms)
    env.update(extra)
    return env


def window_environment(display, folder, backend="sdl"):
    """The environment of a program in the SDL window on `display`: no headless display modes,
    input script or fixed step, dummy audio, its registry in `folder`. The backend is named, or
    with `backend=None` left for the program to choose."""
    env = dict(os.environ)
    for name in ("WAYLAND_DISPLAY", "PLATFORM_DISPLAY_MODES", "PLATFORM_INPUT_SCRIPT", "PLATFORM_FIXED_STEP_MS",
                 "PLATFORM_BACKEND"):
        env.pop(name, None)
    env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy", PLATFORM_REGISTRY=os.path.join(folder, "registry.txt"))
    if backend:
        env["PLATFORM_BACKEND"] = backend
    return env


class FrameCounter:
    """The frames a program has run, from the "frame N" lines of its debug output (with
    PLATFORM_DEBUG_FRAMES=1), counted by the reader of that output, which notifies its condition
    after each line. A test that drives a window with real input waits for frames rather than for
    time: a gadget takes a click only in the second frame after the one that saw the pointer come
    onto it, and on a busy machine frames come slowly."""

    # Frames after an input event until one surely read it: the frame under way when the event was
    # sent may have read its input just before.
    READ = 2
    # After a pointer move: one frame rolls the gadget under it on, the next makes it take clicks.
    ROLLED_ON = READ + 2
    LINE = re.compile(r"frame (\d+)$")

    def __init__(self):
        self.count = 0

    def take(self, line):
        """Counts the line if it names a frame; answers whether it did."""
        named = self.LINE.match(line)
        if named:
            self.count = int(named.group(1))
        return named is not None

    def wait(self, condition, frames, what, ended=lambda: False, timeout=120):
        """Waits on the reader's condition until the program has run `frames` more frames, or has
        ended (`ended`: after a click that quits it, say); stops the script when neither comes
        within the time-out."""
        deadline = time.time() + limit(timeout)
        with condition:
            target = self.count + frames
            while self.count < target and not ended():
                left = deadline - time.time()
                require(f"{what}: {frames} more frames", left > 0)
                condition.wait(min(left, 1))


def start_xvfb():
    """A virtual X server for the programs a test shows in a window, on a display number it picks
    itself (so tests running side by side never share one): answers (server, display name ":N"),
    or (None, None) when Xvfb or xdotool is missing or the server does not start. The caller ends
    the server.

    The server never resets (-noreset): by default an X server resets when its last client leaves,
    and a program that connects while it resets is refused. The tests' short-lived xdotool calls
    are often the only clients, so a program starting beside them would now and then find no
    display."""
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        return None, None
    read_end, write_end = os.pipe()
    try:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                   "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except OSError:
        os.close(read_end)
        os.close(write_end)
        return None, None
    os.close(write_end)
    # The server writes its display number once it takes connections.
    number = b""
    deadline = time.time() + limit(20)
    while time.time() < deadline and not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        server.wait()
        return None, None
    return server, ":" + number.decode().strip()


@contextlib.contextmanager
def virtual_display():
    """The display name of a virtual X server (start_xvfb) for the block; the test is skipped when
    none can start, and the server ends with the block."""
    server, display = start_xvfb()
    if server is None:
        skip("Xvfb cannot start")
    try:
        yield display
    finally:
        server.terminate()
        server.wait(timeout=10)

def install(tool, dist, env, install_type=4, cdrom=None):
    """The install step: points the programs that run with `env` (its registry) at the tree `dist`,
    with the folders of the install type on `cdrom`."""
    command = [tool, dist, "--type", str(install_type)] + (["--cdrom", cdrom] if cdrom else [])
    run(command, env=env, check=True, stdout=subprocess.DEVNULL, timeout=30)


def _tail(*outputs):
    text = ""
    for output in outputs:
        if output:
            text += output.decode(errors="replace") if isinstance(output, bytes) else output
    return text[-2000:]


class Bitmap:
    """A bitmap file read independently of the programs: 8-bit (palette indexes), 16-bit (5-5-5 or
    bit fields, widened to 8 bits a channel) and 24-bit pictures, bottom-up or top-down. Rows are
    padded to whole words, except in files whose size shows they are not (the gem puzzle's screen
    shots)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:2] != b"BM" or len(data) < 54:
            raise ValueError(f"{path}: not a bitmap file")
        self.path = path
        self._data = data
        self._offset, = struct.unpack_from("<I", data, 10)
        header, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
        if bits not in (8, 16, 24):
            raise ValueError(f"{path}: {bits} bits a pixel")
        self.width, self.height, self.bits = width, abs(height), bits
        self._bottom_up = height > 0
        self.palette = []
        if bits == 8:
            colours, = struct.unpack_from("<I", data, 46)
            table = 14 + header
            for i in range(colours or 256):
                b, g, r, _ = data[table + 4 * i:table + 4 * i + 4]
                self.palette.append((r, g, b))
        self._masks = (0x7C00, 0x03E0, 0x001F)
        if bits == 16 and compression == 3:
            self._masks = struct.unpack_from("<III", data, 14 + header if header == 40 else 54)
        packed = width * bits // 8
        self._stride = packed if len(data) == self._offset + packed * self.height else (packed + 3) & ~3
        if self._offset + self._stride * self.height > len(data):
            raise ValueError(f"{path}: the pixels run past the end of the file")
        self._rows = None

    def _row_start(self, y):
        return self._offset + (self.height - 1 - y if self._bottom_up else y) * self._stride

    def pixel(self, x, y):
        """The pixel at column x of row y (row 0 at the top): a palette index for 8 bits, else (r, g, b)."""
        at = self._row_start(y) + x * self.bits // 8
        data = self._data
        if self.bits == 8:
            return data[at]
        if self.bits == 16:
            return _colours_16(self._masks)[data[at] | data[at + 1] << 8]
        return data[at + 2], data[at + 1], data[at]

    def colour(self, x, y):
        """The (r, g, b) colour at (x, y), through the palette for 8 bits."""
        value = self.pixel(x, y)
        return self.palette[value] if self.bits == 8 else value

    @property
    def rows(self):
        """Every pixel as rows, top row first (as `pixel` answers them)."""
        if self._rows is None:
            self._rows = [self._decode_row(y) for y in range(self.height)]
        return self._rows

    def _decode_row(self, y):
        """Row y's pixels as `pixel` answers them, decoded a row at a time."""
        start = self._row_start(y)
        row = self._data[start:start + self.width * self.bits // 8]
        if self.bits == 8:
            return list(row)
        if self.bits == 16:
            return list(map(_colours_16(self._masks).__getitem__, struct.unpack("<%dH" % self.width, row)))
        return list(zip(row[2::3], row[1::3], row[0::3]))


def _widen(value, mask):
    shift = (mask & -mask).bit_length() - 1
    return ((value & mask) >> shift) * 255 // (mask >> shift)


_COLOURS_16 = {}


def _colours_16(masks):
    """The (r, g, b) colour of every 16-bit value with the channel masks, made once per masks."""
    if masks not in _COLOURS_16:
        _COLOURS_16[masks] = [tuple(_widen(value, mask) for mask in masks) for value in range(1 << 16)]
    return _COLOURS_16[masks]


def read_bmp(path):
    """The bitmap file at `path` (see Bitmap); raises ValueError when it is not one."""
    return Bitmap(path)


def picture_shown(colour_at, picture, at, tolerance):
    """How many of the picture's pixels that are not black (its transparent colour) a screen shows
    with the picture's top-left corner at `at` (x, y), each channel within `tolerance`: (same,
    total). `colour_at` (x, y) answers the screen's (r, g, b) there."""
    same = total = 0
    for y in range(picture.height):
        for x in range(picture.width):
            colour = picture.colour(x, y)
            if colour == (0, 0, 0):
                continue
            total += 1
            shown = colour_at(at[0] + x, at[1] + y)
            same += all(abs(p - q) <= tolerance for p, q in zip(shown, colour))
    return same, total
