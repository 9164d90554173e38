#!/usr/bin/env python3
"""End-to-end check of the maze run in the game program: Zorby starts from a quick-start game file
(written by the test) straight into the first maze of the series, whose source in the test's copy
of the installation is changed for the run. The local player stands idle in a maze whose time runs
out: F12 shots show the run with the HUD panel, the end banner over the maze, the lose picture of
the game over and the level list after it; the program is then closed and ends cleanly, and the
player's progress is left as it was.

  zorby_run.py <dist> <install tool>
"""
import os
import shutil
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from gadget_screen import compose, mismatches  # noqa: E402
from zorby_start import Script  # noqa: E402

APP = "Zorby"
MAZE = "Level01.maz"
# The quick start's kinds of game: the series, and a tournament against the computer.
SERIES_KIND = "Single-TOTW"
TOURNAMENT_KIND = "Single-Tournament"
# The source sheet's cells (line, cell; counted from 1) of the maze's goal, share and time.
GOAL_CELL = (5, 10)
SHARE_CELL = (5, 22)
TIME_CELL = (5, 34)
# The maze lost by an idle player: ten seconds to claim a share.
LOST_ON_TIME = {GOAL_CELL: "BOTH", TIME_CELL: "0:10"}
SHOT_EVERY = 1000
SHOTS_UNTIL = 25000
# The HUD's clock and share panel, and its bar of players down the left.
CLOCK_BOX = (0, 0, 128, 42)
HUD_BAR = (0, 96, 54, 390)
# The same at 320 x 200, where the pictures come from the low-resolution art.
LOW_CLOCK_BOX = (0, 0, 64, 20)
LOW_HUD_BAR = (0, 40, 27, 160)
LOW_ART = "lowres"
# The end banner's growing pictures, centred at the top of the screen.
BANNER_FRAMES = ["game%03d.bmp" % i for i in range(1, 21)]
# Where the HUD's mini-map begins at the screen's top right, by screen width.
MAP_LEFT = {640: 506, 320: 250}
# The first series maze is played by Kluft.
LOSE_PICTURE = "WINLOSE1.BMP"
# The level list's backdrop, and the frame of its rows and buttons that the list draws over it.
LEVEL_LIST = "PQ43B000.BMP"
# The preferences file of the player without a name.
PLAYER_FILE = "PLAYER.dat"
LIST_BOX = (0, 118, 640, 440)
# The list's rows of level names.
LIST_ROWS = (236, 133, 382, 270)


def quick_start_game_file(dist, folder, maze, kind=SERIES_KIND):
    """The installation's game file with the quick start on: the maze `maze` at once, played as the
    quick start's `kind` of game."""
    with open(os.path.join(dist, "Tessaron.gam")) as file:
        text = file.read()
    at = text.index("ATTRIBUTES")
    text = text[:at] + "ATTRIBUTES\n{\nQUICKSTART\n}\n" + text[text.index("}", at) + 1:]
    at = text.rindex("\nQUICKSTART\n")
    text = text[:at] + "\nQUICKSTART\n{\n%s\nMaze 1 %s\n}\n" % (kind, maze)
    with open(os.path.join(folder, "Tessaron.gam"), "w") as file:
        file.write(text)


def quick_start_tree(dist, folder, cells, maze=MAZE, kind=SERIES_KIND):
    """The test's installation tree for a quick start of a maze (the series' first unless told), its
    source's cells changed (see change_maze)."""
    tree = install_copy(dist, folder)
    quick_start_game_file(dist, folder, maze, kind)
    change_maze(tree, maze, cells)
    return tree


def install_copy(dist, folder):
    """A tree of the installation whose DATA folder and maze sources are the test's own: the program
    writes its saves into DATA, and the test changes a maze's source."""
    tree = os.path.join(folder, "tree")
    os.mkdir(tree)
    for entry in os.listdir(dist):
        source = os.path.join(dist, entry)
        if entry == "DATA":
            shutil.copytree(source, os.path.join(tree, entry))
        elif entry == "DATARAW":
            os.mkdir(os.path.join(tree, entry))
            for inner in os.listdir(source):
                if inner == "MAZES":
                    shutil.copytree(os.path.join(source, inner), os.path.join(tree, entry, inner))
                else:
                    os.symlink(os.path.join(source, inner), os.path.join(tree, entry, inner))
        else:
            os.symlink(source, os.path.join(tree, entry))
    return tree


def maze_set(root, maze):
    """The folder of the maze set (below DATARAW or DATA) that holds the maze."""
    mazes = os.path.join(root, "DATARAW", "MAZES")
    return next(os.path.join("MAZES", name) for name in sorted(os.listdir(mazes))
                if os.path.exists(os.path.join(mazes, name, maze)))


def change_maze(tree, maze, cells):
    """Sets the source sheet's `cells` ((line, cell) -> text) and drops the maze's cache, so the
    program reads the changed source."""
    folder = maze_set(tree, maze)
    path = os.path.join(tree, "DATARAW", folder, maze)
    with open(path, newline="") as file:
        lines = [line.split(",") for line in file.read().split("\r\n")]
    for (line, cell), text in cells.items():
        lines[line - 1][cell - 1] = text
    with open(path, "w", newline="") as file:
        file.write("\r\n".join(",".join(line) for line in lines))
    cache = os.path.join(tree, "DATA", folder, maze)
    if os.path.exists(cache):
        os.remove(cache)


def last_maze_completed(tree):
    """The series progress in the player's preferences file (its last word), 0 without the file."""
    path = os.path.join(tree, "DATA", PLAYER_FILE)
    if not os.path.exists(path):
        return 0
    with open(path, "rb") as file:
        return int.from_bytes(file.read()[-4:], "little")


def set_last_maze_completed(tree, level):
    """Sets the series progress in the player's preferences file, which the program has written."""
    with open(os.path.join(tree, "DATA", PLAYER_FILE), "r+b") as file:
        file.seek(-4, os.SEEK_END)
        file.write(level.to_bytes(4, "little"))


def run_zorby(dist, tool, folder, tree, script, lost_in_loading=0, args=(), **extra):
    """Runs the program with the command line `args` on the input script, `extra` added to its
    environment, and answers its shots. A maze that loads holds the frame loop: up to
    `lost_in_loading` shots scripted meanwhile are never taken."""
    return run_traced(dist, tool, folder, tree, script, lost_in_loading, args, **extra)[0]


def run_traced(dist, tool, folder, tree, script, lost_in_loading=0, args=(), **extra):
    """As run_zorby, with the program's debug output on: answers the shots and the lines written."""
    env = common.headless_environment(folder, "\n".join(script.lines) + "\n", PLATFORM_DEBUG_OUTPUT="1", **extra)
    common.install(tool, tree, env)
    program = os.path.join(folder, APP)
    shutil.copy2(os.path.join(dist, APP), program)
    # A run after another one in the same folder counts only its own shots.
    for name in os.listdir(folder):
        if name.startswith("Tssr"):
            os.remove(os.path.join(folder, name))
    result = common.run([program, *args], env=env, cwd=folder, capture_output=True, text=True,
                        timeout=common.limit(300))
    common.require("Zorby ended with status 0", result.returncode == 0,
                   f"status {result.returncode}\n{result.stdout}\n{result.stderr}")
    shots = sorted(f for f in os.listdir(folder) if f.startswith("Tssr"))
    common.require("a screen shot for each scripted one",
                   len(script.shots) - lost_in_loading <= len(shots) <= len(script.shots),
                   f"{shots} for {script.shots}")
    return [read_bmp(os.path.join(folder, name)).rows for name in shots], result.stderr.splitlines()


def shots_then_close(until, holds=()):
    """A shot a second until `until` while the keys of `holds` ((key, down, up) times) are held;
    then the window is closed and the quit dialog confirmed."""
    s = Script()
    for key, down, up in holds:
        s.at(down, "keydown " + key)
        s.at(up, "keyup " + key)
    for t in range(SHOT_EVERY, until, SHOT_EVERY):
        s.shot(t, "t%d" % t)
    s.at(until + 500, "close")
    s.at(until + 1000, "mousedown 0")
    s.at(until + 1100, "mouseup 0")
    return s


def lost_on_time_script():
    """The idle player's ten seconds run out; shots through the ending, the game over and the
    level list."""
    return shots_then_close(SHOTS_UNTIL)


def matches(shot, art, pictures, box, backdrop=None, skip=None):
    """Whether the shot shows the pictures ((name, x, y), black transparent) over the backdrop (a
    picture's name, or the shot itself) within the box."""
    under = read_bmp(os.path.join(art, backdrop)).rows if backdrop else shot
    return not mismatches(shot, compose(art, under, pictures), box, skip)


def first(shots, test, after=0):
    return next((i for i in range(after, len(shots)) if test(shots[i])), None)


def low_resolution(shot):
    return len(shot[0]) == 320


def run_boxes(shot):
    """The HUD's clock panel and its bar of players on the shot's screen."""
    return (LOW_CLOCK_BOX, LOW_HUD_BAR) if low_resolution(shot) else (CLOCK_BOX, HUD_BAR)


def shows_banner(art, shot):
    """Whether one of the end banner's pictures, for the shot's resolution, is centred at its top."""
    folder = os.path.join(art, LOW_ART) if low_resolution(shot) else art
    for name in BANNER_FRAMES:
        picture = read_bmp(os.path.join(folder, name))
        x = (len(shot[0]) - picture.width) // 2
        if matches(shot, folder, [(name, x, 0)], (x, 0, x + picture.width, picture.height)):
            return True
    return False


def banner_clear_of_map(art, shot):
    """Whether the end banner's largest picture, centred at the top of the shot's screen, keeps its
    text left of the mini-map."""
    width = len(shot[0])
    picture = read_bmp(os.path.join(art, LOW_ART, BANNER_FRAMES[-1]) if low_resolution(shot)
                       else os.path.join(art, BANNER_FRAMES[-1]))
    drawn = [x for x in range(picture.width) if any(row[x] != (0, 0, 0) for row in picture.rows)]
    return (width - picture.width) // 2 + max(drawn) < MAP_LEFT[width]


def listed_levels(art, shot):
    """The number of levels the level list in the shot offers (its rows of text over the backdrop),
    or None when the shot does not show the level list."""
    backdrop = read_bmp(os.path.join(art, LEVEL_LIST)).rows
    if low_resolution(shot) or mismatches(shot, backdrop, (0, 0, 640, 480), LIST_BOX):
        return None
    x0, y0, x1, y1 = LIST_ROWS
    written = [any(shot[y][x] != shot[y][x0] for x in range(x0, x1)) for y in range(y0, y1)]
    return sum(1 for y in range(1, len(written)) if written[y] and not written[y - 1]) + written[0]


def check_lost_on_time(art, shots, levels=1):
    banner = lambda shot: shows_banner(art, shot)
    lose = lambda shot: matches(shot, art, [], (0, 0, 640, 480), LOSE_PICTURE)
    black = lambda shot: all(shot[y][x] == (0, 0, 0) for y in range(0, 480, 16) for x in range(0, 640, 16))
    ending = first(shots, banner)
    common.require("the end banner is drawn once the time runs out", ending is not None and ending >= 2)
    common.expect("the end banner's text stays clear of the mini-map", banner_clear_of_map(art, shots[ending]))
    # The run before the banner: the HUD's clock counts down while the rest of the screen stays.
    run = shots[:ending]
    clock, bar = run_boxes(run[0])
    common.expect("the run: the HUD's clock counts down", all(mismatches(a, b, clock) for a, b in zip(run, run[1:])))
    common.expect("the run: the maze and the rest of the HUD stand still around the idle player",
                  all(not mismatches(a, b, bar) for a, b in zip(run, run[1:])))
    game_over = first(shots, lambda shot: not banner(shot), ending)
    common.require("the ending gives way to the game over", game_over is not None)
    common.expect("the ending lasts its five seconds", game_over - ending in (5, 6), f"{game_over - ending} shots")
    picture = first(shots, lose, game_over)
    common.require("the game over shows the lose picture of the player's hero after its black second",
                   picture is not None and picture - game_over in (0, 1) and all(map(black, shots[game_over:picture])),
                   f"at {picture}, the ending over at {game_over}")
    after = first(shots, lambda shot: not lose(shot), picture)
    common.require("the lose picture gives way", after is not None)
    common.expect_equal("the series' level list follows a lost maze, offering the levels unlocked",
                        listed_levels(art, shots[-1]), levels)


def lose_on_time(args=(), check=None):
    """Plays the first series maze, idle until it is lost on time, with the command line `args`
    (the script's own arguments give the installation and the install tool); `check` looks at the
    shots besides the checks of every such run."""
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    art = os.path.join(dist, "ART")
    with tempfile.TemporaryDirectory() as folder:
        tree = quick_start_tree(dist, folder, LOST_ON_TIME)
        shots = run_zorby(dist, tool, folder, tree, lost_on_time_script(), args=args)
        if check:
            check(art, shots)
        check_lost_on_time(art, shots)
        common.expect_equal("a lost maze leaves the player's progress at the start", last_maze_completed(tree), 0)


def main():
    lose_on_time()
    common.report("Zorby plays a quick-start maze, loses it on time and goes on to the level list")


if __name__ == "__main__":
    main()
