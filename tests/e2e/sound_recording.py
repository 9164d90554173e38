#!/usr/bin/env python3
"""End-to-end check of the sound manager: runs SoundTestApp headless with the recording sink and
checks the recording against the played wave files of the installation.

  sound_recording.py <dist> <install tool>

Checked: every sound starts where the log says it was played; its level is its source scaled by
the attenuation of its master volume (the volume keys lower them); a looping sound repeats its
data; the music goes on after a release and restore of the device with the track that was
playing, from where it was, not with track 0 from its start.
"""
import os
import sys
import tempfile

import common
from support.sound import gain, ms_to_frame, read_wav, volume_table

APP = "SoundTestApp"
SCRIPT = ("600 keydown F2\n"
          "760 keyup F2\n"
          "6500 deactivate\n"
          "7300 activate\n"
          "8500 keydown F4\n"
          "8620 keyup F4\n"
          "10000 close\n")


def find_in_source(recording, at, source, g, length=200, tolerance=3, search=None):
    """The offset of the source at which recording[at:at+length] equals the source scaled by g."""
    segment = recording[at:at + length]
    candidates = range(len(source) - length) if search is None else search
    first = segment[0]
    for offset in candidates:
        if offset < 0 or offset + length > len(source):
            continue
        if abs(first - source[offset] * g) > tolerance:
            continue
        if all(abs(segment[i] - source[offset + i] * g) <= tolerance for i in range(length)):
            return offset
    return None


def fitted_gain(recording, at, source, offset, length):
    num = sum(recording[at + i] * source[offset + i] for i in range(length))
    den = sum(source[offset + i] ** 2 for i in range(length))
    return num / den


def parse_log(lines):
    events = []
    for line in lines:
        words = line.split()
        fields = dict(word.split("=", 1) for word in words if "=" in word)
        events.append((words, fields))
    return events


def check_onset(recording, source, start_frame, attenuation, name):
    # The sound appears within a few milliseconds of the logged time (each clock reading of the
    # fixed-step clock moves it on by 5 ms), with the gain of its attenuation.
    g = gain(attenuation)
    lead = next(i for i, s in enumerate(source) if abs(s) > 200)
    window = range(start_frame - ms_to_frame(20), start_frame + ms_to_frame(40))
    for at in window:
        offset = find_in_source(recording, at + lead, source, g, length=100, search=[lead])
        if offset is not None:
            measured = fitted_gain(recording, at, source, 0, min(len(source), 2000))
            common.expect(f"{name} plays at the gain of its attenuation", abs(measured - g) < 0.01,
                          f"{measured:.4f}, expected {g:.4f}")
            return at
    common.fail(f"{name} is found near frame {start_frame}")
    return None


def check(dist, tool):
    dist = os.path.abspath(dist) + "/"
    audio = os.path.join(dist, "AUDIO")
    with tempfile.TemporaryDirectory() as folder:
        record = os.path.join(folder, "record.wav")
        env = common.headless_environment(folder, SCRIPT, PLATFORM_SOUND_RECORD=record)
        common.install(tool, dist, env, cdrom=dist)
        result = common.run([os.path.join(dist, APP)], env=env, capture_output=True, text=True, timeout=60)
        common.require("the program ran", result.returncode == 0, f"status {result.returncode}\n{result.stderr}")
        lines = result.stdout.splitlines()
        recording = read_wav(record)

    events = parse_log(lines)
    opened = next(int(f["at"]) for w, f in events if w[:2] == ["sound", "open"])
    common.expect("the sound device opens", next(f["error"] for w, f in events if w[:2] == ["sound", "open"]) == "0",
                  str(lines))
    common.expect("three music tracks", "music tracks=3" in lines, str(lines))
    plays = [(w[1], int(f["at"]) - opened, float(f["master"]), int(f["att"])) for w, f in events if w[0] == "play"]
    sources = {name: read_wav(os.path.join(audio, name)) for name in
               ("Jump.wav", "TGO_Fly.wav", "Zche001.wav", "MzMus1.wav", "IntrfMus.wav")}
    files = {"JUMP": "Jump.wav", "GRENFLY": "TGO_Fly.wav"}

    # Master volumes: the attenuation is the table entry of master x 100 (truncated: a master
    # stepped down in tenths may fall just under its step), and F2 lowered effects.
    for name, at, master, attenuation in plays:
        step = round(master * 100)
        common.expect(f"{name} at {at} ms: the attenuation of master {master}",
                      attenuation in (volume_table(step), volume_table(max(step - 1, 0))), str(attenuation))
    jumps = [p for p in plays if p[0] == "JUMP"]
    common.expect("F2 lowers the effects' master", len(jumps) == 2 and jumps[1][2] < jumps[0][2], str(jumps))
    common.expect("the effects' volume changes", any(w[:2] == ["volume", "effects"] for w, f in events), str(lines))

    starts = {}
    for name, at, master, attenuation in plays:
        if name == "MzMus1.wav":
            continue
        source = sources[files.get(name, name)]
        onset = check_onset(recording, source, ms_to_frame(at), attenuation, name)
        if onset is None:
            continue
        starts.setdefault(name, []).append(onset)
        # Nothing was playing just before it started.
        before = recording[onset - ms_to_frame(30):onset]
        common.expect(f"{name} at {at} ms: silence before it", max(abs(s) for s in before) < 50)

    # The looping sound repeats its one-second data until it is stopped 2.6 s after its start.
    common.require("the looping sound started", "GRENFLY" in starts)
    loop_start = starts["GRENFLY"][0]
    fly = sources["TGO_Fly.wav"]
    g = gain(next(p[3] for p in plays if p[0] == "GRENFLY"))
    for repeat in (1, 2):
        at = loop_start + repeat * len(fly) + 1000
        common.expect(f"the loop's repeat {repeat}", find_in_source(recording, at, fly, g, search=[1000]) == 1000)
    stop = int(next(f["at"] for w, f in events if w[0] == "stop")) - opened
    after = recording[ms_to_frame(stop) + ms_to_frame(60):ms_to_frame(stop) + ms_to_frame(300)]
    common.expect("the loop ends at its stop", max(abs(s) for s in after) < 50)

    # The music: MzMus1 from its start, released, then restored where it was.
    music = sources["MzMus1.wav"]
    music_play = next(p for p in plays if p[0] == "MzMus1.wav")
    g = gain(music_play[3])
    music_at = ms_to_frame(music_play[1])
    heard = music_at + ms_to_frame(500)
    offset = find_in_source(recording, heard, music, g, search=range(0, ms_to_frame(700)))
    common.require("the music track is in the recording", offset is not None)
    music_start = heard - offset
    common.expect("the music starts when it was played", abs(music_start - music_at) < ms_to_frame(60),
                  f"frame {music_start}, played at {music_at}")

    release = int(next(f["at"] for w, f in events if w[0] == "release")) - opened
    restore_words, restore = next((w, f) for w, f in events if w[0] == "restore")
    common.expect("the restore names the track that was playing", restore["track"] == "1", str(restore_words))
    restored = ms_to_frame(int(restore["at"]) - opened)
    played_before = ms_to_frame(release) - music_start
    silent = recording[ms_to_frame(release) + ms_to_frame(20):restored - ms_to_frame(20)]
    common.expect("silence while the device was released", max(abs(s) for s in silent) < 50)
    resumed = restored + ms_to_frame(100)
    offset = find_in_source(recording, resumed, music, g,
                            search=range(max(0, played_before - ms_to_frame(300)), played_before + ms_to_frame(400)))
    if common.expect("after the restore MzMus1 goes on from frame %d" % played_before, offset is not None):
        common.expect("the music does not start again from its beginning", offset > ms_to_frame(800), str(offset))
    common.expect("track 0 is not played after the restore",
                  find_in_source(recording, resumed, sources["IntrfMus.wav"], g, search=range(0, ms_to_frame(400)))
                  is None)

    # F4 lowered the music: after the key the music keeps its place but plays at the new level.
    lowered = [int(f["music_att"]) for w, f in events if w[:2] == ["volume", "music"]]
    common.require("F4 lowers the music", lowered and lowered[-1] < music_play[3], str(lowered))
    key_at = int(next(f["at"] for w, f in reversed(events) if w[:2] == ["volume", "music"])) - opened
    at = ms_to_frame(key_at) + ms_to_frame(200)
    g_low = gain(lowered[-1])
    found = find_in_source(recording, at, music, g_low)
    common.expect("the lowered music is its track at the new level", found is not None)
    common.report("sound recording ok: %d plays, the music resumed where it was" % len(plays))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    check(sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
