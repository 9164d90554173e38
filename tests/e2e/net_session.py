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
import os
import select
import signal
import socket
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import expect, report  # noqa: E402
from support.net import (BROADCAST, Node, Relay, SESSION, SETTLE_S, exchange, free_udp_port, loss,  # noqa: E402
                         start_session, wait_all_known)

KEEP_ALIVE_S = 5.0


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
