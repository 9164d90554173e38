"""The sound manager's recordings read back: WAV files, the volume table and gains, and times as
frames of the recording."""
import array
import math
import wave

import common


RATE = 22050


def read_wav(path):
    with wave.open(path) as w:
        common.require(f"{path} is 16-bit mono at {RATE} Hz",
                       (w.getframerate(), w.getnchannels(), w.getsampwidth()) == (RATE, 1, 2))
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
        return samples


def volume_table(i):
    # Attenuation in hundredths of a decibel; halves every 10 steps (computed here independently).
    return -10000 - math.trunc(-10000 * (1 - 2 ** (-i / 10)))


def gain(attenuation):
    return 10 ** (attenuation / 2000)


def ms_to_frame(ms):
    return int(ms * RATE / 1000)
