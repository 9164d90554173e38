#!/usr/bin/env python3
"""Checks the movie library's demultiplexer against ffprobe on one file.

Runs qstprobe (our demultiplexer) and ffprobe (an independent reader) on the same movie and
compares: the kind of stream, the elementary streams present, the time stamp of every video
packet that carries one, and the first and last audio time stamps.

usage: qstprobe_vs_ffprobe.py <qstprobe> <movie> [file-url]
With "file-url" the movie is handed to qstprobe as a file:// address.
"""
import json
import subprocess
import sys


def ffprobe(path):
    out = subprocess.run(
        ["ffprobe", "-v", "error", "-show_entries", "format=format_name,size:stream=id,codec_type:packet=codec_type,pts,pos",
         "-of", "json", path], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def qstprobe(tool, path):
    out = subprocess.run([tool, path], check=True, capture_output=True, text=True).stdout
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


def main():
    tool, movie = sys.argv[1], sys.argv[2]
    as_url = len(sys.argv) > 3 and sys.argv[3] == "file-url"
    ours = qstprobe(tool, "file://" + movie if as_url else movie)
    theirs = ffprobe(movie)
    failures = []

    def expect(what, got, want):
        if got != want:
            failures.append(f"{what}: qstprobe {got!r}, ffprobe {want!r}")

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
    for failure in failures:
        print(f"{movie}: {failure}", file=sys.stderr)
    if not failures:
        print(f"{movie}: qstprobe agrees with ffprobe")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
