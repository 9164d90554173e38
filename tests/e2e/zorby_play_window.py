#!/usr/bin/env python3
"""End-to-end check of the series played in the SDL window under Xvfb, with the real X pointer and
real key presses (xdotool): from the main menu a new player types a name and goes through the
single games to the level list, which offers one level, and the character choice into the first
maze, whose source asks for only a few tiles. The maze's description shows its name and the
description from its source; a pressed Space starts the countdown, and held arrow keys steer the
player to its tiles, the hero on screen all the while: the end banner and the win picture of the
player's hero follow, then the next maze's description. That maze is changed so that it is lost in
ten seconds: Space starts it, C steps to another view and X turns it, the standing player's time
runs out, the end banner and the lose picture follow, and the level list now
offers both levels. The program is quit from the main menu; the player's file holds the progress
raised by the win. The program shows its pictures without loading an OpenGL driver.

The program's debug output names each screen it switches to and the start and end of each run.
The test waits for those lines and takes F12 shots one after another through each phase until the
line that ends it, reading the shots only afterwards: the ending's banner and the game over's
picture last a few seconds, and a busy machine must not make the shots miss them. Skipped (exit
code 77) when Xvfb cannot start.

  zorby_play_window.py <dist> <install tool>
"""
import os
import sys
import time

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from support.screens import mismatches  # noqa: E402
from support.window import xdotool  # noqa: E402
from support.zorby_in_window import back_to_main_menu, quit_from_main_menu, run_in_window, to_single_games  # noqa: E402
from support.zorby_menus import CHARACTER_GO, GO, SERIES, find_file  # noqa: E402
from support.zorby_runs import (CLOCK_BOX, COUNTDOWN, DESCRIPTIONS, DESCRIPTION_CELL, FEW_TILES,  # noqa: E402
                                HERO_PIXELS, HUD_FONT, LIST_REST, LOSE_PICTURE, LOST_ON_TIME, MAZE, NAME_CELL,
                                NEXT_MAZE, OK_CLICK, OTHER_VIEW_SHARE, PLAYER, WIN_PICTURE, change_maze, changed_share,
                                countdown_seen, description_mismatches, hero_pixels, listed_levels, matches,
                                shows_banner, source_cell)

# The longest a phase may take on a loaded machine: the countdown, a run of ten seconds, the
# ending's five seconds, the game over.
PHASE_SECONDS = 90
# The player runs down the maze's left edge for a while, then along its bottom until it holds its
# tiles.
DOWN_SECONDS = 3
# Where the mouse cursor may be drawn while the pointer rests on the OK button.
POINTER = (OK_CLICK[0] - 8, OK_CLICK[1] - 4, OK_CLICK[0] + 32, OK_CLICK[1] + 32)


def shots_until(w, line):
    """F12 shots taken one after another until the program's log shows a line that starts with
    `line`; answers their files, still unread."""
    shots = []
    deadline = time.time() + common.limit(PHASE_SECONDS)
    while w.log.logged(line) is None:
        common.require(f"{line!r} in the program's log within {PHASE_SECONDS} s", time.time() < deadline)
        shots.append(w.shoot())
    return shots


def shots_for(w, seconds):
    """F12 shots taken one after another for `seconds`; answers their files."""
    shots = []
    deadline = time.time() + seconds
    while time.time() < deadline:
        shots.append(w.shoot())
    return shots


def pixels(files):
    """The shots' pixels, each read when it is wanted: a search stops at the first that shows it."""
    return (read_bmp(path).rows for path in files)


def steer(w):
    """Holds the key down the maze's left edge, then the one along its bottom until the run is
    over; answers the shots taken meanwhile."""
    xdotool(w.env, "keydown", "Down")
    shots = shots_for(w, DOWN_SECONDS)
    xdotool(w.env, "keyup", "Down")
    xdotool(w.env, "keydown", "Right")
    shots += shots_until(w, "run over")
    xdotool(w.env, "keyup", "Right")
    return shots


def look_around(w):
    """Standing, steps to the next view with C, then turns it with a tap of X; waits until the run
    is over. Answers the shots before C, after C and after X, each the last before the next key."""
    shots = []
    for key in ("c", "x"):
        shots.append(w.shoot())
        w.keys(key)
        # The turn takes a few frames.
        w.log.wait_frames(8)
    shots.append(w.shoot())
    return shots + [shots_until(w, "run over")[0]]


def play_maze(w, tree, maze, run, outcome):
    """Plays the maze from its description: Space starts it, `run` plays it (answering the files of
    the shots it took) and the game over shows `outcome`, the picture of the player's hero. Answers
    the run's shots, the countdown's last one first."""
    art = w.art
    font = read_bmp(os.path.join(art, HUD_FONT)).rows
    title = source_cell(tree, maze, NAME_CELL).upper()
    w.wait_until(f"{maze}'s description with its name, its text and OK",
                 lambda shot: not description_mismatches(art, font, shot, title, DESCRIPTIONS[maze]))
    w.keys("space")
    # The shots are read once the game over is past: reading them takes longer than the phases.
    countdown = shots_until(w, "run started")
    played = run(w)
    ending = shots_until(w, "screen GAME_OVER")
    game_over = shots_until(w, "screen ")
    seen = countdown_seen(art, pixels(countdown))
    common.expect(f"{maze}: Space starts the countdown: its pictures show in their order",
                  seen and seen == [name for name in COUNTDOWN if name in seen], f"{seen}")
    common.expect(f"{maze}: the end banner is drawn once the run is over",
                  any(shows_banner(art, shot) for shot in pixels(ending)), f"{len(ending)} shots")
    common.expect(f"{maze}: the game over shows {outcome}, the picture of the player's hero",
                  any(matches(shot, art, [], (0, 0, 640, 480), outcome, POINTER) for shot in pixels(game_over)),
                  f"{len(game_over)} shots")
    return list(pixels(countdown[-1:] + played))


def graphics_libraries(w):
    """The OpenGL libraries and graphics drivers that the program in the window has loaded."""
    pid = common.run(["xdotool", "getwindowpid", w.window], env=w.env, capture_output=True, text=True,
                     check=True).stdout.strip()
    with open(f"/proc/{pid}/maps") as maps:
        paths = {line.split()[-1] for line in maps if "/" in line}
    return sorted(os.path.basename(path) for path in paths
                  if os.path.basename(path).startswith(("libGL", "libEGL")) or path.endswith("_dri.so"))


def play(w, tree):
    art = w.art
    to_single_games(w)
    w.click(SERIES)
    w.move(LIST_REST)
    # The list's rows come once its door has opened.
    shot = w.wait_until("the level list with its rows", lambda shot: listed_levels(art, shot))[-1]
    common.expect_equal("the level list offers the first level", listed_levels(art, shot), 1)
    # The pictures reach the window by SDL's software renderer: no OpenGL driver copies them.
    common.expect_equal("the window's pictures are shown without OpenGL", graphics_libraries(w), [])
    w.click(GO)
    w.wait_for("the character choice", "PS73B001.BMP", (0, 0, 60, 480))
    # The pointer waits on the description's OK button, which lights up under it.
    w.click(CHARACTER_GO)
    w.move(OK_CLICK)
    run = play_maze(w, tree, MAZE, steer, WIN_PICTURE)
    common.expect("the run: the held keys move the player and the view",
                  any(mismatches(a, b, (0, 0, 640, 480), CLOCK_BOX) for a, b in zip(run, run[1:])))
    hidden = [i for i, shot in enumerate(run) if len(hero_pixels(shot)) < HERO_PIXELS]
    common.expect("the run: the hero stays on screen while it runs", not hidden, f"not in shots {hidden} of {len(run)}")
    run = play_maze(w, tree, NEXT_MAZE, look_around, LOSE_PICTURE)
    common.expect("the run: the HUD's clock counts down", any(mismatches(a, b, CLOCK_BOX) for a, b in zip(run, run[1:])))
    for (before, after), what in zip(zip(run[1:], run[2:4]), ("C steps to another view", "X turns the view")):
        share = changed_share(before, after)
        common.expect(f"the run: {what}", share >= OTHER_VIEW_SHARE, f"{share:.2f} of the picture changed")
    shot = w.wait_until("the level list after the lost maze", lambda shot: listed_levels(art, shot))[-1]
    common.expect_equal("the level list offers the level the win unlocked", listed_levels(art, shot), 2)
    back_to_main_menu(w)
    quit_from_main_menu(w)


def check_progress(tree):
    progress = int.from_bytes(find_file(tree, PLAYER + ".dat")[-4:], "little")
    common.expect_equal("the player's file holds the progress raised by the win", progress, 1)


def main():
    dist = os.path.abspath(sys.argv[1])
    trees = []

    def prepare(tree):
        change_maze(tree, MAZE, {**FEW_TILES, DESCRIPTION_CELL: DESCRIPTIONS[MAZE]})
        change_maze(tree, NEXT_MAZE, {**LOST_ON_TIME, DESCRIPTION_CELL: DESCRIPTIONS[NEXT_MAZE]})
        trees.append(tree)

    run_in_window(dist, sys.argv[2], lambda w: play(w, trees[0]), prepare, check_progress)
    common.report("a new player wins the first maze in the window, loses the next and finds it unlocked")


if __name__ == "__main__":
    main()
