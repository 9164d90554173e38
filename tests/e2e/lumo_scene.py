#!/usr/bin/env python3
"""End-to-end check of the gem puzzle's scene through lumo_render, headless.

The gem models are read by the Open Asset Import Library (the `assimp` tool) and must have the
vertex, face and material counts that the puzzle's own reader finds. Then a known position is
rendered in both views and checked with a reader of our own: the camera is set up here from the
scene's description (position, direction, up, field), every cell's tile top and gem centre are
projected into the picture, and
- the tiles show the board picture's ninths (light and dark tiles where the picture has them) and
  the rim its wooden frame;
- each gem shows its colour at its projected centre;
- a gem's shadow darkens the cell to its left by half (the board shows through it);
- the hovered gem is brighter and the hovered tile lighter than without the hover;
- a pick at every cell (a gem's projected centre, an empty tile's far part) answers that cell, one
  between tiles answers the board;
- a move that completes a line, played by clicks on the manual clock to the middle of the line's
  fading, shows the fading gems half-transparent: each is the mix, at the fade's opacity, of the
  gem drawn whole and the board drawn without it.

usage: lumo_scene.py <lumo_render> <art folder>
"""
import math
import os
import re
import sys
import tempfile

import common
from common import expect, read_bmp

RENDER, ART = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
WIDTH, HEIGHT = 640, 480
GEM_COLOURS = {1: (220, 40, 40), 2: (40, 190, 60), 3: (50, 80, 230), 4: (235, 215, 40), 5: (200, 60, 210),
               6: (40, 200, 210), 7: (245, 140, 30)}
POSITION = [
    "1.2.3.4.5",
    ".........",
    "6.7......",
    ".........",
    "....1....",
    ".........",
    "......2..",
    ".........",
    "4..3....5",
]
VIEWS = {
    "perspective": dict(eye=(4.65, 6.5, -1.2), look=(0, -0.7, 0.5), up=(0, 1, 0), field=0.8, flag=[]),
    "parallel": dict(eye=(4.65, 85, -80), look=(0, -0.7, 0.7), up=(0, 0.7, 0.7), field=0.05, flag=["--parallel"]),
}


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    n = math.sqrt(dot(a, a))
    return tuple(x / n for x in a)


def projector(view):
    z = unit(view["look"])
    x = unit(cross(view["up"], z))
    y = cross(z, x)
    f = view["field"]

    def project(p):
        d = sub(p, view["eye"])
        cx, cy, cz = dot(d, x), dot(d, y), dot(d, z)
        nx = cx / cz / f
        ny = cy / cz / (f * HEIGHT / WIDTH)
        return int(math.floor((nx + 1) / 2 * WIDTH)), int(math.floor((1 - ny) / 2 * HEIGHT))
    return project


def luminance(c):
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]


def similarity(a, b):
    na, nb = math.sqrt(dot(a, a)), math.sqrt(dot(b, b))
    return dot(a, b) / (na * nb) if na and nb else 0


def render(work, name, position_file, view, *extra):
    out = os.path.join(work, name + ".bmp")
    result = common.run([RENDER, "--art", ART, "--out", out, "--position", position_file, *view["flag"], *extra],
                            capture_output=True, text=True, timeout=120)
    expect(f"{name}: lumo_render runs", result.returncode == 0, result.stderr)
    return out, result.stdout


def check_models(work):
    result = common.run([RENDER, "--art", ART, "--out", os.path.join(work, "m.bmp"), "--clock", "1", "--models"],
                            capture_output=True, text=True, timeout=120)
    ours = {int(m[0]): tuple(map(int, m[1:])) for m in
            re.findall(r"model (\d) vertices (\d+) faces (\d+) corners (\d+) materials (\d+)", result.stdout)}
    expect("our reader loads four gem models", len(ours) == 4, result.stdout + result.stderr)
    for level in range(4):
        path = os.path.join(ART, f"SPHERE{level + 1}.x")
        info = common.run(["assimp", "info", path, "--raw"], capture_output=True, text=True, timeout=60).stdout
        counts = {k: int(v) for k, v in re.findall(r"^(Meshes|Materials|Vertices|Faces):\s+(\d+)", info, re.M)}
        obj = os.path.join(work, f"sphere{level}.obj")
        common.run(["assimp", "export", path, obj], capture_output=True, timeout=60)
        positions = set(l for l in open(obj) if l.startswith("v ")) if os.path.exists(obj) else set()
        vertices, faces, corners, materials = ours.get(level, (0, 0, 0, 0))
        print(f"SPHERE{level + 1}: ours {vertices} vertices {faces} faces {materials} material(s); assimp "
              f"{len(positions)} positions {counts.get('Faces')} faces {counts.get('Materials')} material(s)")
        expect(f"SPHERE{level + 1}: {(18, 38, 42, 92)[level]} vertices", vertices == (18, 38, 42, 92)[level])
        expect(f"SPHERE{level + 1}: assimp finds our faces", counts.get("Faces") == faces, str(counts))
        expect(f"SPHERE{level + 1}: assimp's face corners are our corners", counts.get("Vertices") == corners)
        expect(f"SPHERE{level + 1}: assimp finds our materials", counts.get("Materials") == materials)
        expect(f"SPHERE{level + 1}: assimp finds our vertex positions", len(positions) == vertices)


def board_texel(u, v):
    pixel = read_bmp_board().pixel
    return pixel(min(319, int(u * 320)), min(319, int(v * 320)))


_board = None


def read_bmp_board():
    global _board
    if _board is None:
        _board = read_bmp(os.path.join(ART, "BOARD.bmp"))
    return _board


def check_view(work, name, view, position_file):
    project = projector(view)
    path, _ = render(work, name, position_file, view)
    pixel = read_bmp(path).pixel

    # Tiles: the empty cells' tops show their ninth of the picture, light and dark in turn.
    tile_ok = 0
    # Empty cells clear of the shadow of a gem on their right.
    empties = [(c, r) for r in range(9) for c in range(9)
               if POSITION[r][c] == "." and (c == 8 or POSITION[r][c + 1] == ".")]
    for c, r in empties:
        # A point of the tile's far half, where no gem in front hides it.
        px, py = project((c + 0.75, 0, r + 0.8))
        got = pixel(px, py)
        want = board_texel((c + 0.61) / 9, (r + 0.667) / 9)
        if similarity(got, want) > 0.97 and luminance(got) > 10:
            tile_ok += 1
    expect(f"{name}: the empty tiles show the board picture", tile_ok >= len(empties) * 0.9,
           f"{tile_ok} of {len(empties)}")
    light = [luminance(pixel(*project((c + 0.75, 0, r + 0.8)))) for c, r in empties if (c + r) % 2 == 0]
    dark = [luminance(pixel(*project((c + 0.75, 0, r + 0.8)))) for c, r in empties if (c + r) % 2 == 1]
    expect(f"{name}: light and dark tiles alternate as in the picture", min(light) > max(dark),
           f"lightest dark {max(dark):.0f}, darkest light {min(light):.0f}")

    # The rim at x = 0 shows the picture's wooden frame.
    rim = pixel(*project((0.05, 0, 4.65)))
    expect(f"{name}: the rim shows the wooden frame", similarity(rim, board_texel(0.5, 0.025)) > 0.97, str(rim))

    # Gems: their colour at their projected centre.
    for r in range(9):
        for c in range(9):
            k = POSITION[r][c]
            if k == ".":
                continue
            got = pixel(*project((c + 0.65, 0.45, r + 0.65)))
            expect(f"{name}: gem {k} at ({c}, {r}) shows its colour", similarity(got, GEM_COLOURS[int(k)]) > 0.95,
                   f"{got}")


def check_shadow_hover_and_picks(work, position_file):
    view = VIEWS["perspective"]
    project = projector(view)
    lone = os.path.join(work, "lone.txt")
    with open(lone, "w") as f:
        f.write("\n".join(["........."] * 4 + ["....3...."] + ["........."] * 4) + "\n")
    empty = os.path.join(work, "empty.txt")
    with open(empty, "w") as f:
        f.write("\n".join(["........."] * 9) + "\n")
    with_gem, _ = render(work, "lone", lone, view)
    without, _ = render(work, "empty", empty, view)
    a = read_bmp(with_gem).pixel
    b = read_bmp(without).pixel
    # The shadow of the gem on (4, 4) lies at x 3.6-4.8: on the tile of (3, 4) it darkens.
    spot = project((3.75, 0, 4.95))
    expect("the shadow darkens the cell to the gem's left", luminance(a(*spot)) < luminance(b(*spot)) - 10,
           f"{a(*spot)} against {b(*spot)}")
    # The shadow is translucent (opacity one half): the board shows through it at half its light,
    # plus half the shadow picture's dark grey (at most a quarter of full light).
    lit, board = luminance(a(*spot)), luminance(b(*spot))
    expect("the shadow darkens the board under it by half", board / 2 - 6 <= lit <= board / 2 + 34,
           f"{a(*spot)} over {b(*spot)}")
    far = project((5.75, 0, 4.95))
    expect("no shadow to the gem's right", abs(luminance(a(*far)) - luminance(b(*far))) < 3)

    gem = project((4.65, 0.45, 4.65))
    hovered, out = render(work, "hovergem", lone, view, "--hover", f"{gem[0]},{gem[1]}")
    expect("the hover lands on the gem", "hover gem 40 tile none" in out, out)
    h = read_bmp(hovered).pixel
    # On the gem's side away from the light, where its own light shows most.
    side = project((4.3, 0.45, 4.65))
    expect("the hovered gem is brighter", luminance(h(*side)) > luminance(a(*side)) + 20,
           f"{h(*side)} against {a(*side)}")
    tile = project((6.65, 0, 2.65))
    hovered, out = render(work, "hovertile", lone, view, "--hover", f"{tile[0]},{tile[1]}")
    expect("the hover lands on the tile", "hover gem none tile 24" in out, out)
    h = read_bmp(hovered).pixel
    expect("the hovered tile is lighter", luminance(h(*tile)) > luminance(a(*tile)) + 10, f"{h(*tile)} against {a(*tile)}")

    picks = []
    for r in range(9):
        for c in range(9):
            # A gem's centre, or the far part of an empty tile (a gem in the row in front hides
            # the near part from the camera).
            gemmed = POSITION[r][c] != "."
            x, y = project((c + 0.65, 0.45, r + 0.65) if gemmed else (c + 0.65, 0, r + 1.0))
            picks += ["--pick", f"{x},{y}"]
    gap = project((3.15, 0, 5.65))
    picks += ["--pick", f"{gap[0]},{gap[1]}"]
    _, out = render(work, "picks", position_file, view, *picks)
    lines = [l for l in out.splitlines() if l.startswith("pick ")]
    expect("every pick answered", len(lines) == 82, out)
    for i, line in enumerate(lines[:81]):
        c, r = i % 9, i // 9
        kind = "gem" if POSITION[r][c] != "." else "tile"
        expect(f"pick at cell ({c}, {r}) answers its {kind}", line.endswith(f" {kind} {i}"), line)
    expect("a pick between tiles answers the board", lines[-1].endswith(" board") if lines else False, str(lines[-1:]))


def check_fading_gems(work):
    view = VIEWS["perspective"]
    project = projector(view)

    def position(name, rows):
        path = os.path.join(work, name + ".txt")
        with open(path, "w") as f:
            f.write("\n".join(rows) + "\n")
        return path
    blank = "........."
    # Four green gems on row 4 and a fifth two rows nearer, which the move brings into the line.
    before = position("before", [blank] * 4 + ["2222....."] + [blank, "....2...."] + [blank] * 2)
    whole = position("whole", [blank] * 4 + ["22222...."] + [blank] * 4)
    gone = position("gone", [blank] * 9)
    gem, target = project((4.65, 0.45, 6.65)), project((4.65, 0, 4.8))
    # The run takes 0.6 s and the fading 1 s: stop about half way through the fading.
    fading, out = render(work, "fading", before, view, "--click", f"{gem[0]},{gem[1]}",
                         "--click", f"{target[0]},{target[1]}", "--play", "1100")
    m = re.search(r"turn (\d+) time ([\d.]+)", out)
    expect("the move's line is fading when the picture is taken", m and m.group(1) == "3", out)
    opacity = 1 - float(m.group(2)) if m else 0.5
    expect("the fading is half way", 0.3 <= opacity <= 0.7, f"opacity {opacity:.2f}")
    f = read_bmp(fading).pixel
    g = read_bmp(render(work, "whole", whole, view)[0]).pixel
    b = read_bmp(render(work, "gone", gone, view)[0]).pixel
    # The gems the pointer never rested on (the moved one stands on the hovered tile), high enough
    # that the board seen through them lies beyond the line's own fading shadows.
    for c in range(4):
        spot = project((c + 0.65, 0.65, 4.65))
        got, solid, board = f(*spot), g(*spot), b(*spot)
        mix = tuple(opacity * s + (1 - opacity) * w for s, w in zip(solid, board))
        off = max(abs(x - y) for x, y in zip(got, mix))
        print(f"fading gem ({c}, 4): {got}, whole {solid}, board {board}, mix at {opacity:.2f} {tuple(map(round, mix))}")
        expect(f"the fading gem at ({c}, 4) is neither whole nor gone",
               max(abs(x - y) for x, y in zip(got, solid)) > 30 and max(abs(x - y) for x, y in zip(got, board)) > 30,
               f"{got}: whole {solid}, board {board}")
        expect(f"the fading gem at ({c}, 4) mixes the gem and the board at the fade's opacity", off <= 10,
               f"{got} against {tuple(map(round, mix))}")


with tempfile.TemporaryDirectory() as work:
    check_models(work)
    position_file = os.path.join(work, "position.txt")
    with open(position_file, "w") as f:
        f.write("\n".join(POSITION) + "\n")
    for name, view in VIEWS.items():
        check_view(work, name, view, position_file)
    check_shadow_hover_and_picks(work, position_file)
    check_fading_gems(work)

common.report("scene: models agree with assimp; board, tiles, gems, shadows, hover, picks and fading gems as described")
