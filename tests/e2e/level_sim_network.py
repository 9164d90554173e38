#!/usr/bin/env python3
"""Network play inside a maze between separate processes: each process is the level simulation
(LevelSim) in a network role, one machine of a network game over the real transport on the loopback
address, with one character of its own (a seeded wanderer). The host opens the session, the joiners
join, every machine builds the same maze and the game's start handshake starts them together; the
host decides every claim, item, push, wall change and the cheese. At the end every machine must
show the same tile owners, scores and outcome.

  level_sim_network.py <dist> <install tool> play <machines>
  level_sim_network.py <dist> <install tool> loss <share> <machines>   (through the relay of net_session.py)
  level_sim_network.py <dist> <install tool> kill-joiner|kill-host|pause|forged

`play 4` also prints what each machine sends per second; `play` and `loss` print the time from a
tile's claim on one machine to its colour on the others. Every process only ever sends to
127.0.0.0/8; the enumeration broadcast goes to 127.255.255.255.
"""
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import expect, report, require  # noqa: E402
from support.net import BROADCAST, LineProcess, Relay, free_udp_port  # noqa: E402

APP = "LevelSim"
MAZE = "Level35.maz"  # 16 x 16
LIMIT_S = 30
# A machine's whole run: joining, two handshakes, the play and the last handshake.
RUN_S = 240


class Machine(LineProcess):
    """One LevelSim process in its own folder."""

    def __init__(self, program, folder, env, name, host, port, players, extra=()):
        args = [program, "maze=" + MAZE, "players=%d" % players, "goal=0x1000", "limit=%d" % LIMIT_S,
                "net=" + ("host" if host else "join"), "name=" + name, "session=Maze Cup", "address=" + BROADCAST,
                "port=%d" % port, "seed=%d" % (7 + len(name))] + list(extra)
        super().__init__(name, args, env, cwd=folder)

    def values(self, prefix):
        """The key=value words of the first line that starts with the prefix."""
        for line in self.text():
            if line.startswith(prefix + " "):
                return dict(word.split("=", 1) for word in line.split()[1:] if "=" in word)
        return None

    def tiles(self):
        for line in self.text():
            if line.startswith("tiles "):
                return line.split()[1]
        return None

    def tile_events(self):
        """(cell, colour) -> the first time (steady ms) this machine showed that colour there."""
        events = {}
        for line in self.text():
            if line.startswith("tile "):
                _, cell, colour, ms = line.split()
                events.setdefault((int(cell), int(colour)), []).append(int(ms))
        return events

    def finished(self):
        return self.wait_line(r"^outcome ", RUN_S) is not None and self.proc.wait(common.limit(30)) == 0


def prepare(dist, tool, root, count):
    """A folder with the installation for each machine; the maze's cache is made once beforehand so
    that the machines only read it."""
    places = []
    for i in range(count):
        place = os.path.join(root, "m%d" % i)
        os.makedirs(place)
        env = common.headless_environment(place)
        common.install(tool, dist, env)
        shutil.copy2(os.path.join(dist, APP), os.path.join(place, APP))
        places.append((place, env))
    place, env = places[0]
    common.run([os.path.join(place, APP), "maze=" + MAZE, "build-only"], env=env, cwd=place, check=True,
               capture_output=True, timeout=60)
    return places


def start(places, port, relay=None, extras=None):
    """The host, then each joiner once the one before has its player; with a relay every machine
    sits behind a front port of its own."""
    machines = []
    for i, (place, env) in enumerate(places):
        env = dict(env)
        front = None
        if relay:
            front = relay.add_front()
            env["PLATFORM_NET_ADVERTISED_PORT"] = str(Relay.port_of(front))
        name = "P%d" % i
        machine = Machine(os.path.join(place, APP), place, env, name, i == 0, port, len(places),
                          (extras or {}).get(i, ()))
        machines.append(machine)
        link = machine.link_port()
        require("%s has a player" % name, link is not None, "\n".join(machine.text()[-5:]))
        if relay:
            relay.set_target(front, link)
    return machines


def check_same_end(machines, what):
    """Every machine finished with the same tiles, scores and outcome."""
    for m in machines:
        require("%s: %s finished" % (what, m.name), m.finished(), "\n".join(m.text()[-8:]))
    tiles = [m.tiles() for m in machines]
    outcomes = [m.values("outcome") for m in machines]
    expect("%s: every machine has the same tile owners" % what, len(set(tiles)) == 1 and tiles[0],
           "\n".join("%s %s\n%s" % (m.name, t, "\n".join(line for line in m.text() if not line.startswith(("tile ", "second "))))
                     for m, t in zip(machines, tiles)))
    expect("%s: the same scores everywhere" % what, len({o["scores"] for o in outcomes}) == 1,
           str([o["scores"] for o in outcomes]))
    expect("%s: the same outcome everywhere" % what, len({o["final"] for o in outcomes}) == 1,
           str([o["final"] for o in outcomes]))
    claimed = sum(int(s) for s in outcomes[0]["scores"].split(","))
    expect("%s: tiles were claimed" % what, claimed > 10, outcomes[0]["scores"])
    for m in machines:
        players = [line for line in m.text() if line.startswith("slots ")]
        expect("%s: %s plays its own slot" % (what, m.name), len(players) == 1, "\n".join(m.text()[:5]))


def play_seconds(machine):
    found = machine.values("sent")
    return float(found["seconds"]) if found else 0.0


def latency(machines):
    """From a machine showing a tile in its own colour first to the others showing it: median and
    worst in ms over every claim seen on every other machine."""
    colour_of = {}
    for i, m in enumerate(machines):
        slots = m.values("slots")
        if slots:
            colour_of[i] = int(slots["local"])
    events = [m.tile_events() for m in machines]
    delays = []
    for i, own in enumerate(events):
        for (cell, colour), times in own.items():
            if colour != colour_of.get(i):
                continue
            for first in times:
                for j, other in enumerate(events):
                    if j == i:
                        continue
                    later = [t for t in other.get((cell, colour), []) if t >= first]
                    if later:
                        delays.append(later[0] - first)
    return (statistics.median(delays), max(delays), len(delays)) if delays else (0, 0, 0)


def stop_all(machines):
    for m in machines:
        m.kill()


def scenario_play(places, count, relay=None, share=0.0):
    """With a relay, the session forms before the loss starts (joining under loss is the lobby's
    test, net_session.py join-loss): the loss, delays and reordering cover the whole maze run."""
    port = free_udp_port()
    machines = start(places, port, relay)
    try:
        if relay:
            for m in machines:
                require("%s has its slot" % m.name, m.wait_line(r"^slots ", RUN_S) is not None, "\n".join(m.text()[-5:]))
            relay.loss = share
        what = "%d machines" % count + (" through the relay at %d %% loss" % round(share * 100) if relay else "")
        check_same_end(machines, what)
        median, worst, n = latency(machines)
        seconds = max(play_seconds(m) for m in machines)
        settled = max(float(m.values("sent")["settled"]) for m in machines)
        print("%s: play took %.1f s for %d s of game time, then %.1f s until every claim was everywhere; claim to "
              "colour on the others: median %d ms, worst %d ms (%d claims seen)" %
              (what, seconds, LIMIT_S, settled, median, worst, n))
        for m in machines:
            sent = m.values("sent")
            print("%s %s sent %.1f messages/s, %.0f bytes/s" % (what, m.name, int(sent["messages"]) / float(sent["seconds"]),
                                                               int(sent["bytes"]) / float(sent["seconds"])))
    finally:
        stop_all(machines)


def wait_second(machine, second):
    require("%s reaches second %d" % (machine.name, second),
            machine.wait_line(r"^second %d " % second, RUN_S) is not None, "\n".join(machine.text()[-5:]))


def scenario_kill_joiner(places):
    """A joiner killed mid-run: the others play on and agree; its character is out of play on each;
    the host's last handshake does not wait for it."""
    machines = start(places, free_udp_port())
    try:
        victim = machines[2]
        wait_second(machines[0], 8)
        victim.kill()
        survivors = [m for m in machines if m is not victim]
        check_same_end(survivors, "a joiner killed")
        for m in survivors:
            expect("%s sees the killed joiner's slot leave the run" % m.name, "left slot=2" in m.text(),
                   "\n".join(m.text()[-5:]))
        host = machines[0]
        lines = host.text()
        over = next((i for i, line in enumerate(lines) if line.startswith("handshake 3")), None)
        expect("the host's last handshake ends without dropping anybody",
               over is not None and not any(line.startswith("dropped") for line in lines), "\n".join(lines[-8:]))
    finally:
        stop_all(machines)


def scenario_kill_host(places):
    """The host killed mid-run: the survivor with the lowest id hosts, and every survivor plays to
    its end."""
    machines = start(places, free_udp_port())
    try:
        wait_second(machines[1], 8)
        machines[0].kill()
        survivors = machines[1:]
        for m in survivors:
            require("%s plays to its end" % m.name, m.finished(), "\n".join(m.text()[-8:]))
        expect("the next machine becomes the host", "new-host" in survivors[0].text(),
               "\n".join(survivors[0].text()[-8:]))
        for m in survivors:
            expect("%s sees the host's slot leave the run" % m.name, "left slot=0" in m.text(), "")
        tiles = [m.tiles() for m in survivors]
        expect("the survivors show the same tile owners", len(set(tiles)) == 1,
               "\n".join("%s %s" % (m.name, t) for m, t in zip(survivors, tiles)))
        scores = [m.values("outcome")["scores"] for m in survivors]
        expect("the survivors have the same scores", len(set(scores)) == 1, str(scores))
    finally:
        stop_all(machines)


def scenario_pause(places):
    """One machine pauses for four seconds: every machine pauses and resumes with it, and none
    loses time left to the pause."""
    machines = start(places, free_udp_port(), extras={1: ("pause-at=8", "pause-for=4")})
    try:
        check_same_end(machines, "a pause from one machine")
        pauser = machines[1]
        pauser_id = pauser.values("slots")["ids"].split(",")[1]
        for m in machines:
            lines = m.text()
            paused = [line for line in lines if line.startswith("paused ")]
            resumed = [line for line in lines if line.startswith("resumed ")]
            want = "paused here" if m is pauser else "paused by %s" % pauser_id
            expect("%s pauses once (%s)" % (m.name, want), len(paused) == 1 and paused[0].startswith(want), str(paused))
            expect("%s resumes once" % m.name, len(resumed) == 1, str(resumed))
            if len(paused) == 1 and len(resumed) == 1:
                expect("%s: the time left is the same after the pause" % m.name,
                       paused[0].split("left=")[1] == resumed[0].split("left=")[1], paused[0] + " / " + resumed[0])
            expect("%s played the whole time" % m.name, play_seconds(m) >= LIMIT_S + 1, str(m.values("sent")))
    finally:
        stop_all(machines)


def scenario_forged(places):
    """A joiner sends every kind of bad message to every other machine mid-run: nothing of them is
    taken, so every machine still agrees and keeps its time."""
    machines = start(places, free_udp_port(), extras={2: ("forge-at=6",)})
    try:
        check_same_end(machines, "a peer sending bad messages")
        expect("the bad messages were sent", any(line.startswith("forged ") for line in machines[2].text()), "")
        for m in machines:
            expect("%s kept its clock" % m.name, play_seconds(m) >= LIMIT_S - 3, str(m.values("sent")))
    finally:
        stop_all(machines)


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    scenario = sys.argv[3]
    with tempfile.TemporaryDirectory() as root:
        if scenario == "play":
            count = int(sys.argv[4])
            scenario_play(prepare(dist, tool, root, count), count)
        elif scenario == "loss":
            share, count = float(sys.argv[4]), int(sys.argv[5])
            relay = Relay(loss=0.0, delay_ms=60, delayed_share=0.3, seed=11)
            relay.start()
            try:
                scenario_play(prepare(dist, tool, root, count), count, relay, share)
            finally:
                relay.stopped = True
        elif scenario == "kill-joiner":
            scenario_kill_joiner(prepare(dist, tool, root, 4))
        elif scenario == "kill-host":
            scenario_kill_host(prepare(dist, tool, root, 4))
        elif scenario == "pause":
            scenario_pause(prepare(dist, tool, root, 3))
        elif scenario == "forged":
            scenario_forged(prepare(dist, tool, root, 3))
        else:
            require("known scenario", False, scenario)
    report("network maze %s: all checks passed" % " ".join(sys.argv[3:]))


if __name__ == "__main__":
    main()
