#!/usr/bin/env python3
"""Checks the generated heroes with an independent reader, the Open Asset Import Library's
command-line tool: each X file loads, and its frame hierarchy (every effect part and hand item by
name), its meshes (count and faces), its one animation set and the key counts of every
animated joint are those the generator wrote; every hand item sits in the hand (its box holds the
hand's point); every snippet and transition of the character file lies inside the keyed frames.

usage: check_heroes.py <ART folder>
"""

import json
import os
import re
import sys
import tempfile

import common
from support import assimp_json

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "heroes"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "models"))

import figure  # noqa: E402
import make_heroes  # noqa: E402

# Each model: its file, hero, timeline and whether it carries the effect parts and hand items (the
# menu's heroes stand plain, without them).
MODELS = [
    ("Zorby.x", figure.ZORBY, make_heroes.hero_timeline, True),
    ("Kluft.x", figure.KLUFT, make_heroes.hero_timeline, True),
    ("az00menu.x", figure.ZORBY, make_heroes.menu_timeline, False),
    ("ak00menu.x", figure.KLUFT, make_heroes.menu_timeline, False),
]


def hierarchy(frame):
    return [frame.name, [hierarchy(c) for c in frame.children]]


def names(tree):
    yield tree[0]
    for child in tree[1]:
        yield from names(child)


def find_node(node, name):
    if node["name"] == name:
        return node
    for child in node.get("children", []):
        found = find_node(child, name)
        if found:
            return found
    return None


def offset(node):
    """The translation of a node's transformation (rows of four, translation in the last column)."""
    m = node["transformation"]
    return (m[3], m[7], m[11])


def items_off_hand(data, fig):
    """The hand items whose box, placed by their mounts, does not hold the point of the hand. The
    tool does not tie meshes to the frames that reference them; each mesh has one material, so the
    tool's meshes are the file's, in order."""
    hand = find_node(data["rootnode"], "HandR")
    if not hand:
        return ["no hand"]
    mesh_names = [m.name for m in fig.meshes]
    off = []
    for mount in hand.get("children", []):
        for item in mount.get("children", []):
            at = [a + b for a, b in zip(offset(mount), offset(item))]
            corners = data["meshes"][mesh_names.index(item["name"])]["vertices"]
            if not all(min(corners[axis::3]) + at[axis] < 0 < max(corners[axis::3]) + at[axis] for axis in range(3)):
                off.append(item["name"])
    return off


def met_spans(path):
    text = open(path).read()
    return [(int(a), int(b)) for a, b in re.findall(r"START (\d+) STOP (\d+)", text)]


def check(art, file_name, style, make_timeline, effects, work):
    def fail(message):
        common.fail("%s: %s" % (file_name, message))

    fig = figure.build(style, effects)
    timeline = make_timeline(style.name.upper())
    data = assimp_json.read(os.path.join(art, file_name), work)
    got = assimp_json.hierarchy(data["rootnode"])
    if got != hierarchy(fig.root):
        fail("frame hierarchy differs: %s" % json.dumps(got)[:300])
    frame_names = set(names(got))
    for name in style.hats + style.packs + figure.HAND_ITEMS:
        if (name in frame_names) != effects:
            fail("frame %s %s" % (name, "missing" if effects else "on a plain figure"))
    off = items_off_hand(data, fig) if effects else []
    if off:
        fail("hand items not in the hand: %s" % ", ".join(off))
    # The tool keeps quads and polygons whole, so faces are counted, not triangles.
    faces = [len(m.faces) for m in fig.meshes]
    got_faces = [len(m["faces"]) for m in data["meshes"]]
    if got_faces != faces:
        fail("faces per mesh: %s, expected %s" % (got_faces, faces))
    animations = data.get("animations", [])
    if len(animations) != 1:
        fail("%d animation sets" % len(animations))
        return
    channels = {c["name"]: c for c in animations[0]["channels"]}
    joints = [style.name if j == "Root" else j for j in figure.JOINTS]
    if sorted(channels) != sorted(joints):
        fail("animated frames %s" % sorted(channels))
    for joint in joints:
        channel = channels.get(joint)
        if channel and not (len(channel["rotationkeys"]) == len(channel["positionkeys"]) == timeline.length):
            fail("%s keys: %d rotations, %d positions, expected %d" % (
                joint, len(channel["rotationkeys"]), len(channel["positionkeys"]), timeline.length))
    for start, stop in met_spans(os.path.join(art, file_name.rsplit(".", 1)[0] + ".met")):
        if not start <= stop < timeline.length:
            fail("span %d-%d outside the %d keyed frames" % (start, stop, timeline.length))


def main():
    art = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        for file_name, style, make_timeline, effects in MODELS:
            try:
                check(art, file_name, style, make_timeline, effects, work)
            except Exception as error:  # report every model, not only the first that fails
                common.fail("%s: %s" % (file_name, error))
    common.expect("Cheeze01.met present", os.path.exists(os.path.join(art, "Cheeze01.met")))
    common.report("heroes: %d models checked" % len(MODELS))


if __name__ == "__main__":
    main()
