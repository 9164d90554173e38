#!/usr/bin/env python3
"""Reads every X file of the installation's ART folder twice, with the engine's own readers (the
modeldump tool, which activates the model and its animation as the game does) and with the Open
Asset Import Library's tool, and checks that both found the same model: the frame hierarchy, the
meshes in file order (each material group's place in its mesh's material list, its triangle count
and its distinct vertices: position, normal and texture coordinates), the material names in use and
the key counts of every animated frame. The library keeps neither the names of meshes that frames
reference nor a mesh's own vertex count, so the parts' names and vertex counts are checked against
the Mesh templates of the file, in order. The files are copied to a scratch folder first, so that
the caches the engine writes beside them stay out of the installation.

usage: x_readers_agree.py <ART folder> <modeldump>
"""

import glob
import json
import os
import re
import shutil
import sys
import tempfile

import common
from support import assimp_json

# Positions, normals and texture coordinates are folded into distinct vertices at this many
# decimals and then compared within TOLERANCE.
DECIMALS = 4
TOLERANCE = 2e-4


def corner(values):
    return tuple(round(x, DECIMALS) + 0.0 for x in values)


def from_assimp_axes(x, y, z, nx, ny, nz, u=0.0, v=1.0):
    """The library turns the file's left-handed space into its right-handed one (z negated) and
    puts the texture origin at the bottom (v becomes 1 - v); a mesh without texture coordinates
    reads as (0, 0) in the engine."""
    return corner((x, y, -z, nx, ny, -nz, u, 1.0 - v))


def same_corners(a, b):
    return len(a) == len(b) and all(abs(p - q) <= TOLERANCE for s, t in zip(a, b) for p, q in zip(s, t))


def same_groups(a, b):
    return len(a) == len(b) and all(
        g[0] == h[0] and g[1] == h[1] and same_corners(g[2], h[2]) for g, h in zip(a, b))


def assimp_view(data):
    """What the library read, in the shape that both readers can answer. The library keeps a vertex
    per face corner, so vertices are compared as the distinct corners of each group."""
    names = [next(p["value"] for p in m["properties"] if p["key"] == "?mat.name") for m in data["materials"]]

    groups = []
    for mesh in data["meshes"]:
        v, n = mesh["vertices"], mesh.get("normals", [])
        uv = mesh.get("texturecoords", [[]])[0]
        corners = {from_assimp_axes(*(v[3 * i:3 * i + 3] + n[3 * i:3 * i + 3] + uv[2 * i:2 * i + 2]))
                   for face in mesh["faces"] for i in face}
        triangles = sum(max(1, len(face) - 2) for face in mesh["faces"])
        # For meshes outside frames the library's material index is the place in the mesh's own
        # material list, not in the file's.
        groups.append((mesh["materialindex"], triangles, sorted(corners)))
    keys = {}
    for animation in data.get("animations", []):
        for channel in animation["channels"]:
            keys[channel["name"]] = [len(channel["rotationkeys"]), len(channel["scalingkeys"]),
                                     len(channel["positionkeys"])]
    return {"hierarchy": assimp_json.hierarchy(data["rootnode"]), "groups": groups, "materials": sorted(set(names)),
            "keys": keys}


def engine_view(data):
    nodes = data["nodes"]

    def tree(index):
        return [nodes[index]["name"], [tree(i) for i, n in enumerate(nodes) if n["parent"] == index]]

    roots = [i for i, n in enumerate(nodes) if n["parent"] < 0]
    groups, materials = [], set()
    for part in data["parts"]:
        for index, g in enumerate(part["groups"]):
            if not g["indices"]:
                continue
            corners = {corner(part["corners"][i]) for i in g["indices"]}
            groups.append((index, len(g["indices"]) // 3, sorted(corners)))
            materials.add(g["material"])
    keys = {n["name"]: n["keys"] for n in nodes if any(n["keys"])}
    return {"hierarchy": tree(roots[0]) if len(roots) == 1 else [tree(r) for r in roots],
            "groups": groups, "materials": sorted(materials), "keys": keys}


def run_modeldump(dump, path):
    run = common.run([dump, path], capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise RuntimeError("modeldump failed on %s: %s" % (path, run.stderr[-300:]))
    return json.loads(run.stdout)


def compare(x_file, dump, work):
    name = os.path.basename(x_file)
    copy = os.path.join(work, name)
    shutil.copy(x_file, copy)
    ours = run_modeldump(dump, copy)
    theirs = assimp_view(assimp_json.read(copy, work))
    mine = engine_view(ours)
    for field in ("hierarchy", "groups", "materials", "keys"):
        same = same_groups(mine[field], theirs[field]) if field == "groups" else mine[field] == theirs[field]
        common.expect("%s: %s" % (name, field), same, ": engine %s, assimp %s" % (
            json.dumps(mine[field])[:300], json.dumps(theirs[field])[:300]))
    # The library keeps neither the names of meshes that frames reference nor unused vertices:
    # those are checked against the Mesh templates of the file itself.
    with open(x_file) as f:
        declared = re.findall(r"^Mesh\s+(\S+)\s*\{\s*(\d+);", f.read(), re.MULTILINE)
    parts = [(p["name"], p["vertices"]) for p in ours["parts"]]
    common.expect_equal("%s: parts and their vertex counts" % name, parts,
                        [(mesh, int(count)) for mesh, count in declared])
    parts = [p for p, _ in parts]
    references = {n["mesh"] for n in ours["nodes"] if n["mesh"]}
    common.expect("%s: every mesh that a frame names is a part" % name, references <= set(parts),
                  str(sorted(references - set(parts))))
    os.remove(copy)


def main():
    art, dump = sys.argv[1], sys.argv[2]
    common.require("the assimp tool is installed (scripts/setup installs assimp-utils)", shutil.which("assimp"))
    files = sorted(glob.glob(os.path.join(art, "*.x")))
    common.require("X files in %s" % art, files)
    with tempfile.TemporaryDirectory() as work:
        for x_file in files:
            try:
                compare(x_file, dump, work)
            except (RuntimeError, ValueError) as error:  # every file is reported, not only the first
                common.fail("%s: %s" % (os.path.basename(x_file), error))
    common.report("%d X files read alike by both readers" % len(files))


if __name__ == "__main__":
    main()
