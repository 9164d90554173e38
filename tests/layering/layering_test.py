#!/usr/bin/env python3
"""Checks the layering checker on a small tree of its own: the tree as its table allows passes and
reports its counts; each planted include that breaks a rule fails, naming the file and the
include.

usage: layering_test.py
"""
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layering  # noqa: E402

ARCHITECTURE = """# Architecture

## Layers and what each may include

| layer | folder | may include | outside libraries |
|---|---|---|---|
| platform | `platform/` | `platform/` | |
| engine | `engine/` | `engine/`, `platform/` | |
| game | `game/` | `game/`, `engine/`, `platform/` | |
| tools | `tools/` | any layer they build data with | |
| tests | `<layer>/tests/` | what their layer may include, and `tests/support/` | |
| engine test support | `engine/testing/` | `engine/`, `platform/`, `tests/support/` | |
| test support | `tests/` | `tests/`, `platform/` | |

## Folder map

Order inside engine/, bottom up: core < render < app
"""

# The tree that keeps every rule: file -> the headers it includes.
TREE = {
    "platform/draw/Surface.h": [],
    "engine/core/Object.h": ["platform/draw/Surface.h"],
    "engine/core/Object.cpp": ["Object.h"],
    "engine/render/Scene.h": ["engine/core/Object.h"],
    "engine/app/Application.cpp": ["engine/render/Scene.h", "engine/core/Object.h"],
    "engine/testing/TestPlatform.h": ["engine/core/Object.h", "tests/support/TempFolder.h"],
    "engine/tests/SceneTest.cpp": ["engine/testing/TestPlatform.h", "engine/tests/Fixture.h"],
    "engine/tests/Fixture.h": [],
    "game/world/Maze.h": ["engine/render/Scene.h"],
    "game/tests/MazeTest.cpp": ["game/world/Maze.h", "engine/testing/TestPlatform.h"],
    "tests/support/TempFolder.h": ["platform/draw/Surface.h"],
    "tools/mazetool/Main.cpp": ["game/world/Maze.h"],
}

# A planted file, what it includes, and what the report must say of it.
PLANTED = [
    ("engine/core/Up.cpp", "engine/render/Scene.h", "engine/core is below engine/render"),
    ("engine/render/Top.cpp", "engine/app/Application.h", "engine/render is below engine/app"),
    ("platform/draw/Engine.cpp", "engine/core/Object.h", "platform/ may not include it"),
    ("engine/core/Game.cpp", "game/world/Maze.h", "engine/ may not include it"),
    ("engine/core/Fixture.cpp", "engine/testing/TestPlatform.h", "test code is included by test code only"),
    ("game/world/Fixture.cpp", "tests/support/TempFolder.h", "game/ may not include it"),
    ("game/tests/Borrowed.cpp", "engine/tests/Fixture.h", "the tests of engine/ are its own"),
    ("engine/sound/Sound.cpp", "engine/core/Object.h", "the area engine/sound is not in the engine's order"),
    ("game/world/Beside.cpp", "Missing.h", "game/ may not include it"),
    ("video/Movie.cpp", "platform/draw/Surface.h", "no row of the layer table rules its folder"),
]


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write(text)


def make_tree(root, extra=None, architecture=ARCHITECTURE):
    write(root, "ARCHITECTURE.md", architecture)
    for path, headers in {**TREE, **(extra or {})}.items():
        write(root, path, "".join(f'#include "{header}"\n' for header in headers) + "#include <vector>\n")


def check(root):
    out = io.StringIO()
    status = layering.run(root, out)
    return status, out.getvalue()


class LayeringTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def test_tree_that_keeps_the_rules_passes_and_reports_its_counts(self):
        make_tree(self.root)
        status, report = check(self.root)
        self.assertEqual(status, 0, report)
        self.assertIn(f"layering: {len(TREE)} files, 14 includes checked", report)
        self.assertIn("engine order, bottom up: core < render < app", report)
        self.assertIn("arrows between the engine's areas: 3, of which 0 run upward", report)
        self.assertIn("upward includes inside engine/: 0", report)
        self.assertIn("layering: passed", report)

    def test_each_planted_include_fails_naming_the_file_and_the_include(self):
        for path, header, reason in PLANTED:
            with self.subTest(path=path):
                with tempfile.TemporaryDirectory() as root:
                    make_tree(root, {path: [header]})
                    status, report = check(root)
                    self.assertEqual(status, 1, report)
                    self.assertIn("FAIL: " + path, report)
                    if "no row" not in reason:
                        self.assertIn(f'{path}: #include "{header}": {reason}', report)
                    self.assertIn(reason, report)
                    self.assertIn("layering: faults found: 1", report)

    def test_architecture_without_the_table_or_the_order_fails(self):
        cases = [
            (ARCHITECTURE.replace("## Layers and what each may include", "## Layers"), "has no section"),
            (ARCHITECTURE.replace("Order inside engine/, bottom up:", "Engine order:"), "has no line"),
        ]
        for architecture, reason in cases:
            with self.subTest(reason=reason):
                make_tree(self.root, architecture=architecture)
                status, report = check(self.root)
                self.assertEqual(status, 1, report)
                self.assertIn(reason, report)


if __name__ == "__main__":
    unittest.main()
