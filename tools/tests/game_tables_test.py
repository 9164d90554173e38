#!/usr/bin/env python3
"""Checks the data generators and the data checks under tools/ and tests/ against the game's own
tables in game/: the maze generator places exactly the power-up codes that maze sources know, the
model set paints a UV animation for every power-up kind, the hero generator writes each hero's
model under its word, and the audio folder's check names every file of the game's sound keys. The
program sources write no id of a table anywhere but in the table's own header.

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


# The program's C++ sources; tests and test support are left out, since a test writes the ids as it
# expects them, independently of the tables, and so are the data generators under tools/, which the
# tests above check against the tables.
SOURCE_AREAS = ("colortables", "engine", "frontend", "game", "platform", "puzzle", "video")
TEST_FOLDERS = {"tests", "testing"}


def program_sources():
    """(path relative to the root, lines) of every C++ file of the program's areas."""
    for area in SOURCE_AREAS:
        for folder, subfolders, files in os.walk(os.path.join(ROOT, area)):
            subfolders[:] = sorted(d for d in subfolders if d not in TEST_FOLDERS)
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, ROOT), source(path).splitlines()


def strip_comment(line):
    return line.split("//", 1)[0]


class IdsLiveOnlyInTheirTable(unittest.TestCase):
    """Each id of a game table is written in its table's header only; every other file names it."""

    def setUp(self):
        self.power_ups = source("game", "powerups", "PowerUpKinds.h")
        self.sources = list(program_sources())

    def hits(self, home, matches):
        """The lines outside `home` whose code (comments left out) `matches` accepts."""
        return [f"{path}:{number}: {line.strip()}" for path, lines in self.sources if path != home
                for number, line in enumerate(lines, 1) if matches(strip_comment(line))]

    def test_power_up_class_ids_are_written_only_in_the_kinds_table(self):
        ids = [int(value, 16) for value in re.findall(r"Class = (0x[0-9A-Fa-f]+);", self.power_ups)]
        self.assertEqual(len(ids), 14)
        literal = re.compile(r"\b(?:0[xX]0*(?:%s)|%s)\b" % ("|".join(f"{i:x}" for i in ids),
                                                           "|".join(str(i) for i in ids)), re.IGNORECASE)
        self.assertEqual(self.hits(os.path.join("game", "powerups", "PowerUpKinds.h"), literal.search), [])

    def test_power_up_kind_codes_are_written_only_in_the_kinds_table(self):
        rows = re.findall(r'\{ k\w+Class, "(\w+)", (\d+),', table(self.power_ups, "kPowerUpKinds[]"))
        self.assertEqual(len(rows), 13)
        codes = "|".join(code for _, code in rows)
        # A kind code stands beside the word kind, or as a case of a switch on a kind.
        literal = re.compile(r"(?i:kind)\w*\W.*\b(?:%s)\b|\bcase (?:%s):|\b(?:%s)\b.*(?i:kind)" % (codes, codes, codes))
        by_name = re.compile(r'"(?:%s)"' % "|".join(name for name, _ in rows))
        home = os.path.join("game", "powerups", "PowerUpKinds.h")
        self.assertEqual(self.hits(home, literal.search), [])
        self.assertEqual(self.hits(home, lambda code: "KindCode" in code and by_name.search(code)), [])

    def test_hero_codes_models_and_words_are_written_only_in_the_heroes_table(self):
        heroes = re.findall(r'\{ (\d+), "([\w.]+)", "(\w+)" \}', table(source("game", "actors", "Heroes.h"), "kHeroes"))
        codes = "|".join(code for code, _, _ in heroes)
        names = "|".join(re.escape(name) for _, model, word in heroes for name in (model, word))
        literal = re.compile(r'"(?:%s)"|(?i:kind|hero)\w*\W.*\b(?:%s)\b' % (names, codes))
        self.assertEqual(self.hits(os.path.join("game", "actors", "Heroes.h"), literal.search), [])

    def test_sound_files_screen_names_and_colour_names_are_written_only_in_their_tables(self):
        for home, pattern in ((("game", "files", "SoundKeys.h"), r'"([\w.]+\.wav)"'),
                              (("game", "modes", "ScreenNames.h"), r'= "(\w+)";'),
                              (("game", "object3d", "PlayerColours.h"), r'"([A-Z ]+)"')):
            with self.subTest(table=home[-1]):
                names = re.findall(pattern, source(*home))
                self.assertGreater(len(names), 5)
                literal = re.compile(r'"(?:%s)"' % "|".join(re.escape(name) for name in names), re.IGNORECASE)
                self.assertEqual(self.hits(os.path.join(*home), literal.search), [])


if __name__ == "__main__":
    unittest.main()
