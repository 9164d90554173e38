"""Zorby's quick-start runs of a maze: the test's copy of the installation with a changed maze source,
the program run headless on an input script, and the pictures its shots must show (the HUD, the
end banner, the win and lose pictures, the level list, the score table, the hero)."""
import os
import shutil
import sys
import tempfile

import common
from common import read_bmp
from support.screens import compose, draw_text, mismatches
from support.zorby_startup import Script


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


def run_headless(dist, tool, folder, tree, script, lost_in_loading=0, args=(), timeout=300, **extra):
    """Runs the program headless from `folder` on the input script, with the installation's copy
    `tree` installed, the command line `args` and `extra` added to its environment; the
    installation's game file goes beside it unless the test wrote its own there. Requires a clean
    end and a shot for each scripted one (a maze that loads holds the frame loop: up to
    `lost_in_loading` shots scripted meanwhile are never taken); answers the run's result and its
    shots in order."""
    env = common.headless_environment(folder, "\n".join(script.lines) + "\n", **extra)
    common.install(tool, tree, env)
    program = os.path.join(folder, APP)
    shutil.copy2(os.path.join(dist, APP), program)
    if not os.path.exists(os.path.join(folder, "Tessaron.gam")):
        shutil.copy2(os.path.join(dist, "Tessaron.gam"), folder)
    # A run after another one in the same folder counts only its own shots.
    for name in os.listdir(folder):
        if name.startswith("Tssr"):
            os.remove(os.path.join(folder, name))
    result = common.run([program, *args], env=env, cwd=folder, capture_output=True, text=True,
                        timeout=common.limit(timeout))
    common.require("Zorby ended with status 0", result.returncode == 0,
                   f"status {result.returncode}\n{result.stdout}\n{result.stderr}")
    shots = sorted(f for f in os.listdir(folder) if f.startswith("Tssr"))
    common.require("a screen shot for each scripted one",
                   len(script.shots) - lost_in_loading <= len(shots) <= len(script.shots),
                   f"{shots} for {script.shots}")
    return result, [read_bmp(os.path.join(folder, name)).rows for name in shots]


def run_zorby(dist, tool, folder, tree, script, lost_in_loading=0, args=(), **extra):
    """Runs the program with the command line `args` on the input script, `extra` added to its
    environment, and answers its shots (see run_headless)."""
    return run_headless(dist, tool, folder, tree, script, lost_in_loading, args, **extra)[1]


def run_traced(dist, tool, folder, tree, script, lost_in_loading=0, args=(), **extra):
    """As run_zorby, with the program's debug output on: answers the shots and the lines written."""
    result, shots = run_headless(dist, tool, folder, tree, script, lost_in_loading, args, PLATFORM_DEBUG_OUTPUT="1",
                                 **extra)
    return shots, result.stderr.splitlines()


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


# ---- A maze won: the win picture after the end banner ----

# A share that a few tiles reach: the maze's 64 tiles times 5 % is 4 of them.
FEW_TILES = {GOAL_CELL: "PERCENT", SHARE_CELL: "5"}
WIN_PICTURE = "WINLOSE2.BMP"
# The player holds the key that runs down the maze's left edge, then the one along its bottom;
# shots follow the run through the ending and the game over into the next maze.
HOLDS = [("DOWN", 1000, 5000), ("RIGHT", 5000, 8000)]


def check_win_shown(art, shots):
    """Checks the run, the end banner and the win picture that the shots show in turn; answers the
    indices of the first shot with the banner and of the first one after the win picture."""
    won = lambda shot: matches(shot, art, [], (0, 0, 640, 480), WIN_PICTURE)
    ending = first(shots, lambda shot: shows_banner(art, shot))
    common.require("the end banner is drawn once the player holds the tiles", ending is not None and ending >= 2)
    # Beyond the clock, the screen changes while the player runs.
    run = shots[:ending]
    moved = [bool(mismatches(a, b, (0, 0, 640, 480), CLOCK_BOX)) for a, b in zip(run, run[1:])]
    common.expect("the run: the held keys move the player and the view", any(moved), f"{moved}")
    picture = first(shots, won, ending)
    common.require("the game over shows the win picture of the player's hero", picture is not None)
    after = first(shots, lambda shot: not won(shot), picture)
    common.require("the win picture gives way", after is not None)
    return ending, after


# ---- The camera: the hero found on screen, and how much a view changes ----

# Kluft, the hero of the first series maze, wears these colours and nothing else in the maze does:
# his orange skin and his purple suit (with some room for shading).
HERO_ORANGE = ((180, 240), (95, 145), (30, 80))
HERO_PURPLE = ((100, 150), (16, 50), (75, 120))
# Pixels of the hero's colours that show it is on screen, in the overview's far corner and in the
# view from the hero (where its shoulders fill the bottom of the picture) alike.
HERO_PIXELS = 12


# The head-up display: the clock panel, the bar of players, and the mini-map in the top right.
HUD_BOXES = [CLOCK_BOX, (0, 96, 54, 390), (500, 0, 640, 140)]


# A different view, or the view turned by half a turn, differs over at least this share.
OTHER_VIEW_SHARE = 0.25


def in_range(colour, ranges):
    return all(low <= c <= high for c, (low, high) in zip(colour, ranges))


def in_hud(x, y):
    return any(x0 <= x < x1 and y0 <= y < y1 for x0, y0, x1, y1 in HUD_BOXES)


def hero_pixels(shot):
    """The pixels of the hero's colours outside the head-up display."""
    return [(x, y) for y, row in enumerate(shot) for x, colour in enumerate(row)
            if (in_range(colour, HERO_ORANGE) or in_range(colour, HERO_PURPLE)) and not in_hud(x, y)]


def changed_share(a, b):
    """The share of the pixels outside the head-up display that differ between two shots."""
    changed = total = 0
    for y, (row_a, row_b) in enumerate(zip(a, b)):
        for x, (pa, pb) in enumerate(zip(row_a, row_b)):
            if in_hud(x, y):
                continue
            total += 1
            changed += max(abs(p - q) for p, q in zip(pa, pb)) > 8
    return changed / total


# ---- A tournament against the computer: its lose picture and the score table ----

TOURNAMENT_MAZE = "Single01.maz"


# The maze's hero for the local player is Zorby.
TOURNAMENT_LOSE_PICTURE = "WINLOSE3.BMP"
# The score table: its backdrop, the list font (cells of 7 x 9) and the columns of its rows.
SCORE_BACKDROP = "score.BMP"
LIST_FONT = "LISTFONT.BMP"
LIST_CELL = (7, 9)
FIRST_ROW_Y = 160
ROW_HEIGHT = 16
COLUMNS = (166, 348, 450)
# One maze played: the computer won it, the player lost it.
SCORES = [("Player", 0, 1), ("Computer", 1, 0)]
SCREENS = ["screen MODE_RUN", "screen GAME_OVER", "screen MODE_SCORE", "screen MENU_MAZE_OPTIONS"]


def score_table(art):
    expected = [list(row) for row in read_bmp(os.path.join(art, SCORE_BACKDROP)).rows]
    font = read_bmp(os.path.join(art, LIST_FONT)).rows
    for row, fields in enumerate(SCORES):
        for x, text in zip(COLUMNS, fields):
            draw_text(expected, font, LIST_CELL, str(text), x, FIRST_ROW_Y + ROW_HEIGHT * row)
    return expected


def check_tournament(art, shots, trace):
    ending = first(shots, lambda shot: shows_banner(art, shot))
    common.require("the end banner is drawn once the time runs out", ending is not None and ending >= 2)
    lose = first(shots, lambda shot: matches(shot, art, [], (0, 0, 640, 480), TOURNAMENT_LOSE_PICTURE), ending)
    common.require("the game over shows the lose picture of the player's hero", lose is not None)
    table = score_table(art)
    score = first(shots, lambda shot: not mismatches(shot, table, (0, 0, 640, 480)), lose)
    common.require("the score table credits the computer's win and the player's loss", score is not None)
    common.expect("the score table gives way", first(shots, lambda shot: shot != shots[score], score) is not None)
    screens = [line for line in trace if line.startswith("screen ")]
    at = [screens.index(name) if name in screens else None for name in SCREENS]
    common.expect("the screens follow each other: the run, the game over, the score table, the maze options",
                  None not in at and at == sorted(at), f"{screens}")
    common.expect("the score table's line", "score Player:0:1 Computer:1:0" in trace, f"{trace}")


# ---- The series: the mazes' descriptions, the countdown ----

NEXT_MAZE = "Level02.maz"
# Where the pointer rests on the level list: inside the frame that the list draws over its
# backdrop, beside the rows.
LIST_REST = (100, 300)
# The source sheet's cells (line, cell; counted from 1) of the maze's name and description.
NAME_CELL = (1, 10)
DESCRIPTION_CELL = (2, 10)
DESCRIPTIONS = {MAZE: "Claim four tiles of the crater floor", NEXT_MAZE: "Wait here until the time runs out"}
# The description dialog: its backdrop centred on the screen, the title and the text in the HUD
# font inside its margin, the OK button centred at its foot.
DESCRIPTION = (120, 110, 520, 370)
DESCRIPTION_BACKDROP = "MenuDesc.bmp"
MARGIN = 5
HUD_FONT = "HUDFONT.BMP"
FONT_CELL = (12, 16)
OK_BUTTON = (280, 337)
OK_HIGHLIGHTED = "gobutn1.bmp"
OK_CLICK = (OK_BUTTON[0] + 40, OK_BUTTON[1] + 14)


# The countdown's pictures in the order they are shown, centred on the screen.
COUNTDOWN = ["count3.bmp", "count2.bmp", "count1.bmp", "go.bmp"]
PLAYER = "ZED"


def source_cell(tree, maze, cell):
    with open(os.path.join(tree, "DATARAW", maze_set(tree, maze), maze), newline="") as file:
        return file.read().split("\r\n")[cell[0] - 1].split(",")[cell[1] - 1]


def description_picture(art, font, title, text):
    """The description dialog as its pictures and font draw it, on black."""
    x0, y0, x1, _ = DESCRIPTION
    black = [[(0, 0, 0)] * 640 for _ in range(480)]
    picture = compose(art, black, [(DESCRIPTION_BACKDROP, x0, y0), (OK_HIGHLIGHTED, *OK_BUTTON)])
    width = FONT_CELL[0]
    draw_text(picture, font, FONT_CELL, title, x0 + (x1 - x0 - width * len(title)) // 2, y0 + MARGIN)
    per_line = (x1 - x0 - MARGIN) // width
    lines, line = [], ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > per_line:
            lines.append(line)
            line = word
        else:
            line = (line + " " + word).strip()
    lines.append(line)
    for i, line in enumerate(lines):
        draw_text(picture, font, FONT_CELL, line, x0 + MARGIN, y0 + FONT_CELL[1] + 4 * MARGIN + i * FONT_CELL[1])
    return picture


def description_mismatches(art, font, shot, title, text):
    """The pixels where the shot does not show the description dialog."""
    expected = description_picture(art, font, title, text)
    # Black in the dialog's picture is transparent: only the drawn pixels are compared. The mouse
    # cursor is drawn over the dialog wherever the pointer is: its arrow's tip is the first pixel
    # that differs.
    differ = lambda picture: [b for b in mismatches(shot, picture, DESCRIPTION) if picture[b[1]][b[0]] != (0, 0, 0)]
    bad = differ(expected)
    if bad:
        tip = min((b[1], b[0]) for b in bad)
        bad = min((differ(compose(art, expected, [("cursor%02d.bmp" % frame, tip[1] - dx, tip[0])]))
                   for frame in range(1, 8) for dx in range(4)), key=len)
    return bad


def countdown_seen(art, shots):
    """The countdown pictures the shots show, in order, each once."""
    seen = []
    for shot in shots:
        for name in COUNTDOWN:
            picture = read_bmp(os.path.join(art, name))
            at = ((640 - picture.width) // 2, (480 - picture.height) // 2)
            box = (*at, at[0] + picture.width, at[1] + picture.height)
            if matches(shot, art, [(name, *at)], box) and (not seen or seen[-1] != name):
                seen.append(name)
    return seen
