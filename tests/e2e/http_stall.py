#!/usr/bin/env python3
"""A movie server on 127.0.0.1 that falls silent must not hang the movie tools: qstprobe and
qstplay are pointed at a server that accepts and never answers, and at one that sends its head and
then nothing. Each tool must give up on its own (the library's stall time-out is some seconds)
and report the failure; a tool still running after LIMIT seconds is killed and counted as hung.

usage: http_stall.py <qstprobe> <qstplay>
"""
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import common  # noqa: E402
from common import expect, report  # noqa: E402

LIMIT = common.limit(60)  # well above the library's connect and stall time-outs


class SilentServer:
    """Serves each connection on a thread: reads the request, optionally sends a head, then stays
    silent until the client hangs up."""

    def __init__(self, head):
        self.head = head
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.listener.settimeout(0.2)
        self.stopping = False
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def url(self):
        return f"http://127.0.0.1:{self.listener.getsockname()[1]}/movie.mpg"

    def serve(self):
        while not self.stopping:
            try:
                client, _ = self.listener.accept()
            except socket.timeout:
                continue
            threading.Thread(target=self.hold, args=(client,), daemon=True).start()

    def hold(self, client):
        client.settimeout(0.2)
        request = b""
        while b"\r\n\r\n" not in request and not self.stopping:
            try:
                chunk = client.recv(4096)
            except socket.timeout:
                continue
            if not chunk:
                break
            request += chunk
        if self.head:
            client.sendall(self.head)
        while not self.stopping:
            try:
                if not client.recv(4096):
                    break
            except socket.timeout:
                continue
            except OSError:
                break
        client.close()

    def stop(self):
        self.stopping = True
        self.thread.join()
        self.listener.close()


def run(name, args, env):
    """Runs one tool; a tool that overruns is killed and recorded as hung, and the others still run."""
    start = time.monotonic()
    try:
        result = subprocess.run(args, env=env, capture_output=True, text=True, timeout=LIMIT)
    except subprocess.TimeoutExpired:
        expect(name, False, f"still running after {LIMIT:g} s")
        return None
    print(f"{name}: exit {result.returncode} after {time.monotonic() - start:.1f} s")
    return result


def main():
    qstprobe, qstplay = sys.argv[1], sys.argv[2]
    servers = {
        "mute": SilentServer(b""),
        "head only": SilentServer(b"HTTP/1.0 200 OK\r\nContent-Type: video/mpeg\r\nContent-Length: 1000000\r\n\r\n"),
    }
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, PLATFORM_BACKEND="headless", PLATFORM_FIXED_STEP_MS="1",
                   PLATFORM_REGISTRY=str(Path(folder) / "registry"),
                   PLATFORM_IPC_NAMESPACE=f"http_stall_{os.getpid()}")
        try:
            for kind, server in servers.items():
                probe = run(f"qstprobe, {kind}", [qstprobe, server.url()], env)
                if probe:
                    expect(f"qstprobe, {kind}: exit status", probe.returncode == 1, str(probe.returncode))
                play = run(f"qstplay, {kind}", [qstplay, server.url()], env)
                if play:
                    expect(f"qstplay, {kind}: reports that the movie cannot be opened",
                           play.returncode != 0 and "cannot be opened" in play.stderr,
                           f"{play.returncode} {play.stderr.strip()}")
        finally:
            for server in servers.values():
                server.stop()
    report("both tools gave up on silent servers")


if __name__ == "__main__":
    main()
