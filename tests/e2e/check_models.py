#!/usr/bin/env python3
"""Checks the generated model set with an independent reader, the Open Asset Import Library's
command-line tool: every X file of the catalogue loads, and its frame hierarchy, meshes (triangles
and distinct vertices per material), material names and animation key counts are those that the
catalogue wrote. With --dump, the engine's own readers (modeldump) must agree as well. Every
UV animation, texture and the wall's character file exist, the textures at 64 x 64 in ART (16
bits) and ART\\8bit (8 bits).

usage: check_models.py <ART folder> [--dump <modeldump>]
"""

import json
import os
import shutil
import sys
import tempfile

import common

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "models"))

import assimp_json  # noqa: E402
import catalogue  # noqa: E402


def expected(model):
    """What any reader must find, from the catalogue itself."""
    frames = []
    for frame in model.root.walk():
        frames.append(frame.name)
    hierarchy = _hierarchy(model.root)
    meshes = []
    for mesh in model.meshes:
        for index, material in enumerate(mesh.materials):
            faces = [f for f, m in zip(mesh.faces, mesh.face_materials) if m == index]
            if not faces:
                continue
            triangles = sum(max(1, len(f) - 2) for f in faces)
            distinct = len({i for f in faces for i in f})
            meshes.append((triangles, distinct))
    keys = {t.frame: (len(t.rotations), len(t.scales), len(t.positions)) for t in model.tracks}
    return {
        "hierarchy": hierarchy,
        "meshes": meshes,
        "materials": sorted(m.name for m in model.materials),
        "keys": keys,
    }


def _hierarchy(frame):
    return [frame.name, [_hierarchy(c) for c in frame.children]]


def _assimp_hierarchy(node):
    return [node["name"], [_assimp_hierarchy(c) for c in node.get("children", [])]]


def from_assimp(path, work):
    data = assimp_json.read(path, work)
    meshes = []
    for mesh in data["meshes"]:
        v = mesh["vertices"]
        n = mesh.get("normals", [])
        uv = mesh.get("texturecoords", [[]])[0]
        corners = set()
        triangles = 0
        for face in mesh["faces"]:
            triangles += max(1, len(face) - 2)
            for i in face:
                corners.add((tuple(round(x, 4) for x in v[3 * i:3 * i + 3]),
                             tuple(round(x, 4) for x in n[3 * i:3 * i + 3]),
                             tuple(round(x, 4) for x in uv[2 * i:2 * i + 2])))
        meshes.append((triangles, len(corners)))
    materials = sorted(p["value"] for m in data["materials"] for p in m["properties"] if p["key"] == "?mat.name")
    keys = {}
    for animation in data.get("animations", []):
        for channel in animation["channels"]:
            keys[channel["name"]] = (len(channel["rotationkeys"]), len(channel["scalingkeys"]),
                                     len(channel["positionkeys"]))
    return {"hierarchy": _assimp_hierarchy(data["rootnode"]), "meshes": meshes, "materials": materials, "keys": keys}


def from_engine(dump, path):
    run = common.run([dump, path], capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        raise RuntimeError("modeldump failed on %s: %s" % (path, run.stderr[-300:]))
    data = json.loads(run.stdout)
    nodes = data["nodes"]

    def tree(index):
        return [nodes[index]["name"], [tree(i) for i, n in enumerate(nodes) if n["parent"] == index]]

    roots = [i for i, n in enumerate(nodes) if n["parent"] < 0]
    meshes = []
    for part in data["parts"]:
        for group in part["groups"]:
            if group["indices"]:
                meshes.append((len(group["indices"]) // 3, len(set(group["indices"]))))
    materials = sorted({g["material"] for p in data["parts"] for g in p["groups"]})
    keys = {n["name"]: tuple(n["keys"]) for n in nodes if any(n["keys"])}
    return {"hierarchy": tree(roots[0]) if len(roots) == 1 else [tree(r) for r in roots],
            "meshes": meshes, "materials": materials, "keys": keys}


def main():
    art = sys.argv[1]
    dump = sys.argv[sys.argv.index("--dump") + 1] if "--dump" in sys.argv else None
    common.require("the assimp tool is installed (scripts/setup installs assimp-utils)", shutil.which("assimp"))
    work = tempfile.mkdtemp()
    try:
        for model in catalogue.models():
            path = os.path.join(art, model.file_name)
            want = expected(model)
            readers = [("assimp", lambda: from_assimp(path, work))]
            if dump:
                readers.append(("engine", lambda: from_engine(dump, path)))
            for reader, read in readers:
                try:
                    got = read()
                except Exception as error:  # a reader that fails is a failure of the file
                    common.fail("%s: %s" % (model.file_name, error))
                    continue
                for field in want:
                    if got[field] != want[field]:
                        common.fail("%s, %s, %s: %s, expected %s" % (model.file_name, reader, field,
                                                                          got[field], want[field]))
    finally:
        shutil.rmtree(work)
    for uva in catalogue.UV_ANIMATIONS:
        path = os.path.join(art, uva.name)
        if not os.path.exists(path):
            common.fail("missing %s" % uva.name)
        elif open(path).read().split()[0] != "ANIMUV":
            common.fail("%s does not start with ANIMUV" % uva.name)
    for name in catalogue.TEXTURES:
        for folder, depth in (("", 16), ("8bit", 8)):
            path = os.path.join(art, folder, name)
            if not os.path.exists(path):
                common.fail("missing %s" % os.path.join(folder, name))
            else:
                texture = common.read_bmp(path)
                size = (texture.width, texture.height, texture.bits)
                common.expect("%s is 64x64x%d" % (os.path.join(folder, name), depth), size == (64, 64, depth),
                              str(size))
    if not os.path.exists(os.path.join(art, "Wall2.met")):
        common.fail("missing Wall2.met")
    common.report("%d models checked" % len(catalogue.models()))


if __name__ == "__main__":
    main()
