#!/usr/bin/env python3
"""End-to-end check of single play in the game program: Zorby runs headless from a copy of the
installation's data, driven by an input script along the single-player path. From the main menu
the player goes to the name entry, types a name ending in a real underscore, goes on to the single
games and the level list (the door opens, the first level is listed), back to the single games,
whose tournament leads to the computer players' set-up; a computer player gets Kluft, Go leads to
the character choice (the heroes stand on their lit tile; a hero switch is refused while the hero
drops in and taken once it stands idle; a colour is picked), whose Go saves the player's choices
and goes on to the maze options; the program is closed from there. F12 shots of every screen are
compared with the generated pictures composed where the screens put them; the saved files hold the
typed name, the hero, the colour and the computer player. On the character choice the hero drawn
has the colour of the face chosen (and not the other face's), wears no stack of effect hats, and
stands on a tile of the colour its box shows.

  zorby_single_player.py <dist> <install tool>
"""
import colorsys
import os
import sys
import tempfile

import common

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import read_bmp  # noqa: E402
from support.screens import compose, mismatches  # noqa: E402
from support.zorby_menus import (AWAY, CHARACTER_GO, GO, KLUFT_0, Path, SERIES, SINGLE_PLAYER, TOURNAMENT,  # noqa: E402
                                 ZORBY_BOX, find_file, run_path)

BACK = (320, 421)
COLOUR_4 = (113, 298)
# Where the character choice draws its heroes and tile over the backdrop.
SCENE = (200, 60, 440, 345)
# Where a hero face's own colour lies in its picture (below the eyes and the mouth), and a colour box's
# fill (beside its checked mark).
FACE_SKIN = (0.5, 0.78)
BOX_FILL = (0.15, 0.5)
# The red of the break hat, the lowest of the effect hats that the game's heroes carry on their heads.
HAT_RED = (230, 51, 25)
# The pixels a hero or a tile covers at least in the scene.
SCENE_COVER = 150
# The level list's frame, with the rows, the marker and the scroll bar.
LIST = (0, 118, 640, 350)
NAME_FIELD = (216, 300, 404, 328)
POINTER_REST = [(600, 20, 632, 52), (0, 0, 32, 32)]


def path_script():
    s = Path()
    s.enter_name("ZED", underscore=True)
    s.snap("single", 900)
    s.goto(SERIES)
    s.snap("series hover")
    s.at(s.step(200), "mousedown 0")
    s.at(s.step(100), "mouseup 0")
    s.snap("door", 150)
    s.snap("list", 1500)
    s.click(BACK)
    s.click(TOURNAMENT, wait=900)
    s.goto(AWAY)
    s.snap("computer players", 900)
    s.click(KLUFT_0)
    s.snap("kluft chosen", 300)
    s.click(GO)
    # While the hero drops in, a click on the other hero is refused.
    s.click(ZORBY_BOX, wait=250)
    s.goto(AWAY)
    s.snap("hero", 2500)
    s.click(ZORBY_BOX)
    s.goto(AWAY)
    s.snap("switched", 2500)
    s.click(COLOUR_4)
    s.snap("colour hover", 300)
    s.goto(AWAY)
    s.snap("colour", 300)
    # Go saves the choices and goes on to the tournament's maze options.
    s.click(CHARACTER_GO)
    s.at(s.step(1500), "close")
    s.at(s.step(600), "mousedown 0")
    s.at(s.step(100), "mouseup 0")
    return s


def bad_pixels(shot, expected, skips):
    bad = mismatches(shot, expected, (0, 0, 640, 480))
    return [b for b in bad if not any(x0 <= b[0] < x1 and y0 <= b[1] < y1 for x0, y0, x1, y1 in skips)]


def check(art, shots, label, backdrop, pictures, pointer=None, skips=()):
    expected = compose(art, read_bmp(os.path.join(art, backdrop)).rows, pictures)
    boxes = list(skips) + POINTER_REST + ([(pointer[0], pointer[1], pointer[0] + 32, pointer[1] + 32)] if pointer else [])
    bad = bad_pixels(shots[label], expected, boxes)
    common.expect(f"{label}: the screen as its pictures compose it", not bad, f"{len(bad)} pixels differ, {bad[:3]}")
    return expected


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    art = os.path.join(dist, "ART")
    with tempfile.TemporaryDirectory() as folder:
        tree, shots = run_path(dist, tool, folder, path_script())
        check(art, shots, "name", "PS51B000.BMP", [], SINGLE_PLAYER, [NAME_FIELD])
        check(art, shots, "single", "PS42B000.BMP", [], GO)
        check(art, shots, "series hover", "PS42B000.BMP", [("PS43B010.bmp", 178, 155)], SERIES)
        door = shots["door"]
        doors = [differences_in(door, art, "PQ43B000.BMP", name) for name in
                 ["PQ44B00%d.bmp" % i for i in range(1, 6)]]
        common.expect("door: a door picture closes over the list on entry", min(doors) == 0, f"{doors}")
        check(art, shots, "list", "PQ43B000.BMP", [], SERIES, [LIST])
        listed = mismatches(shots["list"], read_bmp(os.path.join(art, "PQ43B000.BMP")).rows, (226, 130, 414, 150))
        common.expect("list: the open door shows the first level's row", len(listed) > 20, f"{len(listed)}")
        hero = [("PS75B010.bmp", 88, 60), ("PS76B040.BMP", 70, 286)]
        check(art, shots, "hero", "PS73B001.BMP", hero, skips=[SCENE])
        scene = mismatches(shots["hero"], read_bmp(os.path.join(art, "PS73B001.BMP")).rows, SCENE)
        common.expect("hero: the 3D layer draws the hero and its tile", len(scene) > 500, f"{len(scene)}")
        check(art, shots, "switched", "PS73B001.BMP", [("PS74B010.bmp", 74, 132), ("PS76B040.BMP", 70, 286)],
              skips=[SCENE])
        zorby = [("PS74B010.bmp", 74, 132)]
        check(art, shots, "colour hover", "PS73B001.BMP", zorby + [("PS83B020.BMP", 100, 286)], COLOUR_4, [SCENE])
        check(art, shots, "colour", "PS73B001.BMP", zorby + [("PS83B040.BMP", 100, 286)], skips=[SCENE])
        check_character_scene(art, shots)
        easy = [("ps30b020.bmp", 296 - i, y) for i, y in enumerate((166, 201, 238))]
        check(art, shots, "computer players", "PS26B001.BMP", easy)
        check(art, shots, "kluft chosen", "PS26B001.BMP", easy + [("ps28b020.bmp", 194, 166)], KLUFT_0)
        name = find_file(tree, "zatk.dat")
        common.expect("the typed name is saved with its underscore", b"ZED_\0" in name)
        player = find_file(tree, "ZED_.dat")[128:]
        common.expect_equal("the player's hero (Zorby) and colour", list(player[:2]), [80, 4])
        computers = find_file(tree, "AIPLAYER.DAT")[128:]
        common.expect_equal("the computer players' heroes", list(computers[0:6:2]), [1, 2, 2])
    common.report("single play runs from the main menu to the computer players and the character choice")


def picture_colour(art, name, where):
    picture = read_bmp(os.path.join(art, name))
    return picture.colour(int(picture.width * where[0]), int(picture.height * where[1]))


def hue_count(shot, points, colour, tolerance=0.04):
    """How many of the points show a clear colour of the colour's hue: lit or shaded, the hue stays."""
    want = colorsys.rgb_to_hsv(*(c / 255 for c in colour))[0]
    count = 0
    for x, y, *_ in points:
        h, s, v = colorsys.rgb_to_hsv(*(c / 255 for c in shot[y][x]))
        distance = min(abs(h - want), 1 - abs(h - want))
        count += s > 0.35 and v > 0.15 and distance <= tolerance
    return count


def check_character_scene(art, shots):
    """The 3D scene of the character choice, the pixels that differ from the backdrop: the hero
    shown has the skin colour of its own face and not of the other's, carries no effect hats, and
    its tile takes the colour of the chosen colour box."""
    backdrop = read_bmp(os.path.join(art, "PS73B001.BMP")).rows
    kluft = picture_colour(art, "PS75B010.bmp", FACE_SKIN)
    zorby = picture_colour(art, "PS74B010.bmp", FACE_SKIN)
    for label, own, other in (("hero", kluft, zorby), ("switched", zorby, kluft)):
        scene = mismatches(shots[label], backdrop, SCENE)
        mine, theirs = hue_count(shots[label], scene, own), hue_count(shots[label], scene, other)
        common.expect(f"{label}: the hero has its face's colour {own}, not the other face's {other}",
                      mine >= SCENE_COVER and theirs < mine // 4, f"{mine} and {theirs} pixels")
        hats = hue_count(shots[label], scene, HAT_RED, 0.02)
        common.expect(f"{label}: the hero wears no effect hats", hats == 0, f"{hats} hat pixels")
    chosen = picture_colour(art, "PS83B040.BMP", BOX_FILL)
    scene = mismatches(shots["colour"], backdrop, SCENE)
    tile = hue_count(shots["colour"], scene, chosen)
    common.expect(f"colour: the tile takes the colour {chosen} of the chosen box", tile >= SCENE_COVER,
                  f"{tile} pixels")


def differences_in(shot, art, backdrop, picture):
    expected = compose(art, read_bmp(os.path.join(art, backdrop)).rows, [(picture, 222, 124)])
    pointer = (SERIES[0], SERIES[1], SERIES[0] + 32, SERIES[1] + 32)
    return len(bad_pixels(shot, expected, [(0, 0, 640, 124), (0, 344, 640, 480), (0, 0, 222, 480), (418, 0, 640, 480),
                                           pointer]))


if __name__ == "__main__":
    main()
