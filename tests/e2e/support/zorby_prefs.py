"""The player's preferences file as Zorby writes it: the volumes, the gamepad and keyboard bindings
read and rebound, and a sound heard in the recorded mix."""
import os
import struct


J = 36
DEFAULT_VOLUMES = (100, 75, 30)
# The preferences file: the header, then the gamepad's and the keyboard's controller records.
HEADER = 128
PAD_AT = 17 + 8 + 13
KEYS_AT = PAD_AT + 59
JUMP_BINDING = 1


def prefs_path(folder):
    return os.path.join(folder, "tree", "DATA", "zatk.dat")


def read_prefs(folder):
    with open(prefs_path(folder), "rb") as f:
        body = f.read()[HEADER:]
    valid, effects, voice, music = struct.unpack_from("<4I", body, 0)
    low = body[16]
    controllers = []
    for at in (PAD_AT, KEYS_AT):
        bindings = list(struct.unpack_from("<14I", body, at))
        controllers.append((bindings, body[at + 56], body[at + 57], body[at + 58]))
    return {"valid": valid, "volumes": (effects, voice, music), "low": low, "pad": controllers[0],
            "keys": controllers[1]}


def rebind_key(folder, binding, key):
    """Binds the keyboard's `binding` (0-13) to the scan code `key` in the preferences file."""
    with open(prefs_path(folder), "r+b") as f:
        f.seek(HEADER + KEYS_AT + 4 * binding)
        f.write(struct.pack("<I", key))


def heard_at(mix, source, g, tolerance=3, length=200):
    """Whether the mix holds the source from its start, scaled by g, sample for sample."""
    lead = next(i for i, v in enumerate(source) if abs(v) > 200)
    first = source[lead] * g
    for at in range(len(mix) - length):
        if abs(mix[at] - first) > tolerance:
            continue
        if all(abs(mix[at + i] - source[lead + i] * g) <= tolerance for i in range(length)):
            return True
    return False
