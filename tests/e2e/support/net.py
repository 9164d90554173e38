"""Network sessions between separate processes on the loopback address: programs that speak a line
protocol on their standard streams (`LineProcess`), a lossy relay between them, a free port, and
a private network namespace for tests that take the game's fixed port."""
import heapq
import os
import random
import re
import select
import socket
import subprocess
import sys
import threading
import time

import common
from common import expect


BROADCAST = "127.255.255.255"
SESSION = "Loopback Cup"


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
