#!/usr/bin/env python3
"""Checks the layering checker on a small tree of its own: the tree as its tables allow passes and
reports its counts; each planted include that breaks a rule (a layer's, an area's order, an outside
library's) fails, naming the file and the include.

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
| platform | `platform/` | `platform/` | `libc`, `SDL2` only in `sdl/` |
| engine | `engine/` | `engine/`, `platform/` | |
| game | `game/` | `game/`, `engine/`, `platform/` | |
| front end | `frontend/` | `frontend/`, `game/`, `engine/`, `platform/` | |
| tools | `tools/` | any layer they build data with | |
| tests | `<layer>/tests/` | what their layer may include, and `tests/support/` | `GoogleTest` |
| engine test support | `engine/testing/` | `engine/`, `platform/`, `tests/support/` | `GoogleTest` |
| test support | `tests/` | `tests/`, `platform/` | `GoogleTest`, `libc` |

| outside library | headers |
|---|---|
| `libc` | `unistd.h`, `sys/` |
| `SDL2` | `SDL.h`, `SDL2/` |
| `GoogleTest` | `gtest/` |

## Folder map

Order inside engine/, bottom up: core < render < app

Order inside game/, bottom up: object3d < maze < powerups < modes

Order inside frontend/, bottom up: menus < app

| table | home |
|---|---|
| power-up kinds | `game/powerups/PowerUpKinds.h` |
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
    "platform/sdl/SdlWindow.cpp": ["<SDL2/SDL.h>", "<unistd.h>"],
    "game/world/Maze.h": ["engine/render/Scene.h"],
    "game/object3d/Fade.h": ["engine/render/Scene.h"],
    "game/maze/Maze.cpp": ["game/object3d/Fade.h", "game/powerups/PowerUpKinds.h"],
    "game/powerups/PowerUpKinds.h": [],
    "game/modes/RunMode.h": ["game/maze/Maze.cpp", "game/powerups/PowerUpKinds.h"],
    "game/tests/MazeTest.cpp": ["game/world/Maze.h", "engine/testing/TestPlatform.h", "<gtest/gtest.h>"],
    "frontend/menus/MainMenu.cpp": ["game/modes/RunMode.h"],
    "frontend/app/GameApp.cpp": ["frontend/menus/MainMenu.cpp"],
    "tests/support/TempFolder.h": ["platform/draw/Surface.h", "<sys/wait.h>"],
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
    ("engine/sound/Sound.cpp", "engine/core/Object.h", "the area engine/sound is not in the order of engine/"),
    ("game/world/Beside.cpp", "Missing.h", "game/ may not include it"),
    ("video/Movie.cpp", "platform/draw/Surface.h", "no row of the layer table rules its folder"),
    ("game/object3d/Up.cpp", "game/modes/RunMode.h", "game/object3d is below game/modes"),
    ("game/powerups/PowerUpKinds.h", "game/modes/RunMode.h", "game/powerups is below game/modes"),
    ("game/characters/Hero.cpp", "game/maze/Maze.cpp", "the area game/characters is not in the order of game/"),
    ("frontend/menus/Quit.cpp", "frontend/app/GameApp.h", "frontend/menus is below frontend/app"),
    ("engine/render/Window.cpp", "<SDL2/SDL.h>", "SDL2 is not among the outside libraries of engine/"),
    ("platform/draw/Window.cpp", "<SDL.h>", "platform/ may use SDL2 only in sdl/"),
    ("game/settings/Names.cpp", "<strings.h>", "a header of no outside library of the table"),
    ("game/maze/Files.cpp", "<unistd.h>", "libc is not among the outside libraries of game/"),
    ("engine/core/Check.cpp", "<gtest/gtest.h>", "GoogleTest is not among the outside libraries of engine/"),
]


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write(text)


def include_line(header):
    return f"#include {header}\n" if header.startswith("<") else f'#include "{header}"\n'


def make_tree(root, extra=None, architecture=ARCHITECTURE):
    write(root, "ARCHITECTURE.md", architecture)
    for path, headers in {**TREE, **(extra or {})}.items():
        write(root, path, "".join(include_line(header) for header in headers) + "#include <vector>\n")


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
        self.assertIn(f"layering: {len(TREE)} files, 21 includes checked", report)
        self.assertIn(f"outside libraries: {len(TREE) + 4} includes <…> checked", report)
        self.assertIn("order inside engine/, bottom up: core < render < app", report)
        self.assertIn("arrows between the areas of engine/: 3, of which 0 run upward", report)
        self.assertIn("upward includes inside engine/: 0", report)
        # The reads of the power-up table from below its area are no arrows of the order.
        self.assertIn("order inside game/, bottom up: object3d < maze < powerups < modes", report)
        self.assertIn("arrows between the areas of game/: 2, of which 0 run upward", report)
        self.assertIn("arrows between the areas of frontend/: 1, of which 0 run upward", report)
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
                        self.assertIn(f"{path}: {include_line(header).strip()}: {reason}", report)
                    self.assertIn(reason, report)
                    self.assertIn("layering: faults found: 1", report)

    def test_architecture_without_the_table_or_the_order_fails(self):
        cases = [
            (ARCHITECTURE.replace("## Layers and what each may include", "## Layers"), "has no section"),
            (
                ARCHITECTURE.replace("Order inside engine/, bottom up:", "Engine order:")
                .replace("Order inside game/, bottom up:", "Game order:")
                .replace("Order inside frontend/, bottom up:", "Front end order:"),
                "has no line",
            ),
            (ARCHITECTURE + "\nOrder inside game/, bottom up: maze < object3d\n", "states the order inside game/ twice"),
            (ARCHITECTURE.replace("| outside library | headers |", "| library | files |"), "no table of outside libraries"),
            (ARCHITECTURE.replace("`libc`, `SDL2` only", "`libc`, `SDL3` only"), "names `SDL3`"),
        ]
        for architecture, reason in cases:
            with self.subTest(reason=reason):
                make_tree(self.root, architecture=architecture)
                status, report = check(self.root)
                self.assertEqual(status, 1, report)
                self.assertIn(reason, report)


if __name__ == "__main__":
    unittest.main()
