#!/usr/bin/env python3
"""Steady-state processor time per picture of MPEG-1 video decoding: qstdecodeonly against
ffmpeg -threads 1 on the same stream, both printed from the same run.

Each program decodes the stream LONG times in one process and SHORT times in another; the
difference of their user + system times (getrusage of the child) divided by the pictures in
between is the time per picture with start-up left out. Every program runs pinned to the same
core, the programs take turns within each repetition (the order rotates from one repetition to
the next, so that a burst of load on the machine falls on all of them alike), and the medians of
the repetitions are printed with each program's ratio to ffmpeg. Several qstdecodeonly programs
(e.g. one built before a change and one after) can be measured side by side.

With --instructions the same difference is also counted in instructions under callgrind for each
qstdecodeonly (slow, but nearly independent of the load on the machine), with its ratio to the
first one's. ffmpeg is not counted: callgrind stops at an instruction that one of the libraries
it loads runs at start-up.

  decode_cpu.py [--core 6] [--runs 7] [--long 40] [--short 4] [--instructions]
                <stream.m1v|movie.mpg> <qstdecodeonly>...

A system stream (.mpg) is measured by its video, copied out by ffmpeg first.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile


def cpu_seconds(command):
    """Runs a command with its output discarded; answers its user + system processor seconds."""
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(command, stdout=null, stderr=null)
        _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(command))
    return usage.ru_utime + usage.ru_stime


def instructions(command):
    """The instructions a command executes, counted by callgrind."""
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    match = re.search(r"Collected\s*:\s*(\d+)", result.stderr) or re.search(r"refs:\s*([\d,]+)", result.stderr)
    if not match:
        sys.exit("callgrind gave no count for: " + " ".join(command))
    return int(match.group(1).replace(",", ""))


def ffmpeg_command(stream, repeat):
    return ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-threads", "1",
            "-stream_loop", str(repeat - 1), "-i", stream, "-an", "-f", "null", "-"]


def ours_command(tool, stream, repeat):
    return [tool, stream, str(repeat)]


def picture_count(tool, stream):
    output = subprocess.run([tool, stream, "1"], capture_output=True, text=True, check=True).stdout
    return int(output.split()[0])


def ffmpeg_picture_count(stream):
    output = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                             "stream=nb_read_frames", "-of", "default=nw=1:nk=1", stream],
                            capture_output=True, text=True, check=True).stdout
    return int(output.split()[0])


def bare_video(source, folder):
    if source.lower().endswith(".m1v"):
        return source
    stream = os.path.join(folder, "video.m1v")
    subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-i", source, "-an", "-c:v", "copy",
                    "-f", "mpeg1video", stream], check=True)
    return stream


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--core", type=int, default=6, help="the core every program is pinned to")
    parser.add_argument("--runs", type=int, default=7, help="repetitions; medians are printed")
    parser.add_argument("--long", type=int, default=40, help="decodes of the stream in the long process")
    parser.add_argument("--short", type=int, default=4, help="decodes of the stream in the short process")
    parser.add_argument("--instructions", action="store_true",
                        help="also count the instructions of each qstdecodeonly under callgrind")
    parser.add_argument("stream")
    parser.add_argument("tools", nargs="+", metavar="qstdecodeonly")
    args = parser.parse_args()
    if args.long <= args.short:
        sys.exit("--long must exceed --short")

    with tempfile.TemporaryDirectory() as folder:
        stream = bare_video(args.stream, folder)
        pictures = picture_count(args.tools[0], stream)
        theirs_pictures = ffmpeg_picture_count(stream)
        if theirs_pictures != pictures:
            print(f"note: ffmpeg counts {theirs_pictures} pictures, qstdecodeonly {pictures}")
        between = pictures * (args.long - args.short)
        pin = ["taskset", "-c", str(args.core)]
        programs = [("ffmpeg -threads 1", lambda n: ffmpeg_command(stream, n))]
        programs += [(tool, lambda n, tool=tool: ours_command(tool, stream, n)) for tool in args.tools]

        print(f"{args.stream}: {pictures} pictures, decoded {args.long} times less {args.short} times, "
              f"pinned to core {args.core}, {args.runs} runs; load {os.getloadavg()[0]:.2f}")
        samples = {name: [] for name, _ in programs}
        for run in range(args.runs):
            turn = programs[run % len(programs):] + programs[:run % len(programs)]
            for name, command in turn:
                seconds = cpu_seconds(pin + command(args.long)) - cpu_seconds(pin + command(args.short))
                samples[name].append(seconds * 1e6 / between)
        reference = statistics.median(samples[programs[0][0]])
        for name, _ in programs:
            median = statistics.median(samples[name])
            spread = " ".join(f"{value:.1f}" for value in samples[name])
            print(f"{name:<40} median {median:7.1f} us per picture, ratio {median / reference:.2f} to ffmpeg"
                  f"  (runs: {spread})")

        if args.instructions:
            long, short = 3, 1
            counted = {name: (instructions(command(long)) - instructions(command(short))) / (pictures * (long - short))
                       for name, command in programs[1:]}
            reference = counted[args.tools[0]]
            for name in args.tools:
                print(f"{name:<40} {counted[name] / 1e3:9.1f} thousand instructions per picture, "
                      f"ratio {counted[name] / reference:.2f} to {args.tools[0]}")
        print(f"load after: {os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main()
