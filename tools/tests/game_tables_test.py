#!/usr/bin/env python3
"""Checks the data generators and the data checks under tools/ and tests/ against the game's own
tables in game/: the maze generator places exactly the power-up codes that maze sources know, the
model set paints a UV animation for every power-up kind, the hero generator writes each hero's
model under its word, and the audio folder's check names every file of the game's sound keys.

usage: game_tables_test.py <source root>
"""

import importlib.util
import os
import re
import sys
import unittest

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")


def source(*path):
    with open(os.path.join(ROOT, *path)) as f:
        return f.read()


def table(text, name):
    """The body of a brace-enclosed C++ table: from `name` to the `};` that ends it."""
    start = text.index(name)
    return text[start:text.index("};", start)]


def module(*path):
    """A Python module of the tree, loaded with its own folder on the path for its imports."""
    folder = os.path.join(ROOT, *path[:-1])
    sys.path.insert(0, folder)
    try:
        spec = importlib.util.spec_from_file_location(path[-1][:-3], os.path.join(folder, path[-1]))
        loaded = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(loaded)
        return loaded
    finally:
        sys.path.remove(folder)


class GameTables(unittest.TestCase):
    def setUp(self):
        self.power_ups = source("game", "powerups", "PowerUpKinds.h")

    def test_the_maze_generator_places_every_power_up_code_and_no_other(self):
        codes = re.findall(r'\{ "(\w+)", \w+ \}', table(self.power_ups, "kPowerUpCodes[]"))
        self.assertGreater(len(codes), 10)
        mazes = module("tools", "mazes", "make_mazes.py")
        self.assertEqual(sorted(mazes.POWER_UPS), sorted(codes))

    def test_the_model_set_paints_the_uv_animation_of_every_power_up_kind(self):
        animations = re.findall(r'"(\w+)\.uva"', table(self.power_ups, "kPowerUpKinds[]"))
        self.assertEqual(len(animations), 13)
        catalogue = module("tools", "models", "catalogue.py")
        self.assertEqual(sorted(name for name, *_ in catalogue.POWER_UPS), sorted(animations))

    def test_the_hero_generator_writes_each_heroes_model_under_its_word(self):
        heroes = re.findall(r'\{ (\d+), "([\w.]+)", "(\w+)" \}', table(source("game", "actors", "Heroes.h"), "kHeroes"))
        self.assertEqual([code for code, _, _ in heroes], ["80", "81"])
        written = re.findall(r'write_figure\(art, "([\w.]+)", figure\.\w+, hero_timeline\("(\w+)"\)\)',
                             source("tools", "heroes", "make_heroes.py"))
        self.assertEqual(written, [(model, word) for _, model, word in heroes])

    def test_the_audio_check_names_every_file_of_the_sound_keys(self):
        sounds = re.findall(r'\{ ([\w:"]+), "([\w.]+\.wav)" \}', source("game", "files", "SoundKeys.h"))
        self.assertGreater(len(sounds), 20)
        keys = [key for key, _ in sounds]
        self.assertEqual(len(keys), len(set(keys)), "a key listed twice")
        named = {name.lower() for name in module("tests", "e2e", "check_sounds.py").NAMED}
        for key, file in sounds:
            self.assertIn(file[:-4].lower(), named, key)


if __name__ == "__main__":
    unittest.main()
