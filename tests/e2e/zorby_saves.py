#!/usr/bin/env python3
"""End-to-end check that what a player keeps survives kills and damage: Zorby runs headless from a
copy of the installation's data along the single-player path (name entry, single games,
tournament, computer players, whose Go saves them, character choice, closed from there), which
writes the preferences (zatk.dat), the player's file and the computer players' file
(AIPLAYER.DAT) in the installation's DATA folder.

- Kills: the program is killed by strace at the first write to one of those files (or to its
  temporary) and at the rename that puts a written one in place: the file holds what it held
  before, whole, and the next start reads it without a word.
- Damage: each file emptied, cut short or with a pipe in its place: the next start tells the player
  once for each, naming the file and the DATA folder, keeps what was there under another name,
  plays on along the whole path with the defaults and writes good files again.

  zorby_saves.py <dist> <install tool>
"""
import os
import re
import shutil
import signal
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support.zorby_menus import GO, KLUFT_0, Path, TOURNAMENT  # noqa: E402
from support.zorby_runs import install_copy  # noqa: E402

APP = "Zorby"
NAME = "ZED"
HEADER = 128
SAVES = ["zatk.dat", NAME + ".dat", "AIPLAYER.DAT"]


def path_script():
    """To the computer players, Kluft for the first one, Go (which saves them), then closed on the
    character choice."""
    s = Path()
    s.enter_name(NAME)
    s.click(TOURNAMENT, wait=900)
    s.click(KLUFT_0, wait=900)
    s.click(GO)
    s.at(s.step(2500), "close")
    s.at(s.step(600), "mousedown 0")
    s.at(s.step(100), "mouseup 0")
    return s


def saved(tree, name):
    path = os.path.join(tree, "DATA", name)
    if not os.path.exists(path):
        return None
    if not os.path.isfile(path):
        return "not a file"
    with open(path, "rb") as f:
        return f.read()


def run(dist, tree, folder, kill_on=None):
    """Runs the path; with `kill_on` (a save file and a system call) under strace, which kills the
    program at that call on the file or its temporary. Answers the result."""
    script = path_script()
    env = common.headless_environment(folder, "\n".join(script.lines) + "\n")
    common.install(sys.argv[2], tree, env)
    program = os.path.join(folder, APP)
    if not os.path.exists(program):
        shutil.copy2(os.path.join(dist, APP), program)
        shutil.copy2(os.path.join(dist, "Tessaron.gam"), folder)
    command = [program]
    if kill_on:
        name, calls = kill_on
        target = os.path.join(tree, "DATA", name)
        command = ["strace", "-f", "-qq", "-o", os.devnull, "-P", target, "-P", target + ".new",
                   "-e", f"trace={calls}", "-e", f"inject={calls}:signal=SIGKILL"] + command
    return common.run(command, env=env, cwd=folder, capture_output=True, text=True, timeout=300)


def boxes(stderr):
    return re.findall(r"\[message box\] [^\n]*\n(.*?)\n\[answer\]", stderr, re.S)


def kills(dist, folder):
    tree = install_copy(dist, folder)
    first = run(dist, tree, folder)
    common.require("the first run ends with status 0", first.returncode == 0, first.stderr[-2000:])
    before = {name: saved(tree, name) for name in SAVES}
    common.require("the first run saved every file", all(before.values()), str(list(before)))
    rounds = [("zatk.dat", "write"), ("AIPLAYER.DAT", "write"), ("AIPLAYER.DAT", "rename,renameat,renameat2")]
    for name, calls in rounds:
        killed = run(dist, tree, folder, (name, calls))
        what = f"killed at {calls.split(',')[0]} of {name}"
        common.expect(f"{what}: the program was killed there", killed.returncode in (-signal.SIGKILL, 128 + 9),
                      f"status {killed.returncode}")
        for save in SAVES:
            common.expect(f"{what}: {save} holds what it held", saved(tree, save) == before[save],
                          f"{len(saved(tree, save) or b'')} bytes")
        again = run(dist, tree, folder)
        common.expect(f"{what}: the next start says nothing", not boxes(again.stderr), str(boxes(again.stderr)))
        common.expect(f"{what}: the next start ends with status 0", again.returncode == 0, again.stderr[-2000:])
        before = {save: saved(tree, save) for save in SAVES}
    return len(rounds)


def damage(dist, folder):
    tree = install_copy(dist, folder)
    first = run(dist, tree, folder)
    common.require("the first run ends with status 0", first.returncode == 0, first.stderr[-2000:])
    data = os.path.join(tree, "DATA")
    damaged = {}
    for name, how in zip(SAVES, ["empty", "cut", "pipe"]):
        path = os.path.join(data, name)
        content = saved(tree, name)
        os.remove(path)
        if how == "pipe":
            os.mkfifo(path)
        else:
            with open(path, "wb") as f:
                f.write(b"" if how == "empty" else content[:HEADER + 3])
        damaged[name] = (how, None if how == "pipe" else (b"" if how == "empty" else content[:HEADER + 3]))
    result = run(dist, tree, folder)
    common.expect("with damaged saves the whole path is played and the program ends with status 0",
                  result.returncode == 0, f"status {result.returncode}\n{result.stderr[-3000:]}")
    told = boxes(result.stderr)
    common.expect_equal("one box for each damaged file", len(told), len(SAVES))
    for name, (how, content) in damaged.items():
        about = [t for t in told if f"The file {name} in {data} could not be read" in t]
        common.expect(f"{name} ({how}): told once, with the file and the DATA folder", len(about) == 1, str(told))
        common.expect(f"{name} ({how}): never the temporary", all(".new" not in t for t in told))
        kept = os.path.join(data, name + ".bad")
        common.expect(f"{name} ({how}): kept under another name", os.path.lexists(kept), str(os.listdir(data)))
        if content is not None and os.path.isfile(kept):
            with open(kept, "rb") as f:
                common.expect(f"{name} ({how}): kept as it was", f.read() == content)
    # The defaults were written in place of the preferences and the player's file, and the computer
    # players chosen on the way were saved.
    for name in SAVES:
        common.expect(f"{name}: a whole file again", isinstance(saved(tree, name), bytes) and len(saved(tree, name)) > HEADER)
    computers = saved(tree, "AIPLAYER.DAT") or b""
    common.expect_equal("the computer players chosen on the way", list(computers[HEADER:HEADER + 6:2]), [1, 2, 2])
    again = run(dist, tree, folder)
    common.expect("the start after that says nothing", not boxes(again.stderr), str(boxes(again.stderr)))
    return len(SAVES)


def main():
    dist = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        damaged = damage(dist, folder)
    if shutil.which("strace"):
        with tempfile.TemporaryDirectory() as folder:
            killed = kills(dist, folder)
        common.report(f"{damaged} damaged save files told and set aside; {killed} kills during saves lost nothing")
    else:
        common.report(f"{damaged} damaged save files told and set aside; no strace, so no kills during saves")


if __name__ == "__main__":
    main()
