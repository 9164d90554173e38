#!/usr/bin/env python3
"""The tournament lobby of the game program against bad peers over the real transport on the
loopback address. lobbypeer is a lobby machine of the test's own that joins or hosts a session with
the platform's UDP service and sends, on command, good lobby messages and the bad ones of a table.

Hosted: a headless Zorby hosts a named game for up to four and waits on the character choice. A
rogue peer joins and sends character messages with fields out of range, of the wrong length and
past the receive area, and the roster, maze list and launch that only a host may send; after each,
a good character message of the rogue's shows that the host read the bad one first: its debug
output says that it ignored or dropped the bad message, and its next roster carries the good
one's colour and hero alone. A good peer joins, chooses and gets ready; more peers join until the
slots are full and one more is refused. The rogue's character message with an older program's
flag puts the rogue out: the host says that a player has left and goes on, a new peer takes the
free slot, and the host quits cleanly at the end.

Joined: a peer hosts with the game's application id and a headless Zorby joins from the session
screen and goes to the lobby. The host sends rosters and maze lists with fields out of range
(maze files that climb out of the maze folder or hold a separator among them), an oversized
roster, a launch of the wrong length and a chat line without its terminator; a second peer sends a
roster, a maze list and a launch as if it were the host. After each, a chat line from the same
sender shows that the joiner read the bad message first and ignored it: no roster, maze list,
launch or message follows it. The host's good roster and maze list are still taken, and the
joiner quits cleanly.

Crowded: eight peers host at once; a headless Zorby's session screen lists six of them, never
more, and the program quits cleanly from there.

  zorby_lobby_bad_peer.py <dist> <install tool> <lobbypeer> [hosted|joined|crowded ...]
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import expect, report, require  # noqa: E402
from support import lobby  # noqa: E402
from support.net import LineProcess, private_network  # noqa: E402

# How long one step may take for a program to answer.
STEP_S = lobby.STEP_S
# Names of this run's own, apart from the sessions of any other run on the machine.
HOSTED = "PEER%04d" % (os.getpid() % 10000)
JOINED = "EVIL%04d" % (os.getpid() % 10000)
# The maze of the good maze lists: one that every installation has.
GOOD_MAZE = "Multi2.maz"


class Peer(LineProcess):
    """A lobbypeer process: its commands and the lines it prints."""

    def __init__(self, tool, role, name, session, env, *extra):
        super().__init__(name, [tool, role, "--name", name, "--session", session, "--max", "4",
                                "--address", lobby.BROADCAST, *extra], env)

    def started(self):
        """The peer's player id once it has joined or hosts; None when it could not."""
        found = self.wait_line(r"^(joined|hosting|failed) ", STEP_S)
        require(f"{self.name} starts", found is not None, "\n".join(self.text()[-10:]))
        words = found[1].split()
        return int(words[1]) if words[0] in ("joined", "hosting") else None

    def do(self, command):
        start = self.count()
        self.send(command)
        sent = self.wait_line(r"^(sent|failed send|unknown) ", STEP_S, start)
        require(f"{self.name}: {command}", sent is not None and sent[1].startswith("sent"),
                "\n".join(self.text()[-10:]))

    def wait(self, pattern, start=0):
        found = self.wait_line(pattern, STEP_S, start)
        require(f"{self.name}: {pattern}", found is not None, "\n".join(self.text()[-20:]))
        return found[1]

    def quit(self):
        self.send("quit")
        left = self.wait_line(r"^left$", STEP_S)
        expect(f"{self.name} leaves", left is not None)
        self.kill()


def peer_environment(folder):
    env = dict(os.environ)
    env["PLATFORM_NET_BROADCAST"] = lobby.BROADCAST
    env["HOME"] = folder
    return env


def hosting_script(s):
    """Through the connection and session screens to a game for up to four; the character choice
    until the test is done."""
    lobby.to_session_screen(s, "HOST")
    s.click(lobby.START)
    s.retype(lobby.GAME_NAME_FIELD, HOSTED, 12)
    s.click(lobby.MORE_PLAYERS)
    s.click(lobby.MORE_PLAYERS)
    s.click(lobby.GAME_NAME_GO)
    # The message that a player has left, put away.
    s.gate("left")
    s.click(lobby.MESSAGE_OK)
    s.gate("quit")
    s.quit()
    return s


def joining_script(s):
    """The found session joined, the character chosen, the lobby until the test is done."""
    lobby.to_session_screen(s, "ANNA")
    s.gate("found")
    s.click(lobby.FIRST_SESSION)
    s.click(lobby.JOIN)
    s.gate("chosen")
    s.click(lobby.CHARACTER_GO)
    s.gate("quit")
    s.quit()
    return s


def browsing_script(s):
    """The session screen until the test is done."""
    lobby.to_session_screen(s, "ANNA")
    s.gate("quit")
    s.quit()
    return s


def lines_between(machine, start, end):
    return machine.text()[start:end]


def roster_entries(line):
    return line.split()[1:]


class Hosted:
    """A Zorby host against a rogue peer, a good peer and peers past the slots."""

    # The rogue's bad character messages and what the host's debug output says of each.
    BAD_CHARACTERS = [
        ("char-colour", r"^ignored character from {id}$"),
        ("char-hero", r"^ignored character from {id}$"),
        ("char-name", r"^ignored character from {id}$"),
        ("char-long", r"^packet dropped: 24 bytes from {id}$|^ignored character from {id}$"),
        ("char-short", r"^ignored character from {id}$"),
        ("char-oversized", r"^packet dropped: 4000 bytes from {id}$"),
        ("forged-roster", r"^ignored kind 4 from {id}$"),
        ("forged-mazes", r"^ignored kind 6 from {id}$"),
        ("forged-launch", r"^ignored kind 8 from {id}$"),
    ]

    def __init__(self, dist, tool, peer_tool, root):
        self.root = root
        self.peer_tool = peer_tool
        self.host = lobby.Machine(dist, tool, root, "HOST", hosting_script)
        self.peers = []

    def join(self, name, *extra):
        peer = Peer(self.peer_tool, "join", name, HOSTED, peer_environment(self.root), *extra)
        self.peers.append(peer)
        return peer, peer.started()

    def host_roster(self, pattern, start):
        """The first roster of the host's from line `start` on, which must match."""
        found = self.host.wait_line(r"^roster ", STEP_S, start)
        require("the host sends a roster", found is not None, "\n".join(self.host.text()[-20:]))
        expect(f"the host's roster matches {pattern}", re.search(pattern, found[1]), found[1])
        return found[1]

    def alive(self, what):
        require(f"the host runs on after {what}", self.host.proc.poll() is None, "\n".join(self.host.text()[-20:]))

    def run(self):
        host = self.host
        host.wait(r"^screen MENU_CHOOSE_CHARACTER")
        rogue, rogue_id = self.join("ROGUE")
        require("ROGUE joins", rogue_id is not None, "\n".join(rogue.text()))
        own = host.wait(r"^roster HOST:\d:\d:0 ROGUE:\d:0:0$")
        host_colour = int(roster_entries(own)[0].split(":")[1])
        free = [c for c in range(8) if c != host_colour]
        for i, (case, pattern) in enumerate(self.BAD_CHARACTERS):
            colour, hero = free[i % 2], i % 2
            start = host.count()
            rogue.do("bad " + case)
            rogue.do("charinfo ROGUE %d %d" % (colour, hero))
            told = host.wait_line(pattern.format(id=rogue_id), STEP_S, start)
            expect(f"{case}: the host says it did not take the message", told is not None,
                   "\n".join(host.text()[start:][-10:]))
            self.host_roster(r"^roster HOST:\d:\d:0 ROGUE:%d:%d:0$" % (colour, hero), start)
            self.alive(case)

        # A good peer takes part; the slots fill up and one more is refused.
        good, good_id = self.join("GOOD")
        require("GOOD joins", good_id is not None, "\n".join(good.text()))
        host.wait(r"^roster .* GOOD:\d:0:0$")
        start = host.count()
        good.do("charinfo GOOD 6 1")
        good.do("ready")
        host.wait(r"^roster HOST:\d:\d:0 ROGUE:\d:\d:0 GOOD:6:1:1$", start)
        extra, extra_id = self.join("EXTRA")
        require("EXTRA joins the last slot", extra_id is not None, "\n".join(extra.text()))
        host.wait(r"^roster HOST\S* ROGUE\S* GOOD\S* EXTRA:\d:0:0$")
        start = host.count()
        # Found although the session is full, and refused when it asks to join.
        late, late_id = self.join("LATE", "--all")
        expect("a player past the four slots is refused", late_id is None, "\n".join(late.text()))
        rosters = [line for line in host.text() if line.startswith("roster ")]
        expect("no roster holds more than four players", all(len(roster_entries(r)) <= 4 for r in rosters),
               "\n".join(rosters))
        self.alive("a player past the slots")
        late.kill()

        # The flag byte of an older program puts the rogue out; the host goes on.
        start = host.count()
        rogue.do("bad char-flag")
        host.wait(r"^put out player %d$" % rogue_id, start)
        host.wait(r"^message A player has left\.$", start)
        host.open_gate("left")
        host.wait(r"^roster HOST:\d:\d:0 GOOD:6:1:\d EXTRA:\d:0:0$", start)
        expect("the rogue's session is lost", rogue.wait_line(r"^lost$", STEP_S) is not None,
               "\n".join(rogue.text()[-10:]))
        self.alive("a player of an older program")
        newcomer, newcomer_id = self.join("NEW")
        require("a new player takes the free slot", newcomer_id is not None, "\n".join(newcomer.text()))
        start = host.count()
        newcomer.do("charinfo NEW 7 1")
        host.wait(r"^roster HOST\S* GOOD\S* EXTRA\S* NEW:7:1:0$", start)
        for peer in self.peers:
            if peer is not late:
                peer.quit()
        # Quitting from its menu, the host ends with status 0: no error ever ended it.
        host.open_gate("quit")
        host.end()

    def kill(self):
        for machine in [self.host, *self.peers]:
            machine.kill()


class Joined:
    """A Zorby joiner of a session that a peer hosts, with a rogue peer beside it."""

    # The host's bad messages, and what the joiner's debug output says of each.
    BAD_FROM_HOST = [
        ("roster-colour", r"^ignored roster from {id}$"),
        ("roster-hero", r"^ignored roster from {id}$"),
        ("roster-name", r"^ignored roster from {id}$"),
        ("roster-short", r"^ignored roster from {id}$"),
        ("roster-oversized", r"^packet dropped: 4000 bytes from {id}$"),
        ("mazes-parent", r"^ignored maze list from {id}$"),
        ("mazes-dots", r"^ignored maze list from {id}$"),
        ("mazes-slash", r"^ignored maze list from {id}$"),
        ("mazes-backslash", r"^ignored maze list from {id}$"),
        ("mazes-long", r"^ignored maze list from {id}$"),
        ("mazes-name", r"^ignored maze list from {id}$"),
        ("launch-long", r"^ignored launch from {id}$"),
        ("chat-name", r"^ignored chat from {id}$"),
    ]
    # A rogue's messages that only the host may send.
    FORGED = [
        ("forged-roster", r"^ignored roster from {id}$"),
        ("forged-mazes", r"^ignored maze list from {id}$"),
        ("forged-launch", r"^ignored launch from {id}$"),
    ]
    # What the joiner does when it takes a roster, a maze list, a launch or leaves.
    TAKEN = re.compile(r"^(roster|mazes|launch|message|screen|run) ")

    def __init__(self, dist, tool, peer_tool, root):
        self.root = root
        self.peer_tool = peer_tool
        self.boss = Peer(peer_tool, "host", "BOSS", JOINED, peer_environment(root))
        self.joiner = lobby.Machine(dist, tool, root, "ANNA", joining_script)
        self.rogue = None
        self.probes = 0

    def probe(self, sender, case, pattern, sender_id):
        """Sends the bad message and a chat line behind it; the joiner must say that it ignored the
        one and show the other, with nothing taken in between."""
        joiner = self.joiner
        start = joiner.count()
        sender.do("bad " + case)
        self.probes += 1
        sender.do("chat probe %d" % self.probes)
        shown = joiner.wait(r"^chat %s *: probe %d$" % (sender.name, self.probes), start)
        end = joiner.text().index(shown, start)
        between = lines_between(joiner, start, end)
        expect(f"{case}: the joiner says it did not take it",
               any(re.search(pattern.format(id=sender_id), line) for line in between), "\n".join(between))
        taken = [line for line in between if self.TAKEN.search(line)]
        expect(f"{case}: nothing taken from it", not taken, "\n".join(taken))
        require(f"the joiner runs on after {case}", joiner.proc.poll() is None, "\n".join(joiner.text()[-20:]))

    def run(self):
        boss, joiner = self.boss, self.joiner
        boss_id = boss.started()
        require("the peer hosts", boss_id is not None)
        # The first row is the session joined.
        joiner.wait(r"^sessions \d+\|%s(\||$)" % JOINED)
        joiner.open_gate("found")
        joined = boss.wait_line(r"^create \d+ ANNA$", STEP_S)
        require("ANNA joins the peer's session", joined is not None, "\n".join(joiner.text()[-30:]))
        boss.do("roster")
        joiner.wait(r"^roster BOSS:0:0:0 ANNA:1:\d:0$")
        joiner.open_gate("chosen")
        joiner.wait(r"^screen MENU_MAZE_OPTIONS")
        boss.wait(r"^maze-request from ")
        boss.do("mazes " + GOOD_MAZE)
        joiner.wait(r"^mazes %s$" % re.escape(GOOD_MAZE))

        self.rogue = Peer(self.peer_tool, "join", "ROGUE", JOINED, peer_environment(self.root))
        rogue_id = self.rogue.started()
        require("the rogue joins", rogue_id is not None, "\n".join(self.rogue.text()))
        boss.wait(r"^create %d ROGUE$" % rogue_id)
        start = joiner.count()
        boss.do("roster")
        joiner.wait(r"^roster BOSS:0:0:0 ANNA:1:\d:0 ROGUE:2:0:0$", start)
        for case, pattern in self.FORGED:
            self.probe(self.rogue, case, pattern, rogue_id)
        for case, pattern in self.BAD_FROM_HOST:
            self.probe(boss, case, pattern, boss_id)
        mazes = [line for line in joiner.text() if line.startswith("mazes ")]
        expect("no maze file with a path ever reaches the lobby",
               not any(re.search(r"[/\\]|\.\.", line) for line in mazes), "\n".join(mazes))
        expect("the joiner is never told of a missing maze",
               not any(line.startswith("message Maze Not Found") for line in joiner.text()))

        # The host's good messages are still taken.
        start = joiner.count()
        boss.do("roster")
        boss.do("mazes %s %s" % (GOOD_MAZE, GOOD_MAZE))
        joiner.wait(r"^roster BOSS:0:0:0 ANNA:1:\d:0 ROGUE:2:0:0$", start)
        joiner.wait(r"^mazes %s %s$" % (re.escape(GOOD_MAZE), re.escape(GOOD_MAZE)), start)
        joiner.open_gate("quit")
        joiner.end()
        self.rogue.quit()
        boss.quit()

    def kill(self):
        for machine in [self.joiner, self.boss, self.rogue]:
            if machine:
                machine.kill()


class Crowded:
    """More sessions on the network than the session screen's table holds: the screen lists the
    first six it hears of and runs on."""

    SESSIONS = 8

    def __init__(self, dist, tool, peer_tool, root):
        self.hosts = [Peer(peer_tool, "host", "H%d" % i, "GAME%d" % i, peer_environment(root))
                      for i in range(self.SESSIONS)]
        self.browser = lobby.Machine(dist, tool, root, "ANNA", browsing_script)

    def run(self):
        for host in self.hosts:
            require(f"{host.name} hosts", host.started() is not None)
        browser = self.browser
        browser.wait(r"^sessions 6\|")
        listed = [line.split("|") for line in browser.text() if line.startswith("sessions ")]
        expect("the session screen never lists more than six sessions",
               all(int(parts[0].split()[1]) <= 6 and len(parts) - 1 == int(parts[0].split()[1]) for parts in listed),
               "\n".join("|".join(parts) for parts in listed[-5:]))
        browser.open_gate("quit")
        browser.end()
        for host in self.hosts:
            host.quit()

    def kill(self):
        for machine in [self.browser, *self.hosts]:
            machine.kill()


def scenario(kind, dist, tool, peer_tool):
    with tempfile.TemporaryDirectory() as root:
        game = kind(dist, tool, peer_tool, root)
        try:
            game.run()
        finally:
            game.kill()


SCENARIOS = {
    "hosted": (Hosted, "a hosting Zorby ignores or drops every bad message of a peer, puts out an older program's "
                       "player, refuses a player past its slots and goes on"),
    "joined": (Joined, "a joining Zorby ignores the host's bad rosters, maze lists and launch, and what only the "
                       "host may send from anybody else, and still takes the host's good ones"),
    "crowded": (Crowded, "with more sessions on the network than its table holds, the session screen lists six and "
                         "runs on"),
}


def main():
    # Every session of the game answers on its fixed port: in a namespace of its own the run meets
    # no other session.
    private_network()
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    peer_tool = os.path.abspath(sys.argv[3])
    for name in sys.argv[4:] or SCENARIOS:
        kind, passed = SCENARIOS[name]
        scenario(kind, dist, tool, peer_tool)
        print(passed)
    report("every scenario ran")


if __name__ == "__main__":
    main()
