#!/usr/bin/env python3
"""Checks the movie library's demultiplexer against ffprobe on one file.

Runs qstprobe (our demultiplexer) and ffprobe (an independent reader) on the same movie and
compares: the kind of stream, the elementary streams present, the time stamp of every video
packet that carries one, and the first and last audio time stamps.

usage: qstprobe_vs_ffprobe.py <qstprobe> <movie> [file-url|http]
With "file-url" the movie is handed to qstprobe as a file:// address; with "http" it is served
from a server on 127.0.0.1 and read through its http:// address.
"""
import functools
import http.server
import json
import os
import sys
import threading

import common


def ffprobe(path):
    out = common.run(
        ["ffprobe", "-v", "error", "-show_entries", "format=format_name,size:stream=id,codec_type:packet=codec_type,pts,pos",
         "-of", "json", path], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def qstprobe(tool, path):
    out = common.run([tool, path], check=True, capture_output=True, text=True).stdout
    result = {"streams": {}}
    for line in out.splitlines():
        words = line.split()
        if words[0] == "type":
            result["type"] = words[1]
        elif words[0] == "stream" and words[1] == "video" and words[2] == "bytes":
            result["video_bytes"] = int(words[3])
        elif words[0] == "stream":
            result["streams"][int(words[1], 16)] = words[2]
        elif words[:3] == ["video", "pts", "list"]:
            result["video_pts"] = [int(w) for w in words[3:]]
        elif words[:2] == ["audio", "pts"]:
            result["audio_first"], result["audio_last"] = int(words[3]), int(words[5])
    return result


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def probe_over_http(tool, movie):
    folder, name = os.path.split(os.path.abspath(movie))
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        return qstprobe(tool, f"http://127.0.0.1:{server.server_address[1]}/{name}")
    finally:
        server.shutdown()


def main():
    tool, movie = sys.argv[1], sys.argv[2]
    mode = sys.argv[3] if len(sys.argv) > 3 else "path"
    if mode == "http":
        ours = probe_over_http(tool, movie)
    else:
        ours = qstprobe(tool, "file://" + os.path.abspath(movie) if mode == "file-url" else movie)
    theirs = ffprobe(movie)

    def expect(what, got, want):
        common.expect(f"{movie}: {what}", got == want, f": qstprobe {got!r}, ffprobe {want!r}")

    fmt = theirs["format"]["format_name"]
    if fmt == "mpegvideo":
        expect("type", ours.get("type"), "video")
        expect("video bytes", ours.get("video_bytes"), int(theirs["format"]["size"]))
    else:
        expect("type", ours.get("type"), "system")
        want_streams = {int(s["id"], 16) & 0xFF: s["codec_type"] for s in theirs["streams"]}
        got_streams = {k: v for k, v in ours["streams"].items() if v != "other"}
        expect("streams", got_streams, want_streams)
        # A packet that starts a PES packet has a file position; its pts is that packet's stamp.
        packets = theirs["packets"]
        video = [int(p["pts"]) for p in packets
                 if p["codec_type"] == "video" and "pos" in p and "pts" in p]
        expect("video time stamps", ours.get("video_pts"), video)
        audio = [int(p["pts"]) for p in packets if p["codec_type"] == "audio" and "pos" in p and "pts" in p]
        if audio:
            expect("first audio time stamp", ours.get("audio_first"), audio[0])
            expect("last audio time stamp", ours.get("audio_last"), audio[-1])
    common.report(f"{movie}: qstprobe agrees with ffprobe")


if __name__ == "__main__":
    main()
