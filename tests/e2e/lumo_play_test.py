#!/usr/bin/env python3
"""End-to-end check of the gem puzzle core through lumo_play, headless.

Plays a seeded game part of the way and exits (which saves it), checks the saved file byte by
byte, then loads it twice in fresh processes with fresh registries and plays each to the end: both
continuations must print exactly the same turns, delete the saved game at game over, and leave the
final score in the registry's high-score table. A damaged saved game must start a new game with a
message, and a file without points must start one silently.

usage: lumo_play_test.py <path of lumo_play>
"""
import os
import shutil
import struct
import sys
import tempfile

import common

PLAYER = sys.argv[1]


def run(folder, registry, *args):
    env = dict(os.environ, PLATFORM_BACKEND="headless", PLATFORM_REGISTRY=registry)
    result = common.run([PLAYER, "--folder", folder, *args], env=env, capture_output=True, text=True,
                            timeout=120)
    common.require(f"lumo_play {' '.join(args)} ran", result.returncode == 0,
                   f"status {result.returncode}:\n{result.stderr}")
    return result.stdout.splitlines(), result.stderr


def boards(lines):
    rows = [line[4:] for line in lines if line.startswith("row ")]
    return rows[:9], rows[-9:]


def status(line):
    """'<what> score S tricks T bonus B free F' -> (what, S, T)."""
    words = line.split()
    at = words.index("score")
    return " ".join(words[:at]), int(words[at + 1]), int(words[at + 3])


def read_save(path):
    data = open(path, "rb").read()
    common.require("the saved game has 89 bytes", len(data) == 89, f"{len(data)} bytes")
    score, tricks = struct.unpack("<ii", data[:8])
    cells = struct.unpack("<81b", data[8:])
    rows = ["".join("." if c == 0 else str(c) for c in cells[r * 9:r * 9 + 9]) for r in range(9)]
    return score, tricks, rows


def high_scores(registry):
    """The Player<n> sections of the registry store as {place: (name, score)}."""
    table, place = {}, None
    for line in open(registry, encoding="utf-8"):
        line = line.strip()
        if line.startswith("["):
            key = line.strip("[]").split("\\")
            place = int(key[-1][6:]) if key[-1].startswith("Player") and key[1:4] == ["Software", "Varno", "Lumo 3D"] else None
        elif place is not None and line.startswith('"Name"='):
            table.setdefault(place, ["", 0])[0] = line.split("=", 1)[1].strip('"')
        elif place is not None and line.startswith('"Score"=dword:'):
            table.setdefault(place, ["", 0])[1] = int(line.split(":", 1)[1], 16)
    return {k: tuple(v) for k, v in table.items()}


def main():
    work = tempfile.mkdtemp(prefix="lumo_e2e_")
    try:
        game_dir = os.path.join(work, "game")
        os.makedirs(game_dir)
        save = os.path.join(game_dir, "Lumo.sav")

        # 1. A seeded game, part of the way.
        first, _ = run(game_dir, os.path.join(work, "reg1.txt"), "--clock", "4242", "--moves", "12")
        what, score, tricks = status([l for l in first if " tricks " in l][-1])
        if what != "stopped" or score <= 0:
            common.fail(f"expected a stopped game with points, got {what} with {score}")
        common.require("exiting a game in progress leaves a saved game", os.path.exists(save))
        saved_score, saved_tricks, saved_rows = read_save(save)
        if (saved_score, saved_tricks) != (score, tricks) or saved_rows != boards(first)[1]:
            common.fail("saved game differs from the board at exit")
        kept = open(save, "rb").read()

        # 2. Two fresh starts from the same file play on identically to the end.
        transcripts = []
        for run_no, clock in enumerate(("0", "987654")):
            with open(save, "wb") as f:
                f.write(kept)
            registry = os.path.join(work, f"reg_continue{run_no}.txt")
            lines, _ = run(game_dir, registry, "--clock", clock, "--name", "Alice")
            what, _, _ = status(lines[0])
            if what != "loaded" or boards(lines)[0] != saved_rows:
                common.fail("the saved game did not load as it was saved")
            what, final, _ = status([l for l in lines if " tricks " in l][-1])
            if what != "game over":
                common.fail(f"the continued game did not reach its end ({what})")
            if os.path.exists(save):
                common.fail("a finished game left a saved game behind")
            if high_scores(registry) != {1: ("Alice", final)}:
                common.fail(f"high-score table {high_scores(registry)} does not hold Alice with {final}")
            transcripts.append(lines)
        if transcripts[0] != transcripts[1]:
            common.fail("two loads of the same saved game continued differently")

        # 3. A damaged file starts a new game with a message; a file without points, silently.
        damaged = bytearray(kept)
        damaged[8 + 40] = 9
        for name, data, expect_message in (("damaged", bytes(damaged), True),
                                           ("no points", b"\0" * 89, False)):
            with open(save, "wb") as f:
                f.write(data)
            lines, err = run(game_dir, os.path.join(work, "reg_bad.txt"), "--moves", "1")
            if status(lines[0])[0] != "new":
                common.fail(f"{name}: expected a new game, got {lines[0]}")
            if ("message:" in err) != expect_message:
                common.fail(f"{name}: message expected {expect_message}, stderr was {err!r}")
        common.report("lumo_play end-to-end: ok")
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
