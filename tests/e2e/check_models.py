#!/usr/bin/env python3
"""Checks the generated model set with an independent reader, the Open Asset Import Library's
command-line tool: every X file of the catalogue loads, and its frame hierarchy, meshes (triangles
and distinct vertices per material), material names and animation key counts are those that the
catalogue wrote (x_readers_agree.py compares the engine's own readers with this one). Every UV
animation, texture and the wall's character file exist, the textures at 64 x 64 in ART (16 bits)
and ART\\8bit (8 bits).

usage: check_models.py <ART folder>
"""

import os
import shutil
import sys
import tempfile

import common

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "models"))

import catalogue  # noqa: E402
from support import assimp_json  # noqa: E402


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
    return {"hierarchy": assimp_json.hierarchy(data["rootnode"]), "meshes": meshes, "materials": materials,
            "keys": keys}


def main():
    art = sys.argv[1]
    common.require("the assimp tool is installed (scripts/setup installs assimp-utils)", shutil.which("assimp"))
    work = tempfile.mkdtemp()
    try:
        for model in catalogue.models():
            path = os.path.join(art, model.file_name)
            want = expected(model)
            try:
                got = from_assimp(path, work)
            except Exception as error:  # a file the reader refuses is a failure of that file
                common.fail("%s: %s" % (model.file_name, error))
                continue
            for field in want:
                if got[field] != want[field]:
                    common.fail("%s, %s: %s, expected %s" % (model.file_name, field, got[field], want[field]))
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
