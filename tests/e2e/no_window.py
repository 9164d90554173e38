#!/usr/bin/env python3
"""A program asked for its SDL window where no window can open must say why and exit non-zero,
never run its screens unseen; a video driver chosen by SDL_VIDEODRIVER is still honoured.

  no_window.py <EngineTestApp> <input_demo>
"""
import os
import sys
import tempfile

import common
from common import expect

LIMIT_S = 30


def free_display():
    """A display number that no X server holds: no socket (named or abstract) and no lock file."""
    with open("/proc/net/unix") as f:
        sockets = f.read()
    for number in range(600, 700):
        socket = "/tmp/.X11-unix/X%d" % number
        if not (os.path.exists(socket) or os.path.exists("/tmp/.X%d-lock" % number) or socket in sockets):
            return ":%d" % number
    common.skip("no free display number")


def environment(folder, **variables):
    env = dict(os.environ, PLATFORM_REGISTRY=os.path.join(folder, "registry.txt"), SDL_AUDIODRIVER="dummy")
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "PLATFORM_BACKEND", "SDL_VIDEODRIVER", "PLATFORM_INPUT_SCRIPT",
                 "PLATFORM_FIXED_STEP_MS"):
        env.pop(name, None)
    env.update(variables)
    return env


def main():
    programs = {"EngineTestApp": os.path.abspath(sys.argv[1]), "input_demo": os.path.abspath(sys.argv[2])}
    display = free_display()
    # (what, program, arguments, environment, what standard error names)
    refused = [
        ("a display without a server", "EngineTestApp", [], dict(DISPLAY=display), display),
        ("a display without a server, SDL asked for", "EngineTestApp", [],
         dict(DISPLAY=display, PLATFORM_BACKEND="sdl"), display),
        ("a display without a server", "input_demo", ["--frames", "3"], dict(DISPLAY=display), display),
        ("SDL asked for with no display named", "input_demo", ["--frames", "3"], dict(PLATFORM_BACKEND="sdl"),
         "neither DISPLAY nor WAYLAND_DISPLAY is set"),
    ]
    with tempfile.TemporaryDirectory() as folder:
        for what, name, args, variables, named in refused:
            result = common.run([programs[name], *args], env=environment(folder, **variables), cwd=folder,
                                capture_output=True, text=True, timeout=LIMIT_S)
            case = "%s, %s" % (name, what)
            expect(case + ": exits non-zero", result.returncode not in (0, -9), "status %d" % result.returncode)
            expect(case + ": says it cannot open the display", "cannot open the display" in result.stderr,
                   result.stderr)
            expect(case + ": names %r" % named, named in result.stderr, result.stderr)
            expect(case + ": runs no frame", "frame " not in result.stdout, result.stdout[-500:])

        # A driver without windows that the user chose runs as asked.
        result = common.run([programs["input_demo"], "--frames", "3"],
                            env=environment(folder, DISPLAY=display, PLATFORM_BACKEND="sdl",
                                            SDL_VIDEODRIVER="offscreen"),
                            cwd=folder, capture_output=True, text=True, timeout=LIMIT_S)
        expect("SDL_VIDEODRIVER=offscreen: runs", result.returncode == 0, "status %d\n%s" % (result.returncode,
                                                                                          result.stderr))
        expect("SDL_VIDEODRIVER=offscreen: runs its frames", "frame 2 " in result.stdout, result.stdout[-500:])
    common.report("no window: every program refused to run unseen")


if __name__ == "__main__":
    main()
