#!/usr/bin/env python3
"""End-to-end checks of the engine's application shell, run on EngineTestApp headless.

  engine_shell.py run <dist> <install tool>        scripted window events, screens, states, folders
  engine_shell.py instance <dist> <install tool>   a second start raises the first and exits 0
"""
import os
import subprocess
import sys
import tempfile
import time

import common

APP = "EngineTestApp"


def run_app(dist, env, script_text, folder):
    script = os.path.join(folder, "script.txt")
    with open(script, "w") as f:
        f.write(script_text)
    env = dict(env, PLATFORM_INPUT_SCRIPT=script, PLATFORM_FIXED_STEP_MS="5")
    result = common.run([os.path.join(dist, APP)], env=env, capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout.splitlines(), result.stderr


def expect_in_order(lines, expected):
    position = 0
    for wanted in expected:
        while position < len(lines) and lines[position] != wanted:
            position += 1
        if position == len(lines):
            common.fail("missing or out of order: %r" % wanted, "\nlog:\n%s" % "\n".join(lines))
            return
        position += 1


def check_run(dist, tool):
    dist = os.path.abspath(dist) + "/"
    with tempfile.TemporaryDirectory() as folder:
        cdrom = os.path.join(folder, "cdrom") + "/"
        env = common.headless_environment(folder)
        # Each install type places the folders on the hard disk or the CD-ROM.
        for install_type, on_cd in ((1, "art audio movies"), (2, "art audio movies"), (3, "movies"), (4, "")):
            common.install(tool, dist, env, install_type, cdrom)
            code, lines, err = run_app(dist, env, "0 close\n", folder)
            common.require("install type %d: the program ran" % install_type, code == 0, err)
            base = {name: (cdrom if name in on_cd.split() else dist) for name in ("art", "audio", "movies")}
            folders = "folders art=%sArt\\ data=%sData\\ audio=%sAudio\\ movies=%sVideo\\ dataraw=%sDataRaw\\ " \
                      "saves=%sData\\" % (base["art"], dist, base["audio"], base["movies"], dist, dist)
            expect_in_order(lines, ["install type %d" % install_type, folders])

        # An install type the program does not know is fatal: the box, then a failure status.
        registry = env["PLATFORM_REGISTRY"]
        with open(registry) as f:
            text = f.read()
        with open(registry, "w") as f:
            f.write(text.replace('"SETUP"=dword:00000004', '"SETUP"=dword:00000009'))
        code, lines, err = run_app(dist, env, "0 close\n", folder)
        common.expect("an unknown install type is fatal, with its box",
                      code != 0 and "Invalid install type" in err and "activate MENU_FIRST" not in lines,
                      "status %d, log %s, errors %s" % (code, lines, err))

        # A tree that is not there: the program says so, names where it looked, and ends.
        missing = os.path.join(folder, "moved away") + "/"
        with open(registry, "w") as f:
            f.write(text.replace(dist, missing))
        code, lines, err = run_app(dist, env, "0 close\n", folder)
        common.expect("a missing data tree is fatal, with a box that names it",
                      code != 0 and "data were not found" in err and missing + "Data" in err
                      and "activate MENU_FIRST" not in lines, "status %d, log %s, errors %s" % (code, lines, err))

        common.install(tool, dist, env, 4, cdrom)
        script = ("# deactivate, activate, hold F3, close\n"
                  "400 deactivate\n"
                  "600 activate\n"
                  "700 keydown F3\n"
                  "850 keyup F3\n"
                  "900 close\n")
        code, lines, err = run_app(dist, env, script, folder)
        common.require("the scripted run ended well", code == 0, err)
        expect_in_order(lines, [
            "start",
            "install type 4",
            "activate MENU_FIRST",
            # A screen's first frame restarts the frame clock.
            "update MENU_FIRST frame=1 factor=1.00 modetime=0 frametime=0",
            # Rate 17: the period of 58.8 ms is compared as 58; the fixed clock gives frames 60 ms apart.
            "update MENU_FIRST frame=2 factor=1.02 modetime=60 frametime=60",
            "switch MENU_FIRST -> MODE_SECOND",
            "deactivate MENU_FIRST",
            "activate MODE_SECOND",
            "update MODE_SECOND frame=1 factor=1.00 modetime=0 frametime=0",
            "update MODE_SECOND frame=2 factor=1.02 modetime=60 frametime=60",
            "volume effects up",
            "state 4",
        ])
        paused = [line for line in lines if line.startswith("state 2 ")]
        resumed = [line for line in lines if line.startswith("state 0 ")]
        if common.expect("paused and resumed once", len(paused) == 1 and len(resumed) == 1, str(lines)):
            common.expect("no updates while paused",
                          paused[0].split("updates=")[1] == resumed[0].split("updates=")[1], str((paused, resumed)))
            common.expect("paused, resumed, then the key held",
                          lines.index(paused[0]) < lines.index(resumed[0]) < lines.index("volume effects up"))
        # The switch adopts the second screen at the start of the next frame, never within it.
        first_update = "update MODE_SECOND frame=1 factor=1.00 modetime=0 frametime=0"
        common.expect("the second screen is adopted before its first frame",
                      "activate MODE_SECOND" in lines and first_update in lines
                      and lines.index("activate MODE_SECOND") < lines.index(first_update))
        common.expect("the window is destroyed at the end", "[window] destroyed" in err, err)


def wait_for(path, text, process, seconds=30):
    seconds = common.limit(seconds)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        with open(path) as f:
            if text in f.read():
                return
        common.require("the first instance runs on", process.poll() is None)
        time.sleep(0.05)
    common.require("%r appears in %s within %d s" % (text, path, seconds), False)


def check_instance(dist, tool):
    dist = os.path.abspath(dist) + "/"
    with tempfile.TemporaryDirectory() as folder:
        env = common.headless_environment(folder)
        common.install(tool, dist, env, 4, dist)
        out_path = os.path.join(folder, "first.out")
        err_path = os.path.join(folder, "first.err")
        with open(out_path, "w") as out, open(err_path, "w") as err:
            first = subprocess.Popen([os.path.join(dist, APP)], env=env, stdout=out, stderr=err)
        try:
            wait_for(out_path, "activate MENU_FIRST", first)
            second = common.run([os.path.join(dist, APP)], env=env, capture_output=True, text=True, timeout=30)
            common.expect("the second start exits well", second.returncode == 0, str(second))
            common.expect("the second start raises the first instead of running",
                          "start" in second.stdout and "activate" not in second.stdout, second.stdout)
            wait_for(err_path, "[window] raised", first)
        finally:
            common.end(first, "the first instance")
        # Another registry is another installation: its program starts on its own.
        other = common.headless_environment(folder, PLATFORM_REGISTRY=os.path.join(folder, "other.txt"))
        common.install(tool, dist, other, 4, dist)
        code, lines, err = run_app(dist, other, "0 close\n", folder)
        common.expect("another installation's program starts on its own", code == 0 and "activate MENU_FIRST" in lines,
                      "status %d, log %s, errors %s" % (code, lines, err))


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("run", "instance"):
        print(__doc__)
        return 2
    (check_run if sys.argv[1] == "run" else check_instance)(sys.argv[2], sys.argv[3])
    common.report("engine_shell %s: ok" % sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
