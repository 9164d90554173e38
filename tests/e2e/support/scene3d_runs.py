"""EngineTestApp's 3D screen run in each render mode, and the checks of its log and its shots that the
headless test and the window test share."""
import os
import shutil

import common
from common import read_bmp
from support.screens import screen_565


APP = "EngineTestApp"
SWITCHES = {0: [], 1: ["/M"], 2: ["/S"]}
SCRIPT = """0 activate
300 keydown F12
400 keyup F12
600 keydown T
700 keyup T
900 keydown F12
1000 keyup F12
1200 close
"""
# Regions of the 640 x 480 picture at heading 0, as (left, top, right, bottom).
SKY = (0, 0, 640, 70)
NEAR_WALL = (245, 150, 395, 310)
FAR_WALL = (20, 100, 200, 240)
FLOOR = (0, 440, 640, 480)
FLOOR_TEXTURES = ("Tile01.bmp", "Tile02.bmp")
TEXTURES = FLOOR_TEXTURES + ("Wall01.bmp", "Wall02.bmp", "Wall03.bmp")
SHOTS = ("Tssr0000.bmp", "Tssr0001.bmp")
# Limits of the 16-bit modes, a little below what the device draws. Mode 0 draws the backdrop as a
# filtered texture over the screen (the stars blur: 0.995 of the sky within 24 levels), and
# filtering blends neighbouring texels along the edges of the tiles' blocks (0.92 of the floor are
# texel colours); mode 2 copies the backdrop and samples the nearest texel (both exact).
LIMITS_16 = {
    0: {"sky tolerance": 24, "sky": 0.99, "floor": 0.90},
    2: {"sky tolerance": 1, "sky": 1.0, "floor": 1.0},
}


def pixels(rows, box):
    left, top, right, bottom = box
    for y in range(top, bottom):
        for x in range(left, right):
            yield rows[y][x]


def reddish(c):
    """The near wall's bricks and joints, lit or not: red well above green and blue."""
    return c[0] >= 60 and c[1] <= 0.35 * c[0] and c[2] <= 0.35 * c[0]


def yellowish(c):
    """The far wall's yellow and orange bricks and brown joints."""
    return c[0] >= 80 and c[1] >= 0.45 * c[0] and c[2] <= 0.3 * c[0]


def red_centroid(rows, colour_of):
    xs = [x for row in rows[100:330] for x, p in enumerate(row) if reddish(colour_of(p))]
    return sum(xs) / len(xs) if xs else None


def share(values, test):
    values = list(values)
    return sum(1 for v in values if test(v)) / max(1, len(values))


def at_least(what, value, limit):
    """Checks a measured share against its limit and prints both, so that a run shows the room."""
    print("  %s: %.4f (at least %.4f)" % (what, value, limit))
    common.expect("%s: %.4f, below %.4f" % (what, value, limit), value >= limit)


def at_most(what, value, limit):
    print("  %s: %.4f (at most %.4f)" % (what, value, limit))
    common.expect("%s: %.4f, above %.4f" % (what, value, limit), value <= limit)


def run(dist, tool, mode, folder):
    env = common.headless_environment(folder, SCRIPT)
    common.install(tool, dist, env, cdrom=os.path.join(folder, "cd") + "/")
    # Screen shots go to the program's folder: run a copy of the program from the temporary folder.
    program = os.path.join(folder, APP)
    shutil.copy2(os.path.join(dist, APP), program)
    result = common.run([program, "scene3d"] + SWITCHES[mode], env=env, cwd=folder, capture_output=True,
                            text=True, timeout=120)
    return result


def check_log(log, mode):
    """The screen's display line and the two shots' lines, in the order the script takes them."""
    depth = 8 if mode == 1 else 16
    common.expect("the display's mode", "scene3d mode=%d display=640x480x%d" % (mode, depth) in log, str(log))
    shots_logged = [line for line in log if line.startswith("shot ")]
    common.expect("the shots logged",
                  shots_logged == ["shot heading=0 mode=%d" % mode, "shot heading=8 mode=%d" % mode], str(log))


def read_shots(folder, mode):
    """The shots at heading 0 and after the turn, as (palette, rows)."""
    shots = []
    for name in SHOTS:
        shot = read_bmp(os.path.join(folder, name))
        size = (shot.width, shot.height, shot.bits)
        common.require("%s's size" % name, size == (640, 480, 8 if mode == 1 else 24), str(size))
        shots.append((shot.palette, shot.rows))
    return shots


def check_shots(shots, mode, art):
    """What the two shots of the scene must show in the render mode."""
    palette, rows = shots[0]
    if mode == 1:
        moon_bitmap = read_bmp(os.path.join(art, "8bitHi", "MOONBG02.bmp"))
        moon_palette, moon = moon_bitmap.palette, moon_bitmap.rows
        common.expect("the screen shot's palette is not MOONBG02's", palette == moon_palette)
        texture_indices = {}
        for name in TEXTURES:
            texture = read_bmp(os.path.join(art, "8bit", name))
            texture_palette, texels = texture.palette, texture.rows
            common.expect("%s is not on the MOONBG02 palette" % name, texture_palette == moon_palette)
            texture_indices[name] = {i for row in texels for i in row}
        colour_of = lambda p: palette[p]
        # The backdrop pixel for pixel: indices of the 8-bit backdrop as they are.
        sky_match = share(((rows[y][x], moon[y][x]) for y in range(SKY[1], SKY[3]) for x in range(SKY[0], SKY[2])),
                          lambda pair: pair[0] == pair[1])
        at_least("sky: share of the backdrop's pixels", sky_match, 1.0)
        floor_indices = texture_indices["Tile01.bmp"] | texture_indices["Tile02.bmp"]
        at_least("floor: share of tile texels", share(pixels(rows, FLOOR), lambda p: p in floor_indices), 1.0)
        near = texture_indices["Wall01.bmp"]
        at_least("near wall: share of its texels", share(pixels(rows, NEAR_WALL), lambda p: p in near), 1.0)
        allowed = {i for row in moon for i in row}.union(*texture_indices.values())
        for index, (_, shot) in enumerate(shots):
            stray = {p for row in shot for p in row} - allowed
            common.expect("shot %d: indices neither backdrop nor texture: %s" % (index, sorted(stray)), not stray)
    else:
        moon = read_bmp(os.path.join(art, "MOONBG02.bmp")).rows
        colour_of = lambda p: p
        limits = LIMITS_16[mode]
        tolerance = limits["sky tolerance"]
        sky = [(rows[y][x], screen_565(moon[y][x])) for y in range(SKY[1], SKY[3]) for x in range(SKY[0], SKY[2])]
        sky_match = share(sky, lambda pair: all(abs(a - b) <= tolerance for a, b in zip(*pair)))
        at_least("sky: share of the backdrop's pixels within %d levels" % tolerance, sky_match, limits["sky"])
        floor_colours = set()
        for name in FLOOR_TEXTURES:
            texels = read_bmp(os.path.join(art, name)).rows
            floor_colours |= {screen_565(c) for row in texels for c in row}
        floor_match = share(pixels(rows, FLOOR),
                            lambda p: any(all(abs(a - b) <= 8 for a, b in zip(p, c)) for c in floor_colours))
        at_least("floor: share of tile texels within 8 levels", floor_match, limits["floor"])
        at_least("near wall: share of red pixels", share(pixels(rows, NEAR_WALL), reddish), 0.99)

    # The depth test: where the near wall stands, nothing of the far wall shows; beside it, the far
    # wall does.
    at_most("near wall: share of the far wall's pixels",
            share((colour_of(p) for p in pixels(rows, NEAR_WALL)), yellowish), 0.0)
    at_least("far wall: share of yellow pixels", share((colour_of(p) for p in pixels(rows, FAR_WALL)), yellowish),
             0.98)

    # The turn to the right moves the picture, and the near wall to the left in it.
    turned = shots[1][1]
    changed = share(((rows[y][x], turned[y][x]) for y in range(480) for x in range(640)), lambda pair: pair[0] != pair[1])
    at_least("share of the pixels the turn changed", changed, 0.3)
    before = red_centroid(rows, colour_of)
    after = red_centroid(turned, colour_of)
    print("  near wall centre before and after the turn: %s, %s" % (before, after))
    common.expect("near wall centre before and after the turn: %s, %s" % (before, after),
                  before is not None and after is not None and after < before - 60)
