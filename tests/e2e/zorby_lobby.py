#!/usr/bin/env python3
"""A tournament of the game program between separate processes on the loopback address: three
Zorby programs run headless, each from its own copy of the installation's data and driven by its
own input script. The host goes from the main menu through the connection screen (TCP/IP) and the
session screen to a named game for up to four; one joiner finds it in the session list (the search
broadcast kept on 127.255.255.255), the other at the typed address 127.0.0.1; all three choose
heroes and colours (a colour one has taken is refused to the others), chat, and the host builds a
tournament of three mazes, each with a short time limit set in the maze configuration dialog.
Everyone becomes ready, the host launches, and all three play every maze together: each machine
ends each maze with the same tile colours and shows the same score table, then goes on to the
next maze, and after the last one back to the lobby. F12 shots of every lobby are checked.

A second run has a joiner whose installation lacks one of the host's mazes: once the host is ready
it is told so, leaves the session for the session screen, finds the session there again and quits
cleanly. A third plays the tournament with the host in the SDL window under Xvfb, driven by the
real pointer and keyboard (xdotool), and the joiners headless.

Players leave: in `joiner-quits` the first joiner's program is ended while the first of two mazes
runs; the host and the other joiner finish that maze with the same tiles, see the same scores
without it, and the second maze starts at once and is played by the two. In `host-quits` the three
play a tournament of one maze and return to the lobby, where the host quits: the first joiner
becomes the host, its lobby shows the host's Go (a joiner's shows it dimmed until the host is
ready), it chooses a maze and launches, and the two play it alike.

The machines wait for each other through gates: a script holds at `gate <file>` until the test
writes that file, which it does when the program's diagnostics (PLATFORM_DEBUG_OUTPUT) say that
another machine got where it must be; in the window the same steps wait for the same files. The
programs host on a fixed session port, so the run takes a network namespace of its own where one
can be made.

In `focus` the first joiner's window loses the focus as the maze starts: every machine pauses the
maze, for longer than its time, until the window has the focus again; then all three end it alike.

  zorby_lobby.py <dist> <install tool> tournament|missing-maze|window|joiner-quits|host-quits|focus
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import expect, read_bmp, report, require  # noqa: E402
from support.lobby import (AVAILABLE_ROWS, AWAY, CHARACTER_GO, FIRST_SESSION, GAME_NAME_FIELD,  # noqa: E402
                           GAME_NAME_GO, JOIN, MESSAGE_OK, MORE_PLAYERS, Machine, START, STEP_S, colour_box,
                           to_session_screen)
from support.net import private_network  # noqa: E402
from support.screens import compose, mismatches  # noqa: E402

# Named after the run, so that a run beside it on the machine never offers its session in this one's
# place: the joiners wait until this one stands first in their lists.
SESSION = "CUP%04d" % (os.getpid() % 10000)
FOUND = r"^sessions \d+\|%s(\||$)" % SESSION
ADDRESS = (300, 269)
# The character choice: the heroes, the colours (four to a column) and Go.
ZORBY = (124, 167)
KLUFT = (138, 95)


CHAT = (450, 366)
LOBBY_GO = (320, 370)
CHAT_LINES = {"HOST": "HI ALL", "ANNA": "HELLO FROM ANNA", "BERT": "HELLO FROM BERT"}
# The lobby's backdrop, its title above the lists and the rows of the chosen mazes.
LOBBY_BACKDROP = "PS07B000.BMP"
LOBBY_TITLE = (0, 0, 590, 60)
CHOSEN_ROWS = (83, 257, 403, 300)
# The disabled picture of colour 4's box.
TAKEN_COLOUR_4 = "PS83B030.BMP"
# The lobby's Go dimmed, as a joiner sees it until the host is ready, and where it is drawn.
DIMMED_GO = "PS53B030.bmp"
GO_AT = (274, 350)
# The maze a joiner lacks in the second scenario: the first of the host's three.
MISSING = "Multi2.maz"
# The maze configuration dialog, centred: the timed box, the time's down arrow and Go.
CONFIG_TIMED = (358, 286)
CONFIG_TIME_DOWN = (424, 284)
CONFIG_GO = (550, 236)
# The mazes' four minutes down to the shortest limit, fifteen seconds.
TIME_DOWN_CLICKS = 15


def host_script(s, mazes=3, mazes_played=None):
    to_session_screen(s, "HOST")
    s.click(START)
    s.retype(GAME_NAME_FIELD, SESSION, 12)
    s.click(MORE_PLAYERS)
    s.click(MORE_PLAYERS)
    s.snap("game name")
    s.click(GAME_NAME_GO)
    # The character choice until the joiners are in and have their colours.
    s.gate("joined")
    s.snap("host characters", 1500)
    s.click(CHARACTER_GO)
    choose_mazes(s, mazes)
    chat(s, CHAT_LINES["HOST"])
    s.gate("listed")
    s.goto(AWAY)
    s.snap("host lobby", 1500)
    s.click(LOBBY_GO)
    play(s, mazes if mazes_played is None else mazes_played)
    s.gate("quit")
    s.quit()
    return s


def choose_mazes(s, count):
    """The tournament: the first mazes of the list, each with its time cut to the shortest."""
    for i, row in enumerate(AVAILABLE_ROWS[:count]):
        s.double_click(row, wait=900)
        if i == 0:
            s.click(CONFIG_TIMED, wait=600)
        s.goto(CONFIG_TIME_DOWN, wait=600)
        for _ in range(TIME_DOWN_CLICKS):
            s.press()
        s.click(CONFIG_GO)


def joiner_script(s, name, typed, hero, colour, refused=None, mazes=3, after=None):
    to_session_screen(s, name)
    if typed:
        s.click(ADDRESS)
        s.type(typed)
        s.key("RETURN")
    s.gate("found")
    s.click(FIRST_SESSION)
    s.click(JOIN)
    # A face's click switches heroes once the hero shown has dropped in.
    s.gate("hero-idle")
    s.click(hero)
    if refused is not None:
        s.gate("refused")
        s.goto(AWAY)
        s.snap(name + " colours", 900)
        s.click(colour_box(refused))
    s.click(colour_box(colour))
    s.gate("coloured")
    s.click(CHARACTER_GO)
    s.gate("listed")
    chat(s, CHAT_LINES[name])
    s.gate("ready")
    s.goto(AWAY)
    s.snap(name + " lobby", 1500)
    s.click(LOBBY_GO)
    play(s, mazes)
    if after:
        after(s, name)
    s.gate("quit")
    s.quit()
    return s


def missing_maze_script(s):
    """A joiner without one of the host's mazes: told so once the host is ready, it leaves for the
    session screen, finds the session there again and quits."""
    to_session_screen(s, "ANNA")
    s.gate("found")
    s.click(FIRST_SESSION)
    s.click(JOIN)
    s.click(CHARACTER_GO, wait=2500)
    s.gate("notfound")
    s.goto(AWAY)
    s.snap("ANNA not found", 600)
    s.click(MESSAGE_OK)
    s.gate("quit")
    s.quit()
    return s


def chat(s, line):
    s.click(CHAT, wait=600)
    s.type(line)
    s.key("RETURN")


def play(s, mazes=3, first=0):
    """Each maze: once it runs, a few steps that claim tiles, stopped well before its time is up."""
    for maze in range(first, first + mazes):
        s.gate("run%d" % maze)
        for key in ("RIGHT", "DOWN", "LEFT", "UP"):
            s.hold(key, 1200)


class Tournament:
    """The three machines, and the gates each opens for the others as it gets on."""

    MAZES = 3
    # What the host's environment adds.
    HOST_VARIABLES = None

    def __init__(self, dist, tool, root, display=None):
        mazes = self.MAZES
        self.host = Machine(dist, tool, root, "HOST", lambda s: self.host_script(s), display=display,
                            variables=self.HOST_VARIABLES)
        self.list_joiner = Machine(dist, tool, root, "ANNA", lambda s: joiner_script(
            s, "ANNA", None, KLUFT, 4, mazes=self.joiner_mazes("ANNA"), after=self.after_tournament))
        self.typed_joiner = Machine(dist, tool, root, "BERT", lambda s: joiner_script(
            s, "BERT", "127.0.0.1", ZORBY, 5, refused=4, mazes=self.joiner_mazes("BERT"), after=self.after_tournament))
        self.all = [self.host, self.list_joiner, self.typed_joiner]

    def host_script(self, s):
        return host_script(s, self.MAZES)

    def joiner_mazes(self, name):
        return self.MAZES

    # What a joiner does after the tournament, before it quits.
    after_tournament = None

    def run(self):
        self.meet()
        self.play(self.all, self.MAZES)
        for machine in self.all:
            machine.wait(r"^screen MENU_MAZE_OPTIONS", start=self.mark(machine, self.MAZES))
        self.quit_all()

    def quit_all(self):
        host, anna, bert = self.all
        for joiner in (anna, bert):
            joiner.open_gate("quit")
        for joiner in (anna, bert):
            joiner.end()
        host.open_gate("quit")
        host.end()

    def meet(self):
        """From the start to every machine ready in the lobby with the host's mazes. ANNA joins
        first, so that hers is the lowest machine number after the host's."""
        host, anna, bert = self.all
        host.wait(r"^screen MENU_CHOOSE_CHARACTER")
        for joiner in (anna, bert):
            joiner.wait(FOUND)
            joiner.open_gate("found")
            host.wait(r"^roster HOST:\S+ .*%s:" % joiner.name)
        # ANNA takes colour 4 first; BERT then finds it refused.
        anna.wait(r"^roster .* ANNA:4:1:0")
        bert.wait(r"^roster .* ANNA:4:1:0")
        bert.open_gate("refused")
        bert.wait(r"^roster .* BERT:5:0:0")
        for joiner in (anna, bert):
            joiner.open_gate("coloured")
        host.wait(r"^roster HOST:\d+:\d:0 (ANNA:4:1:0 BERT:5:0:0|BERT:5:0:0 ANNA:4:1:0)$")
        host.open_gate("joined")
        for joiner in (anna, bert):
            joiner.wait(r"^screen MENU_MAZE_OPTIONS")
        for joiner in (anna, bert):
            joiner.wait(r"^mazes" + r" \S+" * self.MAZES + "$")
        for machine in self.all:
            machine.open_gate("listed")
        for joiner in (anna, bert):
            joiner.wait(r"^roster HOST:\d+:\d:1")
            joiner.open_gate("ready")

    def play(self, machines, mazes, first=0):
        """The mazes `first` .. `first + mazes - 1`: each machine lets its player move once the maze
        runs there."""
        for maze in range(first, first + mazes):
            for machine in machines:
                machine.wait(r"^run started ", start=self.mark(machine, maze))
                machine.open_gate("run%d" % maze)

    @staticmethod
    def mark(machine, maze):
        """The index of the line after the end of maze `maze - 1` (0 for the first)."""
        if maze == 0:
            return 0
        ends = [i for i, line in enumerate(machine.text()) if line.startswith("run over ")]
        return ends[maze - 1] + 1 if len(ends) >= maze else len(machine.text())

    def check(self):
        self.check_play(self.all, range(3))
        # Each player's own line as typed, the others' behind their names.
        for m in self.all:
            chat = {line[len("chat "):] for line in m.text() if line.startswith("chat ")}
            wanted = {CHAT_LINES[m.name]} | {"%-8s: %s" % item for item in CHAT_LINES.items() if item[0] != m.name}
            expect(f"{m.name}: the chat shows every player's line", wanted <= chat, f"{sorted(chat)}")

    @staticmethod
    def check_play(machines, mazes, of=lambda lines: lines):
        """The mazes (indexes into what `of` keeps of each machine's ends and scores) ended with the
        same tiles and the same score table on each of the machines."""
        tiles = [of([line for line in m.text() if line.startswith("run over tiles ")]) for m in machines]
        scores = [of([line for line in m.text() if line.startswith("score ")]) for m in machines]
        names = " ".join(m.name for m in machines)
        for maze in mazes:
            ends = {t[maze] if len(t) > maze else None for t in tiles}
            expect(f"maze {maze + 1}: {names} end with the same tile colours", len(ends) == 1 and None not in ends,
                   f"{ends}")
            claimed = [c for c in next(iter(ends)).split()[-1] if c not in "089"] if None not in ends else []
            expect(f"maze {maze + 1}: the players claimed tiles", len(claimed) > 0)
            table = {t[maze] if len(t) > maze else None for t in scores}
            expect(f"maze {maze + 1}: {names} show the same score table", len(table) == 1 and None not in table,
                   f"{table}")

    def check_shots(self, art):
        shots = {m.name: m.shots() for m in self.all}
        lobbies = [shots[m.name]["host lobby" if m is self.host else m.name + " lobby"] for m in self.all]
        backdrop = read_bmp(os.path.join(art, LOBBY_BACKDROP)).rows
        for m, shot in zip(self.all, lobbies):
            bad = mismatches(shot, backdrop, LOBBY_TITLE)
            expect(f"{m.name}: the lobby's backdrop", not bad, f"{len(bad)} pixels differ")
            drawn = mismatches(shot, backdrop, CHOSEN_ROWS)
            expect(f"{m.name}: the lobby lists the chosen mazes", len(drawn) > 100, f"{len(drawn)} pixels drawn")
        for m, shot in zip(self.all[1:], lobbies[1:]):
            bad = mismatches(shot, lobbies[0], CHOSEN_ROWS)
            expect(f"{m.name}: the chosen mazes as the host shows them", not bad, f"{len(bad)} pixels differ")
        refused = shots["BERT"]["BERT colours"]
        x, y = colour_box(4)
        box = (x - 13, y - 12, x + 13, y + 12)
        disabled = compose(art, refused, [(TAKEN_COLOUR_4, box[0], box[1])])
        bad = mismatches(refused, disabled, box)
        expect("BERT: the colour ANNA took shows disabled", not bad, f"{len(bad)} pixels differ")


class JoinerQuits(Tournament):
    """ANNA's program ends while the first of two mazes runs; HOST and BERT play on."""

    MAZES = 2

    def joiner_mazes(self, name):
        return 1 if name == "ANNA" else self.MAZES

    def run(self):
        self.meet()
        host, anna, bert = self.all
        self.play(self.all, 1)
        anna.kill()
        host.wait(r"^message A player has left\.$")
        self.play([host, bert], 1, first=1)
        for machine in (host, bert):
            machine.wait(r"^screen MENU_MAZE_OPTIONS", start=self.mark(machine, self.MAZES))
        bert.open_gate("quit")
        bert.end()
        host.open_gate("quit")
        host.end()

    def check(self):
        host, anna, bert = self.all
        self.check_play([host, bert], range(self.MAZES))
        # The host took ANNA out of its table once the maze was over and told BERT so, before the
        # second maze began: its start did not wait for her.
        lines = host.text()
        starts = [i for i, line in enumerate(lines) if line.startswith("run started ")]
        without = [i for i, line in enumerate(lines) if re.match(r"^roster HOST:\S+ BERT:\S+$", line)]
        expect("HOST: the table without ANNA before the second maze",
               len(starts) == 2 and without and without[0] < starts[1], "\n".join(lines[-40:]))
        scores = [line for line in lines if line.startswith("score ")]
        expect("the score tables after ANNA left name HOST and BERT",
               all(re.match(r"^score HOST:\S+ BERT:\S+$", line) for line in scores), f"{scores}")
        expect("BERT plays the second maze in ANNA's slot", any(
            line.startswith("run started ") and line.endswith(" slot 1") for line in bert.text()))


class HostQuits(Tournament):
    """After a tournament of one maze HOST quits in the lobby: ANNA, who joined first, hosts from
    then on, chooses a maze and launches it, and BERT plays it with her."""

    MAZES = 1

    def after_tournament(self, s, name):
        if name == "ANNA":
            s.gate("back")
            s.goto(AWAY)
            s.snap("ANNA back in the lobby", 1500)
            s.gate("newhost")
            s.click(MESSAGE_OK)
            s.goto(AWAY)
            s.snap("ANNA hosts", 1500)
            choose_mazes(s, 1)
            s.gate("newlisted")
        else:
            s.gate("newready")
        s.click(LOBBY_GO)
        play(s, 1, first=self.MAZES)

    def run(self):
        self.meet()
        host, anna, bert = self.all
        self.play(self.all, self.MAZES)
        for machine in self.all:
            machine.wait(r"^screen MENU_MAZE_OPTIONS", start=self.mark(machine, self.MAZES))
        anna.open_gate("back")
        anna.wait_shots(anna.script.shots.index("ANNA back in the lobby") + 1)
        host.open_gate("quit")
        host.end()
        anna.wait(r"^message Host left tournament!$")
        after = bert.count()
        anna.open_gate("newhost")
        bert.wait(r"^mazes \S+$", start=after)
        anna.open_gate("newlisted")
        bert.wait(r"^roster ANNA:\d+:\d:1 BERT:", start=after)
        bert.open_gate("newready")
        self.play([anna, bert], 1, first=self.MAZES)
        for machine in (anna, bert):
            machine.wait(r"^screen MENU_MAZE_OPTIONS", start=self.mark(machine, self.MAZES + 1))
        for machine in (anna, bert):
            machine.open_gate("quit")
            machine.end()

    def check(self):
        host, anna, bert = self.all
        self.check_play(self.all, range(self.MAZES))
        self.check_play([anna, bert], [self.MAZES])
        expect("ANNA's new tournament's scores name ANNA and BERT", any(
            re.match(r"^score ANNA:\S+ BERT:\S+$", line) for line in anna.text()))

    def check_shots(self, art):
        shots = self.list_joiner.shots()
        before, hosting = shots["ANNA back in the lobby"], shots["ANNA hosts"]
        backdrop = read_bmp(os.path.join(art, LOBBY_BACKDROP)).rows
        go = read_bmp(os.path.join(art, DIMMED_GO)).rows
        box = (GO_AT[0], GO_AT[1], GO_AT[0] + len(go[0]), GO_AT[1] + len(go))
        dimmed = compose(art, before, [(DIMMED_GO, GO_AT[0], GO_AT[1])])
        bad = mismatches(before, dimmed, box)
        expect("ANNA: a joiner's Go is dimmed while the host is not ready", not bad, f"{len(bad)} pixels differ")
        bad = mismatches(hosting, backdrop, box)
        expect("ANNA: as the host her lobby's Go is the host's", not bad, f"{len(bad)} pixels differ")


class FocusLoss(Tournament):
    """ANNA's window loses the focus as the maze starts: her maze stops, and so do HOST's and
    BERT's, for longer than the maze's fifteen seconds; when her window has the focus again all
    three play on and end the maze alike, which its time ended only after the pause."""

    MAZES = 1
    # The host names its frames in its output, for the test to wait on them.
    HOST_VARIABLES = {"PLATFORM_DEBUG_FRAMES": "1"}
    # The frames HOST runs while ANNA's window is inactive: 25 seconds at the game's 17 a second.
    PAUSED_FRAMES = 17 * 25

    def joiner_mazes(self, name):
        return 0 if name == "ANNA" else self.MAZES

    def after_tournament(self, s, name):
        if name != "ANNA":
            return
        s.gate("run0")
        s.at(s.step(300), "deactivate")
        s.gate("refocus")
        s.at(s.step(300), "activate")
        for key in ("RIGHT", "DOWN", "LEFT", "UP"):
            s.hold(key, 1200)

    def run(self):
        self.meet()
        host, anna, bert = self.all
        self.play(self.all, self.MAZES)
        for machine in self.all:
            machine.wait(r"^run paused$")
        host.wait_frames(self.PAUSED_FRAMES)
        anna.open_gate("refocus")
        for machine in self.all:
            machine.wait(r"^run resumed$")
        for machine in self.all:
            machine.wait(r"^screen MENU_MAZE_OPTIONS", start=self.mark(machine, self.MAZES))
        self.quit_all()

    def check(self):
        self.check_play(self.all, range(self.MAZES))
        for machine in self.all:
            lines = machine.text()
            order = [next((i for i, line in enumerate(lines) if line.startswith(start)), None)
                     for start in ("run started ", "run paused", "run resumed", "run over ")]
            expect(f"{machine.name}: the maze started, paused with ANNA's focus, resumed with it and only then ended",
                   None not in order and order == sorted(order), "\n".join(lines[-40:]))


class MissingMaze:
    """The host and a joiner whose installation lacks the first of the host's mazes."""

    def __init__(self, dist, tool, root):
        self.host = Machine(dist, tool, root, "HOST", lambda s: host_script(s, mazes_played=0))
        self.joiner = Machine(dist, tool, root, "ANNA", missing_maze_script, missing=[MISSING])
        self.all = [self.host, self.joiner]

    def run(self):
        host, anna = self.all
        host.wait(r"^screen MENU_CHOOSE_CHARACTER")
        anna.wait(FOUND)
        anna.open_gate("found")
        host.wait(r"^roster HOST:\d+:\d:0 ANNA:\d:\d:0$")
        host.open_gate("joined")
        anna.wait(r"^mazes %s \S+ \S+$" % MISSING)
        host.open_gate("listed")
        told = anna.wait_line(r"^message Maze Not Found$", common.limit(STEP_S))
        require("ANNA is told that she lacks a maze", told is not None)
        anna.open_gate("notfound")
        after = anna.text().index(told[1])
        anna.wait(r"^screen MENU_MULTIGAMES$", start=after)
        anna.wait(FOUND, start=after)
        host.wait(r"^message A player has left\.$")
        anna.open_gate("quit")
        anna.end()
        host.open_gate("quit")
        host.end()
        expect("ANNA never starts a maze", not any(line.startswith("run started") for line in anna.text()))


def end_all(machines):
    """Ends the programs; after a failure, shows where each of them had got."""
    for machine in machines:
        machine.kill()
        if common.failed() or sys.exc_info()[0] is not None:
            print(f"---- {machine.name}, last lines:\n" + "\n".join(machine.text()[-25:]), flush=True)


def tournament(dist, tool, display=None):
    with tempfile.TemporaryDirectory() as root:
        game = Tournament(dist, tool, root, display)
        try:
            game.run()
            game.check()
            game.check_shots(os.path.join(dist, "ART"))
        finally:
            end_all(game.all)


def leaving(kind, dist, tool):
    with tempfile.TemporaryDirectory() as root:
        game = kind(dist, tool, root)
        try:
            game.run()
            game.check()
            if isinstance(game, HostQuits):
                game.check_shots(os.path.join(dist, "ART"))
        finally:
            end_all(game.all)


def missing_maze(dist, tool):
    with tempfile.TemporaryDirectory() as root:
        game = MissingMaze(dist, tool, root)
        try:
            game.run()
        finally:
            end_all(game.all)


def main():
    # The programs host on their fixed session port: in a namespace of its own the run meets no
    # other session.
    private_network()
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    scenario = sys.argv[3]
    if scenario == "tournament":
        tournament(dist, tool)
        report("three Zorby programs meet in a lobby, play a tournament of three mazes alike and return to the lobby")
    elif scenario == "window":
        with common.virtual_display() as display:
            tournament(dist, tool, display)
        report("a tournament whose host plays in the SDL window with the real pointer and keys")
    elif scenario == "joiner-quits":
        leaving(JoinerQuits, dist, tool)
        report("a joiner quits during a maze: the others finish it alike and play the next maze without it")
    elif scenario == "host-quits":
        leaving(HostQuits, dist, tool)
        report("the host quits in the lobby: the first joiner hosts, launches and plays the next maze with the other")
    elif scenario == "focus":
        leaving(FocusLoss, dist, tool)
        report("a joiner's window loses the focus during a maze: every machine pauses the maze until it comes back")
    elif scenario == "missing-maze":
        missing_maze(dist, tool)
        report("a joiner without one of the host's mazes is told so, leaves the session and can find it again")
    else:
        sys.exit("unknown scenario " + scenario)


if __name__ == "__main__":
    main()
