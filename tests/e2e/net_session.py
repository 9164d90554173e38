#!/usr/bin/env python3
"""Network sessions between separate processes of the network test program on the loopback
address: a host and three joiners exchanging numbered guaranteed packets, joining switched off and
on, host migration after the host is killed, members leaving (by quitting, killed, or falling
silent) with others joining after them, a member or the host that stalls and comes back, a burst
far past what a slow receiver holds queued, a flood of calls that never say who they are (from
another address or from the joiner's own), the same exchange through a UDP relay that drops,
delays, reorders and doubles datagrams, or drops everything, and rounds of sessions forming
through such a relay.

usage: net_session.py <nettest> mesh|migration|leave-join|loss <share>|join-loss <share> <rounds> [<seed>]|
                                 reorder|dead-relay|burst|flood|silent-links|paused|host-paused

Every process only ever sends to 127.0.0.0/8; the enumeration broadcast goes to 127.255.255.255.
"""
import contextlib
import heapq
import os
import random
import re
import select
import signal
import socket
import struct
import subprocess
import sys
import threading
import time


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import expect, report  # noqa: E402

BROADCAST = "127.255.255.255"
SESSION = "Loopback Cup"
KEEP_ALIVE_S = 5.0
# Generous margins: CI runs on two cores with other tests beside this one. Every wait is scaled by
# common.limit (slower sanitizer trees); the time in which a lost peer must be noticed is not.
SETTLE_S = 20.0
RECV = re.compile(r"recv (\d+) from (\d+) seq (\d+) len (\d+)( corrupt)?$")


def free_udp_port():
    """A free session port below the range the system hands out for binds to port 0, so that no
    socket of a test running beside this one can take it after it was chosen."""
    rng = random.Random()
    while True:
        port = rng.randrange(20000, 32000)
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            try:
                s.bind(("0.0.0.0", port))
                return port
            except OSError:
                continue


PRIVATE_NETWORK = "E2E_PRIVATE_NETWORK"


def private_network():
    """Runs this script again in a network namespace of its own, with only its loopback, so that
    programs that take a fixed port and broadcast for sessions meet nothing else on the machine.
    Where no namespace can be made the script goes on as it is, sharing the machine's loopback."""
    if os.environ.get(PRIVATE_NETWORK):
        return
    unshare = ["unshare", "--net"] + ([] if os.geteuid() == 0 else ["--map-root-user"])
    lo_up = ["ip", "link", "set", "lo", "up"]
    try:
        usable = subprocess.run(unshare + lo_up, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                timeout=30).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        usable = False
    if not usable:
        print("no network namespace can be made: the test shares the machine's loopback")
        return
    os.environ[PRIVATE_NETWORK] = "1"
    sys.stdout.flush()
    os.execvp(unshare[0], unshare + ["sh", "-c", " ".join(lo_up) + ' && exec "$@"', "sh", sys.executable, *sys.argv])


class LineProcess:
    """A process whose log lines are read as they come, with its command input."""

    def __init__(self, name, args, env, cwd=None):
        self.name = name
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True, env=env, cwd=cwd, bufsize=1)
        self.lines = []
        self.lock = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            with self.lock:
                self.take(line.rstrip("\n"))
                self.lock.notify_all()
        with self.lock:
            self.lines.append((time.monotonic(), "<eof>"))
            self.lock.notify_all()

    def take(self, line):
        """Keeps a line of the log; called with the lock held."""
        self.lines.append((time.monotonic(), line))

    def send(self, command):
        try:
            self.proc.stdin.write(command + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, ValueError):
            pass

    def wait_line(self, pattern, timeout, start=0):
        """The first line from index `start` that matches, or None after the time-out."""
        rx = re.compile(pattern)
        deadline = time.monotonic() + common.limit(timeout)
        with self.lock:
            while True:
                for when, line in self.lines[start:]:
                    if rx.search(line):
                        return when, line
                left = deadline - time.monotonic()
                if left <= 0 or (self.lines and self.lines[-1][1] == "<eof>"):
                    return None
                self.lock.wait(left)

    def count(self):
        with self.lock:
            return len(self.lines)

    def text(self):
        with self.lock:
            return [line for _, line in self.lines]

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()

    def player_id(self):
        found = self.wait_line(r"^player (\d+) ", SETTLE_S)
        return int(found[1].split()[1]) if found else None

    def link_port(self):
        found = self.wait_line(r"^player \d+ \S+ port (\d+)", SETTLE_S)
        return int(found[1].split()[-1]) if found else None


class Node(LineProcess):
    """One nettest process."""

    def __init__(self, tool, role, name, port, extra=(), env_extra=None):
        env = dict(os.environ, PLATFORM_BACKEND="headless")
        env.update(env_extra or {})
        args = [tool, role, "--name", name, "--session", SESSION, "--address", BROADCAST, "--port", str(port)]
        super().__init__(name, args + list(extra), env)

    def received(self):
        """Per (sender, type): the sequence numbers in the order they came, and the corrupt count."""
        streams, corrupt = {}, 0
        for line in self.text():
            m = RECV.match(line)
            if m:
                streams.setdefault((int(m[2]), int(m[1])), []).append(int(m[3]))
                corrupt += bool(m[5])
        return streams, corrupt

    def quit(self, timeout=15):
        self.send("quit")
        try:
            return self.proc.wait(common.limit(timeout))
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None


class Relay(threading.Thread):
    """A UDP relay with one front port per process: datagrams to a front port go on to that
    process from a socket kept for each client, and its answers come back from the front port. A
    share of datagrams is dropped, some are held back for a while (which reorders them), some are
    sent twice, and a front can be made to drop everything."""

    def __init__(self, loss=0.0, delay_ms=40, delayed_share=0.3, seed=1, duplicated_share=0.0):
        super().__init__(daemon=True)
        self.loss, self.delay_ms, self.delayed_share = loss, delay_ms, delayed_share
        self.duplicated_share = duplicated_share
        self.rng = random.Random(seed)
        self.fronts = {}  # front socket -> {"target": port or None, "dead": bool}
        self.backs = {}  # back socket -> (front socket, client address)
        self.back_of = {}  # (front socket, client address) -> back socket
        self.queue = []  # (due, order, socket, data, address)
        self.order = 0
        self.stopped = False
        self.passed = self.dropped = 0

    def add_front(self):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.bind(("127.0.0.1", 0))
        self.fronts[s] = {"target": None, "dead": False}
        return s

    @staticmethod
    def port_of(front):
        return front.getsockname()[1]

    def set_target(self, front, port):
        self.fronts[front]["target"] = port

    def kill_front(self, front):
        self.fronts[front]["dead"] = True

    def _forward(self, sock, data, address, dead):
        if dead or self.rng.random() < self.loss:
            self.dropped += 1
            return
        copies = 2 if self.rng.random() < self.duplicated_share else 1
        for _ in range(copies):
            self.passed += 1
            delay = self.rng.uniform(0, self.delay_ms) / 1000 if self.rng.random() < self.delayed_share else 0
            self.order += 1
            heapq.heappush(self.queue, (time.monotonic() + delay, self.order, sock, data, address))

    def run(self):
        while not self.stopped:
            now = time.monotonic()
            while self.queue and self.queue[0][0] <= now:
                _, _, sock, data, address = heapq.heappop(self.queue)
                try:
                    sock.sendto(data, address)
                except OSError:
                    pass
            wait = min(0.01, max(0.0, self.queue[0][0] - now)) if self.queue else 0.01
            readable, _, _ = select.select(list(self.fronts) + list(self.backs), [], [], wait)
            for sock in readable:
                try:
                    data, address = sock.recvfrom(65536)
                except OSError:
                    continue
                if sock in self.fronts:
                    front = self.fronts[sock]
                    if front["target"] is None:
                        continue
                    key = (sock, address)
                    if key not in self.back_of:
                        back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                        back.bind(("127.0.0.1", 0))
                        self.back_of[key] = back
                        self.backs[back] = key
                    self._forward(self.back_of[key], data, ("127.0.0.1", front["target"]), front["dead"])
                else:
                    front_sock, client = self.backs[sock]
                    self._forward(front_sock, data, client, self.fronts[front_sock]["dead"])


def start_session(tool, names, port, relay=None, host_extra=()):
    """Starts the host and then each joiner once the one before has its player; with a relay every
    process sits behind a front port of its own."""
    nodes = []
    for i, name in enumerate(names):
        env, front = {}, None
        if relay:
            front = relay.add_front()
            env["PLATFORM_NET_ADVERTISED_PORT"] = str(Relay.port_of(front))
        role = "host" if i == 0 else "join"
        node = Node(tool, role, name, port, host_extra if i == 0 else (), env)
        node.front = front
        nodes.append(node)
        link = node.link_port()
        expect(f"{name} has a player", link is not None, "\n".join(node.text()[-5:]))
        if link is None:
            break
        if relay:
            relay.set_target(front, link)
    return nodes


def wait_all_known(nodes, timeout=SETTLE_S, report=True):
    """Waits until every process lists every player; answers the ids by name (None, recorded as a
    failure when `report`, when they never do)."""
    deadline = time.monotonic() + common.limit(timeout)
    names = sorted(n.name for n in nodes)
    while time.monotonic() < deadline:
        lists = []
        for node in nodes:
            start = node.count()
            node.send("players")
            found = node.wait_line(r"^players", 5, start)
            lists.append(dict((int(p.split(":")[0]), p.split(":", 1)[1]) for p in found[1].split()[1:]) if found else {})
        if all(sorted(lst.values()) == names for lst in lists):
            return {v: k for k, v in lists[0].items()}
        time.sleep(0.3)
    expect("every process knows every player", not report, str([n.text()[-3:] for n in nodes]))
    return None


def exchange(nodes, ids, to_all, to_one, timeout):
    """Each process sends `to_all` packets to all and `to_one` to the next process; checks that each
    arrived exactly once and in order, intact."""
    for i, node in enumerate(nodes):
        node.send(f"send-all {to_all}")
        node.send(f"send-to {nodes[(i + 1) % len(nodes)].name} {to_one}")
    deadline = time.monotonic() + common.limit(timeout)
    while True:
        complete = True
        for i, node in enumerate(nodes):
            streams, _ = node.received()
            for other in nodes:
                if other is node:
                    continue
                if len(streams.get((ids[other.name], 30), [])) < to_all:
                    complete = False
            prev = nodes[i - 1]
            if len(streams.get((ids[prev.name], 31), [])) < to_one:
                complete = False
        if complete or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    for i, node in enumerate(nodes):
        streams, corrupt = node.received()
        expect(f"{node.name}: no packet corrupt", corrupt == 0)
        for other in nodes:
            if other is node:
                continue
            got = streams.get((ids[other.name], 30), [])
            expect(f"{node.name} got {other.name}'s packets to all once, in order", got == list(range(to_all)),
                   f"{got[:12]}... ({len(got)})")
        prev = nodes[i - 1]
        got = streams.get((ids[prev.name], 31), [])
        expect(f"{node.name} got {prev.name}'s packets to it once, in order", got == list(range(to_one)),
               f"{got[:12]}... ({len(got)})")


def mesh(tool):
    port = free_udp_port()
    nodes = start_session(tool, ["host", "ann", "ben", "cat"], port, host_extra=["--max", "5"])
    try:
        found = nodes[1].wait_line(r"^found ", 1)
        expect("enumeration finds the session by its name", found and found[1] == f"found {SESSION}", str(found))
        ids = wait_all_known(nodes)
        if ids:
            expect("the host holds the server player", ids["host"] == 1, str(ids))
            exchange(nodes, ids, 60, 25, 60)
        host = nodes[0]
        created = [line for line in host.text() if line.startswith("sys create")]
        expect("the host saw each joiner's player created", len(created) == 3, str(created))

        start = host.count()
        host.send("join-enabled 0")
        expect("joining switched off", host.wait_line(r"^join-enabled 0 result 00000000", 5, start))
        hidden = Node(tool, "join", "dan", port, ["--find-ms", "2500"])
        expect("a closed session is not offered", hidden.wait_line(r"^no-session", 15) is not None, str(hidden.text()))
        hidden.kill()
        refused = Node(tool, "join", "dan", port, ["--enum-all"])
        expect("a join to a closed session is refused", refused.wait_line(r"^join-failed", 20) is not None,
               str(refused.text()))
        expect("the refused joiner ends", refused.proc.wait(common.limit(15)) == 3)
        start = host.count()
        host.send("join-enabled 1")
        expect("joining switched on", host.wait_line(r"^join-enabled 1 result 00000000", 5, start))
        late = Node(tool, "join", "dan", port)
        expect("a joiner gets in once joining is on", late.wait_line(r"^player ", SETTLE_S) is not None,
               str(late.text()))
        expect("the host sees the late player", host.wait_line(r"^sys create \d+ dan$", SETTLE_S, start))
        nodes.append(late)
    finally:
        for node in nodes:
            expect(f"{node.name} ends cleanly", node.quit() == 0, "\n".join(node.text()[-5:]))


def migration(tool):
    port = free_udp_port()
    nodes = start_session(tool, ["host", "ann", "ben", "cat"], port)
    try:
        ids = wait_all_known(nodes)
        if not ids:
            return
        host, survivors = nodes[0], nodes[1:]
        marks = [n.count() for n in survivors]
        killed = time.monotonic()
        host.kill()
        for node, mark in zip(survivors, marks):
            gone = node.wait_line(r"^sys destroy 1$", KEEP_ALIVE_S + 10, mark)
            expect(f"{node.name} sees the host's player destroyed", gone is not None, str(node.text()[-5:]))
            if gone:
                expect(f"{node.name} notices within the keep-alive time", gone[0] - killed < KEEP_ALIVE_S + 4,
                       f"{gone[0] - killed:.1f} s")
        time.sleep(1.0)
        hosts = [n.name for n, mark in zip(survivors, marks) if any(
            line == "sys host" for line in n.text()[mark:])]
        expect("exactly one survivor becomes host", hosts == ["ann"], str(hosts))
        before = {n.name: n.received()[0] for n in survivors}
        for node in survivors:
            node.send("send-all 30")
        deadline = time.monotonic() + common.limit(30)
        while time.monotonic() < deadline:
            done = all(len(n.received()[0].get((ids[o.name], 30), [])) >= 30 + len(before[n.name].get((ids[o.name], 30), []))
                       for n in survivors for o in survivors if o is not n)
            if done:
                break
            time.sleep(0.2)
        for node in survivors:
            streams = node.received()[0]
            for other in survivors:
                if other is not node:
                    got = streams.get((ids[other.name], 30), [])
                    expect(f"{node.name} goes on receiving from {other.name}", got == list(range(30)), str(got[:10]))
        late = Node(tool, "join", "dan", port)
        expect("the new host takes joiners", late.wait_line(r"^player ", SETTLE_S) is not None, str(late.text()))
        nodes.append(late)
    finally:
        for node in nodes[1:]:
            expect(f"{node.name} ends cleanly", node.quit() == 0, "\n".join(node.text()[-5:]))


# How a member leaves, then how many join after it: each order runs in turn in one session, with a
# member that stays throughout, so the host and that member both see a link close and later ones made.
LEAVE_JOIN_ORDERS = [("quit", 1), ("kill", 1), ("silence", 1), ("quit", 2), ("kill", 2), ("silence", 2)]


def leave(node, how):
    if how == "quit":
        expect(f"{node.name} quits cleanly", node.quit() == 0, "\n".join(node.text()[-5:]))
    elif how == "kill":
        node.kill()
    else:  # silence: the process stops answering but keeps its socket
        node.proc.send_signal(signal.SIGSTOP)


def leave_join(tool):
    port = free_udp_port()
    members = start_session(tool, ["host", "stay"], port, host_extra=["--max", "16"])
    silenced = []
    try:
        ids = wait_all_known(members)
        if not ids:
            return
        for step, (how, joins) in enumerate(LEAVE_JOIN_ORDERS):
            leaver = Node(tool, "join", f"go{step}", port)
            members.append(leaver)
            ids = wait_all_known(members)
            if not ids:
                return
            marks = [n.count() for n in members[:2]]
            leave(leaver, how)
            members.remove(leaver)
            (silenced if how == "silence" else []).append(leaver)
            for node, mark in zip(members[:2], marks):
                gone = node.wait_line(rf"^sys destroy {ids[leaver.name]}$", KEEP_ALIVE_S + 10, mark)
                expect(f"{how} {joins}: {node.name} reports {leaver.name} gone", gone is not None, str(node.text()[-5:]))
            members += [Node(tool, "join", f"new{step}{j}", port) for j in range(joins)]
            ids = wait_all_known(members)
            if not ids:
                return
            expect(f"{how} {joins}: the host lives", members[0].proc.poll() is None)
            survivors = [n for n in members if n.proc.poll() is None]
            expect(f"{how} {joins}: every member lives", survivors == members,
                   str([n.name for n in members if n not in survivors]))
            for late in members[2:][-joins:]:
                expect(f"{how} {joins}: {late.name} saw nobody else go", not any(
                    line.startswith("sys destroy") for line in late.text()), str(late.text()[-5:]))
        exchange(members, ids, 20, 10, 60)
        print(f"leave/join orders run: {len(LEAVE_JOIN_ORDERS)}, members at the end: {len(members)}")
    finally:
        for node in members:
            expect(f"{node.name} ends cleanly", node.quit() == 0, "\n".join(node.text()[-5:]))
        for node in silenced:
            node.kill()


def loss(tool, share):
    port = free_udp_port()
    # The session forms before the loss starts: joining under loss is the join-loss scenario's, where
    # a join that cannot complete is told so; here every message sent afterwards must arrive.
    relay = Relay(loss=0.0, seed=int(share * 100))
    relay.start()
    nodes = start_session(tool, ["host", "ann", "ben", "cat"], port, relay)
    try:
        ids = wait_all_known(nodes)
        if not ids:
            return
        relay.loss = share
        marks = [n.count() for n in nodes]
        exchange(nodes, ids, 40, 15, 150)
        dropped = relay.dropped
        expect("the relay dropped datagrams", dropped > 0, str(dropped))
        for node, mark in zip(nodes, marks):
            lost = [line for line in node.text()[mark:] if line.startswith("sys ")]
            expect(f"{node.name} lost nobody under loss", not lost, str(lost))
        print(f"relay passed {relay.passed} dropped {relay.dropped}")
        relay.loss = 0.0
    finally:
        for node in nodes:
            expect(f"{node.name} ends cleanly", node.quit() == 0, "\n".join(node.text()[-5:]))
        relay.stopped = True


def join_round(tool, relay, names, port):
    """A host and joiners forming a session through the relay, one joiner after the other. Answers
    the members that got in, the joiners told that they did not, and what is missing when not every
    member came to know every other or someone was lost on the way (empty when all is well)."""
    members, refused = [], []
    try:
        for i, name in enumerate(names):
            front = relay.add_front()
            node = Node(tool, "host" if i == 0 else "join", name, port,
                        env_extra={"PLATFORM_NET_ADVERTISED_PORT": str(Relay.port_of(front))})
            # A joiner looks for the session for up to 10 s and then awaits its join for up to 20 s.
            found = node.wait_line(r"^(player \d+ \S+ port (\d+)|join-failed|no-session|host-failed)", SETTLE_S * 3)
            if found and found[1].startswith("player"):
                relay.set_target(front, int(found[1].split()[-1]))
                members.append(node)
            elif i == 0:
                node.kill()
                expect(f"port {port}: the host starts", False, str(node.text()[-5:]))
                return [], [], "no host"
            else:
                expect(f"port {port}: {name} is told that its join failed", found is not None, str(node.text()[-5:]))
                node.quit()
                refused.append(" ".join(line for line in node.text() if line.startswith("net: ")) or name)
        linked = wait_all_known(members, SETTLE_S * 2, report=False) is not None
        lost = [f"{n.name}: {line}" for n in members for line in n.text() if line.startswith("sys destroy")]
        missing = "" if linked else str([f"{n.name}: {n.text()[-2:]}" for n in members])
        return [n.name for n in members], refused, missing + " ".join(lost)
    finally:
        for node in members:
            node.quit()


def join_loss(tool, share, rounds, seed):
    """Rounds of a host and three joiners forming a session with loss, jitter and duplicates on from
    the start: each round ends fully linked, or with the joiners that did not get in told so."""
    port = free_udp_port()
    full = told = 0
    for r in range(rounds):
        relay = Relay(loss=share, delay_ms=100, delayed_share=0.5, duplicated_share=0.05, seed=seed + r)
        relay.start()
        try:
            members, refused, missing = join_round(tool, relay, ["host", "ann", "ben", "cat"], port)
        finally:
            relay.stopped = True
        expect(f"round {r} (seed {seed + r}): every member linked to every other", not missing,
               f"{members} {refused} {missing}")
        full += not missing and not refused
        told += len(refused)
        for why in refused:
            print(f"round {r} (seed {seed + r}): {why}")
    print(f"join rounds at {share:.0%} loss: {rounds}, fully linked {full}, joins refused and told {told}")


@contextlib.contextmanager
def session_of_three(tool, port=None):
    """A host, ann and ben in a session (on `port`, else a free one), with the ids by name once every
    player is known everywhere (None when that never happens); each must end cleanly afterwards, as
    must every node the caller adds to the list."""
    nodes = start_session(tool, ["host", "ann", "ben"], port or free_udp_port())
    try:
        yield nodes, wait_all_known(nodes)
    finally:
        for node in nodes:
            expect(f"{node.name} ends cleanly", node.quit() == 0, "\n".join(node.text()[-5:]))


def burst(tool):
    """A burst of guaranteed messages far past what a receiver holds queued: the sender is held
    back, never dropped, and the session keeps its one host."""
    count = 20000
    with session_of_three(tool) as (nodes, ids):
        if not ids:
            return
        host, ann, ben = nodes
        marks = [n.count() for n in nodes]
        host.send("slow 200")  # the host takes messages slower than ann sends them
        ann.send(f"burst {count}")
        deadline = time.monotonic() + common.limit(120)
        while time.monotonic() < deadline:
            if all(len(n.received()[0].get((ids["ann"], 30), [])) >= count for n in (host, ben)):
                break
            time.sleep(0.5)
        for node in (host, ben):
            got = node.received()[0].get((ids["ann"], 30), [])
            expect(f"{node.name} got the whole burst once, in order", got == list(range(count)),
                   f"{len(got)} of {count}")
        for node, mark in zip(nodes, marks):
            told = [line for line in node.text()[mark:] if line.startswith("sys ")]
            expect(f"{node.name} lost nobody and saw no new host", not told, str(told))
        print(f"burst of {count} guaranteed messages delivered to 2 receivers")


def stall_until_dropped(stalled, stalled_id, watchers, meanwhile=lambda: None):
    """Stops the node (SIGSTOP) until every watcher ((node, line mark)) has dropped it, runs
    `meanwhile`, and lets it run on."""
    stalled.proc.send_signal(signal.SIGSTOP)
    for node, mark in watchers:
        gone = node.wait_line(rf"^sys destroy {stalled_id}$", KEEP_ALIVE_S + 10, mark)
        expect(f"{node.name} drops the stalled {stalled.name}", gone is not None, str(node.text()[-5:]))
    meanwhile()
    stalled.proc.send_signal(signal.SIGCONT)


def paused(tool):
    """A member stalls past the keep-alive time and then runs on: the host has put it out of the
    session, so it reports the session lost and never goes on as a second host, while the others
    carry on with the one host they had."""
    with session_of_three(tool) as (nodes, ids):
        if not ids:
            return
        host, ann, ben = nodes
        marks = [n.count() for n in nodes]
        stall_until_dropped(ann, ids["ann"], [(host, marks[0]), (ben, marks[2])])
        expect("ann learns that it is out of the session", ann.wait_line(r"^sys lost$", 10, marks[1]) is not None,
               str(ann.text()[-5:]))
        time.sleep(KEEP_ALIVE_S + 1)
        expect("ann never hosts", "sys host" not in ann.text()[marks[1]:], str(ann.text()[marks[1]:]))
        for node, mark in ((host, marks[0]), (ben, marks[2])):
            told = [line for line in node.text()[mark:] if line.startswith("sys ") and line != f"sys destroy {ids['ann']}"]
            expect(f"{node.name} goes on with its host", not told, str(told))
        exchange([host, ben], ids, 10, 5, 30)


def session_answers(port, window_s=2.0):
    """The machines that answer one search for sessions on `port` within the window, as
    (address, port) pairs: a search of the wire protocol for any application, to the broadcast."""
    query = b"ZrbNetQ" + bytes([2]) + bytes(16)
    answers = set()
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        s.bind(("127.0.0.1", 0))
        s.sendto(query, (BROADCAST, port))
        deadline = time.monotonic() + common.limit(window_s)
        while (left := deadline - time.monotonic()) > 0:
            if select.select([s], [], [], left)[0]:
                data, address = s.recvfrom(2048)
                if data.startswith(b"ZrbNetR"):
                    answers.add(address)
    return sorted(answers)


def host_paused(tool):
    """The host stalls past the keep-alive time and then runs on: ann, the first joiner, hosts by
    then, so the old host learns that it is out of the session and leaves it instead of hosting a
    second copy of it alone; a newcomer finds the one session and joins ann and ben."""
    port = free_udp_port()
    with session_of_three(tool, port) as (nodes, ids):
        if not ids:
            return
        host, ann, ben = nodes
        marks = [n.count() for n in nodes]
        stall_until_dropped(host, ids["host"], [(ann, marks[1]), (ben, marks[2])],
                            lambda: expect("ann takes over as host", ann.wait_line(r"^sys host$", 5, marks[1])
                                           is not None, str(ann.text()[-5:])))
        expect("the old host learns that it is out of the session",
               host.wait_line(r"^sys lost$", 10, marks[0]) is not None, str(host.text()[-5:]))
        start = [n.count() for n in (ann, ben)]
        late = Node(tool, "join", "dan", port, ["--find-ms", "3000"])
        nodes.append(late)
        found = late.wait_line(r"^(found|no-session)", SETTLE_S)
        expect("the newcomer finds the session", found is not None and found[1] == f"found {SESSION}",
               str(late.text()))
        expect("the newcomer gets in", late.wait_line(r"^player ", SETTLE_S) is not None, str(late.text()))
        for node, mark in zip((ann, ben), start):
            expect(f"{node.name} sees the newcomer", node.wait_line(r"^sys create \d+ dan$", SETTLE_S, mark)
                   is not None, str(node.text()[-5:]))
        answers = session_answers(port)
        expect("one machine answers a search for sessions", len(answers) == 1, str(answers))
        told = [line for line in host.text()[marks[0]:] if line.startswith("sys ") and line != "sys lost"
                and not line.startswith("sys destroy ")]
        expect("the old host never hosts again", not told, str(told))


def connect_requests(count, port, source="127.0.0.2"):
    """What a flood of calls looks like on the wire: `count` connection requests of the link
    protocol, each with its own connection id, sent from one socket on `source` and never followed
    up."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind((source, 0))
        for i in range(count):
            header = struct.pack("!HH", 0x8FFF, 0)  # no peer yet, with a sent time
            command = struct.pack("!BBH", 0x82, 0xFF, 1)  # connect, to be acknowledged
            connect = struct.pack("!HBBIIIIIIIIII", i, 0xFF, 0xFF, 1400, 32768, 2, 0, 0, 5000, 2, 2, 0x1000 + i, 0)
            s.sendto(header + command + connect, ("127.0.0.1", port))
            time.sleep(0.005)


def joins_behind_silent_calls(tool, count, source, joined_what, done):
    """`count` calls from `source` that never say who they are, then a real joiner: it still gets
    in within seconds."""
    port = free_udp_port()
    nodes = start_session(tool, ["host", "ann"], port)
    try:
        link = nodes[0].link_port()
        if not wait_all_known(nodes) or link is None:
            return
        connect_requests(count, link, source=source)
        start = time.monotonic()
        late = Node(tool, "join", "ben", port)
        nodes.append(late)
        joined = late.wait_line(r"^player ", SETTLE_S)
        expect(joined_what, joined is not None, str(late.text()[-5:]))
        if joined:
            expect("within a few seconds", joined[0] - start < common.limit(8), f"{joined[0] - start:.1f} s")
            wait_all_known(nodes)
        print(done)
    finally:
        for node in nodes:
            expect(f"{node.name} ends cleanly", node.quit() == 0, "\n".join(node.text()[-5:]))


def flood(tool):
    """A hundred calls from one other address in half a second that never say who they are: a real
    joiner still gets in within seconds."""
    joins_behind_silent_calls(tool, 100, "127.0.0.2", "a joiner gets in during the flood",
                              "flood of 100 calls from one address; the joiner got in")


def silent_links(tool):
    """Calls that never say who they are from the joiner's own address (another program behind
    it, or links stuck half open), more than one address may have waiting: the joiner still gets
    in within seconds, its call being the newest."""
    joins_behind_silent_calls(tool, 8, "127.0.0.1", "a joiner behind silent links of its own address gets in",
                              "8 silent calls from the joiner's own address; the joiner got in")


def reorder(tool):
    """Joins and links made while the relay holds back half the datagrams for up to 0.4 s: the
    pings and plain data sent once a link counts as made overtake the handshake that made it, and
    the link must survive that."""
    port = free_udp_port()
    relay = Relay(loss=0.0, delay_ms=400, delayed_share=0.5)
    relay.start()
    nodes = start_session(tool, ["host", "ann", "ben", "cat"], port, relay)
    try:
        ids = wait_all_known(nodes)
        if ids:
            exchange(nodes, ids, 40, 15, 150)
    finally:
        for node in nodes:
            expect(f"{node.name} ends cleanly", node.quit() == 0, "\n".join(node.text()[-5:]))
        relay.stopped = True


def dead_relay(tool):
    port = free_udp_port()
    relay = Relay(loss=0.0)
    relay.start()
    nodes = start_session(tool, ["host", "ann", "ben"], port, relay)
    try:
        ids = wait_all_known(nodes)
        if not ids:
            return
        host, ann, ben = nodes
        marks = [n.count() for n in nodes]
        cut = time.monotonic()
        relay.kill_front(host.front)  # every link of the host runs through its front
        for node, mark in zip((ann, ben), marks[1:]):
            gone = node.wait_line(r"^sys destroy 1$", KEEP_ALIVE_S + 10, mark)
            expect(f"{node.name} reports the cut-off host gone", gone is not None, str(node.text()[-5:]))
            if gone:
                expect(f"{node.name} within the keep-alive time", gone[0] - cut < KEEP_ALIVE_S + 4,
                       f"{gone[0] - cut:.1f} s")
        for other in (ann, ben):
            gone = host.wait_line(rf"^sys destroy {ids[other.name]}$", KEEP_ALIVE_S + 10, marks[0])
            expect(f"the host reports {other.name} gone", gone is not None, str(host.text()[-5:]))
        expect("ann takes over as host", ann.wait_line(r"^sys host$", 5, marks[1]) is not None)
    finally:
        for node in nodes:
            expect(f"{node.name} ends cleanly", node.quit() == 0, "\n".join(node.text()[-5:]))
        relay.stopped = True


def main():
    tool, scenario = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[4]) if scenario == "join-loss" else 1
    signal.alarm(int(common.limit(280 * rounds)))
    if scenario == "mesh":
        mesh(tool)
    elif scenario == "migration":
        migration(tool)
    elif scenario == "leave-join":
        leave_join(tool)
    elif scenario == "loss":
        loss(tool, float(sys.argv[3]))
    elif scenario == "join-loss":
        join_loss(tool, float(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]) if len(sys.argv) > 5 else 1)
    elif scenario == "reorder":
        reorder(tool)
    elif scenario == "burst":
        burst(tool)
    elif scenario == "flood":
        flood(tool)
    elif scenario == "paused":
        paused(tool)
    elif scenario == "silent-links":
        silent_links(tool)
    elif scenario == "host-paused":
        host_paused(tool)
    elif scenario == "dead-relay":
        dead_relay(tool)
    else:
        sys.exit(f"unknown scenario {scenario}")
    report(f"net {scenario}: all checks passed")


if __name__ == "__main__":
    main()
