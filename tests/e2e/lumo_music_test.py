#!/usr/bin/env python3
"""End-to-end check of the gem puzzle's music through lumo_music, headless.

The song file is read here with a reader of its own (RIFF chunks and the MIDI track's end) for
the beat and the song's length. Recordings of the real music engine are then checked:
- the song is audible all along and loops: the loudness envelope of its second pass follows the
  first;
- a motif asked for mid-beat starts on the next beat: a recording with the request differs from
  one without it first within a few milliseconds after that beat, never before it;
- stopping and starting again (F6) plays the song from its start: the samples after the restart
  are those of a fresh start;
- a missing SoundFont and a missing song file each show their message and leave the music off.

usage: lumo_music_test.py <lumo_music> <folder holding Lumo.sgp>
"""
import array
import math
import os
import struct
import sys
import tempfile
import wave

import common
from common import expect

TOOL, FOLDER = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
SECONDS = 20
TOLERANCE_MS = 3


def song_timing(path):
    """(beat in seconds, song length in seconds) read from the song file."""
    data = open(path, "rb").read()
    common.require(f"{path} is a song file", data[:4] == b"RIFF" and data[8:12] == b"LSGP")
    pos, tempo, song = 12, None, None
    while pos + 8 <= len(data):
        ident, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if ident == b"tmpo":
            tempo = struct.unpack_from("<I", body)[0]
        elif ident == b"song":
            song = body
        pos += 8 + size + (size & 1)
    division = struct.unpack_from(">H", song, 12)[0]
    track = song[22:]
    # Sum the deltas of the one track up to its end-of-track event.
    ticks, i, status = 0, 0, 0
    while i < len(track):
        delta = 0
        while True:
            b = track[i]
            i += 1
            delta = (delta << 7) | (b & 0x7F)
            if b < 0x80:
                break
        ticks += delta
        b = track[i]
        if b == 0xFF:
            kind, length = track[i + 1], track[i + 2]
            if kind == 0x2F:
                break
            i += 3 + length
            continue
        if b >= 0x80:
            status = b
            i += 1
        i += 1 if status & 0xF0 in (0xC0, 0xD0) else 2
    beat = tempo / 1e6
    return beat, ticks / division * beat


def record(name, *args, folder=FOLDER, expect_ok=True):
    out = os.path.join(WORK, name + ".wav")
    result = common.run([TOOL, "--record", out, "--seconds", str(SECONDS), *args], cwd=folder,
                            capture_output=True, text=True, timeout=120)
    if expect_ok:
        expect(f"{name}: lumo_music runs", result.returncode == 0, result.stderr)
    return out, result


def samples(path):
    with wave.open(path) as w:
        common.require(f"{path} is 16-bit stereo", (w.getnchannels(), w.getsampwidth()) == (2, 2))
        return w.getframerate(), array.array("h", w.readframes(w.getnframes()))


def envelope(data, rate, start_s, seconds, window_s=0.05):
    """RMS of each window (both channels), from start_s for the given seconds."""
    step = int(rate * window_s) * 2
    begin = int(rate * start_s) * 2
    values = []
    for w in range(int(seconds / window_s)):
        part = data[begin + w * step:begin + (w + 1) * step:8]
        values.append(math.sqrt(sum(x * x for x in part) / max(1, len(part))))
    return values


def correlation(a, b):
    ma, mb = sum(a) / len(a), sum(b) / len(b)
    num = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    den = math.sqrt(sum((x - ma) ** 2 for x in a) * sum((y - mb) ** 2 for y in b))
    return num / den if den else 0.0


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i // 2
    return None


with tempfile.TemporaryDirectory() as WORK:
    beat, song_length = song_timing(os.path.join(FOLDER, "Lumo.sgp"))
    print(f"beat {beat:.3f} s, song {song_length:.2f} s")
    base_path, _ = record("base")
    rate, base = samples(base_path)

    # Audible throughout, and a loop: the second pass's envelope follows the first.
    loud = envelope(base, rate, 0, SECONDS, window_s=0.5)
    expect("the song is audible in every half second", min(loud) > 300, f"lowest RMS {min(loud):.0f}")
    span = min(song_length, SECONDS - song_length) - 0.5
    r = correlation(envelope(base, rate, 0.25, span), envelope(base, rate, song_length + 0.25, span))
    expect("the second pass of the song follows the first", r > 0.9, f"envelope correlation {r:.3f}")

    # Each motif, asked for mid-beat, starts on the next beat.
    for motif, asked in ((0, 1.25), (1, 3.3), (2, 5.7), (3, 7.2)):
        path, result = record(f"motif{motif}", "--motif", f"{motif}@{asked}")
        _, played = samples(path)
        line = next((l for l in result.stdout.splitlines() if l.startswith(f"motif {motif} ")), "")
        expect(f"motif {motif} is accepted", line.endswith(" ok"), line)
        asked_frame = int(line.split()[2]) if line else 0
        next_beat = math.ceil(asked_frame / (beat * rate) - 1e-9) * beat * rate
        onset = first_difference(base, played)
        if onset is None:
            expect(f"motif {motif} is heard", False)
            continue
        late_ms = (onset - next_beat) / rate * 1000
        print(f"motif {motif}: asked at {asked_frame / rate:.3f} s, next beat {next_beat / rate:.3f} s, "
              f"heard from {onset / rate:.4f} s ({late_ms:+.2f} ms)")
        expect(f"motif {motif} starts on the next beat", 0 <= late_ms <= TOLERANCE_MS, f"{late_ms:+.2f} ms")

    # F6: stopped and started again, the song plays from its start.
    path, result = record("restart", "--restart", "6.0")
    _, restarted = samples(path)
    line = next((l for l in result.stdout.splitlines() if l.startswith("restart ")), "restart 0")
    at = int(line.split()[1])
    expect("nothing changes before the restart", first_difference(base[:at * 2], restarted[:at * 2]) is None)
    window = int(2 * rate) * 2
    best = None
    for shift in range(0, int(0.05 * rate)):
        start = (at + shift) * 2
        if restarted[start:start + 400] == base[:400]:
            best = shift
            break
    expect("the song starts again from its beginning after a restart", best is not None)
    if best is not None:
        start = (at + best) * 2
        expect("two seconds after the restart equal a fresh start",
               restarted[start:start + window] == base[:window], f"(restart heard {best / rate * 1000:.1f} ms late)")

    # Failures: each shows its message, and the music stays off.
    _, result = record("nosoundfont", "--soundfont", os.path.join(WORK, "missing.sf2"), expect_ok=False)
    expect("a missing SoundFont is reported", result.returncode == 1 and "Could not create port" in result.stderr,
           result.stderr)
    empty = os.path.join(WORK, "empty")
    os.mkdir(empty)
    _, result = record("nofile", folder=empty, expect_ok=False)
    expect("a missing song file is reported", result.returncode == 1 and "Could not load segment" in result.stderr,
           result.stderr)

common.report("music: song, loop, motifs on the beat, restart and failures as expected")
