#!/usr/bin/env python3
"""Zorby started by a lobby program into a session, between separate processes on the loopback
address: this script plays the lobby. It writes each player's launch file (PLATFORM_NET_LOBBY_LAUNCH:
host or join, the session's name and port, the player's name in the lobby) and starts a Zorby
program with it, headless, each from its own copy of the installation and driven by its own input
script. The host is started first; once it shows its first screen the joiner is started, pointed at
127.0.0.1. Both come into the one session: neither shows the logos or a menu before the character
choice, each carries the lobby's name cut to eight characters, the host's table admits the joiner
and both tables agree; the joiner's colour reaches the host, both go on to the tournament's lobby
and quit cleanly.

A second run starts a joiner for a session that no one hosts: the program says so in its fatal
error box and ends with a failure, without showing a screen.

  zorby_lobby_launch.py <dist> <install tool>
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import expect, expect_equal, report, require  # noqa: E402
from support.lobby import APP, CHARACTER_GO, Machine, STEP_S, colour_box, install_copy  # noqa: E402
from support.net import free_udp_port, private_network  # noqa: E402

SESSION = "LAUNCH%04d" % (os.getpid() % 10000)
HOST_NAME = "ALEXANDRA"
JOINER_NAME = "BERTRAMUS"
# The names as the game keeps them: a player's name has eight characters.
HOST = HOST_NAME[:8]
JOINER = JOINER_NAME[:8]
JOINER_COLOUR = 5
FIRST_SCREEN = "MENU_CHOOSE_CHARACTER"


def write_launch(folder, lines):
    path = os.path.join(folder, "launch.txt")
    with open(path, "w") as f:
        f.write("# written by the test's lobby\n" + "\n".join(lines) + "\n")
    return path


def host_script(s):
    s.screen(FIRST_SCREEN)
    s.gate("joined")
    s.click(CHARACTER_GO)
    s.gate("quit")
    s.quit()
    return s


def joiner_script(s):
    s.screen(FIRST_SCREEN)
    s.gate("admitted")
    s.click(colour_box(JOINER_COLOUR))
    s.gate("coloured")
    s.click(CHARACTER_GO)
    s.gate("quit")
    s.quit()
    return s


def screens(machine):
    return [line.split()[1] for line in machine.text() if line.startswith("screen ")]


def launched_pair(dist, tool, root, port):
    launches = os.path.join(root, "lobby")
    os.makedirs(launches)
    host_launch = write_launch(launches, [
        "session host", "name " + SESSION, "player " + HOST_NAME, "port %d" % port, "players 4"])
    host = Machine(dist, tool, root, "HOST", host_script, variables=dict(PLATFORM_NET_LOBBY_LAUNCH=host_launch))
    joiner = None
    try:
        # The lobby starts the joiner once the host's session stands.
        host.wait(r"^screen ")
        joiner_folder = os.path.join(launches, "joiner")
        os.makedirs(joiner_folder)
        joiner_launch = write_launch(joiner_folder, [
            "session join", "name " + SESSION, "player " + JOINER_NAME, "address 127.0.0.1", "port %d" % port])
        joiner = Machine(dist, tool, root, "JOINER", joiner_script,
                         variables=dict(PLATFORM_NET_LOBBY_LAUNCH=joiner_launch))
        joiner.wait(r"^screen ")
        for machine in (host, joiner):
            expect_equal(f"{machine.name}: the first screen is the character choice", screens(machine)[:1],
                         [FIRST_SCREEN])
        # One session: the host's table admits the joiner, and the joiner's table is the host's.
        table = r"^roster %s:\d+:\d:0 %s:\d+:\d:0$" % (HOST, JOINER)
        host.wait(table)
        joiner.wait(table)
        joiner.open_gate("admitted")
        coloured = r"^roster %s:\d+:\d:0 %s:%d:\d:0$" % (HOST, JOINER, JOINER_COLOUR)
        host.wait(coloured)
        joiner.wait(coloured)
        joiner.open_gate("coloured")
        host.open_gate("joined")
        for machine in (host, joiner):
            machine.wait(r"^screen MENU_MAZE_OPTIONS")
        for machine in (host, joiner):
            expect(f"{machine.name}: no logos or menu before the session's screens",
                   not {"MODE_LOGOS", "MENU_MAIN", "MENU_NET_CONNECTION", "MENU_MULTIGAMES"} & set(screens(machine)),
                   " ".join(screens(machine)))
        joiner.open_gate("quit")
        joiner.end()
        host.open_gate("quit")
        host.end()
    finally:
        for machine in (host, joiner):
            if machine:
                machine.kill()


def unreachable(dist, tool, root, port):
    """A joiner launched for a session that no one hosts."""
    folder = os.path.join(root, "alone")
    os.makedirs(folder)
    tree = install_copy(dist, folder, ())
    launch = write_launch(folder, ["session join", "name NOBODY", "player " + JOINER_NAME, "address 127.0.0.1",
                                   "port %d" % port])
    env = common.headless_environment(folder, "", PLATFORM_DEBUG_OUTPUT="1", PLATFORM_NET_LOBBY_LAUNCH=launch,
                                      PLATFORM_MESSAGEBOX_ANSWERS="ok")
    common.install(tool, tree, env)
    program = os.path.join(folder, APP)
    shutil.copy2(os.path.join(dist, APP), program)
    shutil.copy2(os.path.join(dist, "Tessaron.gam"), folder)
    result = common.run([program], env=env, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                        timeout=STEP_S)
    output = result.stdout
    expect("the unreachable session ends the program with a failure", result.returncode != 0,
           f"status {result.returncode}\n{output[-2000:]}")
    expect("the failure is shown in the fatal error box", "[message box]" in output, output[-2000:])
    expect("no screen is shown", "\nscreen " not in "\n" + output, output[-2000:])


def main():
    # The host binds a session port: in a namespace of its own the run meets no other session.
    private_network()
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    port = free_udp_port()
    with tempfile.TemporaryDirectory() as root:
        launched_pair(dist, tool, root, port)
        require("the launched pair met", not common.failed())
        unreachable(dist, tool, root, port)
    report("two Zorby programs started by a lobby meet in its session on the character choice")


if __name__ == "__main__":
    main()
