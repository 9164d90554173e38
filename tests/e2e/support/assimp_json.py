"""Reads a model file with the Open Asset Import Library's command-line tool (assimp-utils) and
answers its JSON export: the scene as that library sees it."""

import json
import os

import common


def read(path, work, timeout=120):
    out = os.path.join(work, "model.json")
    run = common.run(["assimp", "export", path, out, "-fassjson"], capture_output=True, text=True, timeout=timeout)
    if run.returncode != 0 or not os.path.exists(out):
        raise RuntimeError("assimp could not read %s: %s" % (path, (run.stdout + run.stderr)[-300:]))
    with open(out) as f:
        data = json.load(f)
    os.remove(out)
    return data


def hierarchy(node):
    """The frame tree below a node of the export as [name, [children...]]."""
    return [node["name"], [hierarchy(c) for c in node.get("children", [])]]
