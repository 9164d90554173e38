"""The game's model set: every model file with its meshes, materials and frames, the textures they
name, the UV animations and the wall's character file."""

import math

from xwriter import Frame, Material, Mesh, Model, Track, box, cylinder, disc, translation, turn_about_y

CELL = 10.0
HALF = 4.5


# ---- textures ----------------------------------------------------------------------------------

def _checker(a, b, border, blocks=4):
    def paint(c, size):
        c.rect(0, 0, size, size, border)
        step = size // blocks
        for i in range(blocks):
            for j in range(blocks):
                c.rect(i * step + 2, j * step + 2, (i + 1) * step - 2, (j + 1) * step - 2, a if (i + j) % 2 == 0 else b)
    return paint


def _stripes(a, b, width=8, across=False):
    def paint(c, size):
        for i in range(0, size, width):
            colour = a if (i // width) % 2 == 0 else b
            if across:
                c.rect(0, i, size, i + width, colour)
            else:
                c.rect(i, 0, i + width, size, colour)
    return paint


def _rings(a, b, centre_colour):
    def paint(c, size):
        c.rect(0, 0, size, size, b)
        for k, r in enumerate(range(size // 2, 2, -6)):
            c.ellipse(size // 2, size // 2, r, r, a if k % 2 == 0 else b)
        c.ellipse(size // 2, size // 2, 4, 4, centre_colour)
    return paint


def _symbol(background, colour, shape):
    def paint(c, size):
        c.rect(0, 0, size, size, background)
        c.frame(0, 0, size, size, colour, 3)
        m = size // 2
        if shape == "arrow":
            c.polygon([(m, 8), (size - 10, m), (m + 6, m), (m + 6, size - 8), (m - 6, size - 8), (m - 6, m), (10, m)], colour)
        elif shape == "cross":
            c.rect(m - 5, 10, m + 5, size - 10, colour)
            c.rect(10, m - 5, size - 10, m + 5, colour)
        elif shape == "ring":
            c.ellipse(m, m, m - 10, m - 10, colour)
            c.ellipse(m, m, m - 18, m - 18, background)
        elif shape == "bolt":
            c.polygon([(m + 8, 8), (14, m + 4), (m, m + 4), (m - 8, size - 8), (size - 14, m - 4), (m, m - 4)], colour)
        else:
            c.ellipse(m, m, m - 12, m - 12, colour)
    return paint


# Each power-up's UV animation: its name, two colours, its symbol and how many steps it runs.
POWER_UPS = [
    ("PUSpee", (0, 153, 255), (255, 255, 255), "arrow"),
    ("PUStr", (204, 0, 0), (255, 204, 0), "cross"),
    ("PUCCol", (153, 0, 204), (255, 153, 255), "ring"),
    ("PUCCam", (102, 0, 153), (204, 204, 255), "dot"),
    ("PUFrz", (153, 204, 255), (255, 255, 255), "cross"),
    ("PUZap", (255, 255, 0), (0, 0, 153), "bolt"),
    ("PUSpool", (0, 153, 102), (255, 255, 204), "ring"),
    ("PUBomb", (51, 51, 51), (255, 102, 0), "dot"),
    ("PUGrenade", (51, 102, 0), (204, 255, 102), "dot"),
    ("PUBuild", (153, 102, 0), (255, 204, 102), "arrow"),
    ("PUBreak", (102, 51, 0), (255, 153, 51), "bolt"),
    ("PUOil", (20, 20, 20), (120, 120, 160), "ring"),
    ("PUGlue", (204, 204, 0), (102, 51, 0), "dot"),
]


def _uv_texture_names(name):
    """Two frame textures per UV animation, with 8.3 names."""
    short = name[:6]
    return ("%s_a.bmp" % short, "%s_b.bmp" % short)


TEXTURES = {
    # The floor tile's pictures are grey: the tile's material, its owner's colour, tints them.
    "MdlFloor.bmp": _checker((235, 235, 235), (205, 205, 205), (150, 150, 150)),
    "MdlEdge.bmp": _stripes((150, 150, 150), (195, 195, 195)),
    "MdlWall.bmp": _checker((204, 0, 0), (255, 51, 51), (102, 0, 0), 2),
    "MdlWallT.bmp": _checker((255, 153, 51), (255, 204, 102), (153, 102, 0), 2),
    "MdlRail.bmp": _stripes((153, 153, 153), (51, 51, 51), 16),
    "MdlMark.bmp": _stripes((255, 255, 0), (255, 102, 0), 8, True),
    "MdlPower.bmp": _symbol((0, 0, 102), (255, 255, 255), "dot"),
    "MdlChz.bmp": _checker((255, 204, 0), (255, 230, 102), (255, 204, 0), 4),
    "MdlRind.bmp": _stripes((255, 153, 0), (204, 102, 0), 16),
    "MdlSpool.bmp": _stripes((0, 153, 102), (0, 102, 51), 4, True),
    "MdlWood.bmp": _stripes((153, 102, 51), (102, 51, 0), 16),
    "MdlGren.bmp": _checker((51, 102, 0), (102, 153, 51), (0, 51, 0), 4),
    "MdlPin.bmp": _stripes((204, 204, 204), (153, 153, 153), 8),
}


class UVAnimation:
    def __init__(self, name, frames, steps):
        self.name = name
        self.frames = frames  # (step count, texture name)
        self.steps = steps    # (left u, top v, right u, bottom v)


def _scroll(count):
    """Rectangles of half the texture that slide once across it."""
    return [(i / count * 0.5, 0.0, i / count * 0.5 + 0.5, 1.0) for i in range(count)]


def _pulse(count):
    """Rectangles that shrink towards the centre and grow back: a glow that breathes."""
    steps = []
    for i in range(count):
        k = 0.25 * math.sin(math.pi * i / count)
        steps.append((k, k, 1.0 - k, 1.0 - k))
    return steps


def _uv(name, steps_fn, count, colours, shape):
    first, second = _uv_texture_names(name)
    TEXTURES[first] = _symbol(colours[0], colours[1], shape)
    TEXTURES[second] = _symbol(colours[1], colours[0], shape)
    half = count // 2
    return UVAnimation(name + ".uva", [(half, first), (count - half, second)], steps_fn(count))


UV_ANIMATIONS = [
    _uv("Bb_ptl", _pulse, 12, ((0, 102, 255), (204, 255, 255)), "ring"),
    _uv("Bb_zap", _pulse, 8, ((255, 255, 0), (255, 255, 255)), "bolt"),
    _uv("Bb_gnd", _pulse, 10, ((153, 102, 51), (255, 204, 153)), "ring"),
    _uv("PortlIn", _scroll, 16, ((0, 51, 204), (102, 204, 255)), "ring"),
    _uv("PortlOut", _scroll, 16, ((204, 51, 0), (255, 204, 102)), "ring"),
] + [_uv(name, _scroll, 8, (a, b), shape) for name, a, b, shape in POWER_UPS]


# ---- models ------------------------------------------------------------------------------------

def _still(frame):
    return Track(frame, [(1.0, 0.0, 0.0, 0.0)], [(1.0, 1.0, 1.0)], [(0.0, 0.0, 0.0)])


def _spin(frame, count, height=0.0, bob=0.0):
    rotations = [turn_about_y(2 * math.pi * t / count) for t in range(count)]
    positions = [(0.0, height + bob * math.sin(2 * math.pi * t / count), 0.0) for t in range(count)]
    return Track(frame, rotations, [(1.0, 1.0, 1.0)] * count, positions)


def _single(file_name, mesh, materials, track_fn=_still):
    root = Frame(mesh.name + "Frame", mesh.name)
    return Model(file_name, materials, [mesh], root, [track_fn(root.name)])


def floor():
    top = Material("FloorTop", (1.0, 1.0, 1.0, 1.0), "MdlFloor.bmp")
    edge = Material("FloorEdge", (0.8, 0.8, 0.8, 1.0), "MdlEdge.bmp")
    mesh = Mesh("Floor1", [top.name, edge.name])
    box(mesh, (-HALF - 0.3, -0.5, -HALF - 0.3), (HALF + 0.3, 0.0, HALF + 0.3), side_material=1, top_material=0, bottom=False)
    return _single("FLOOR1.x", mesh, [top, edge])


def wall():
    """A wall block; the wall's snippets raise it out of the floor (BUILD) and sink it (BREAK)."""
    side = Material("Shader_2A", (1.0, 1.0, 1.0, 1.0), "MdlWall.bmp")
    top = Material("Shader_3A", (1.0, 1.0, 1.0, 1.0), "MdlWallT.bmp")
    mesh = Mesh("Wall2", [side.name, top.name])
    box(mesh, (-HALF, 0.0, -HALF), (HALF, 8.0, HALF), side_material=0, top_material=1, bottom=False)
    root = Frame("Wall2Frame", mesh.name)
    heights = [1.0] + [t / 10 for t in range(1, 11)] + [1.0 - t / 10 for t in range(1, 10)] + [0.02]
    track = Track(root.name, [(1.0, 0.0, 0.0, 0.0)] * len(heights), [(1.0, max(h, 0.02), 1.0) for h in heights],
                  [(0.0, 0.0, 0.0)] * len(heights))
    return Model("Wall2.x", [side, top], [mesh], root, [track])


WALL_CHARACTER = """CHARACTER WALL2
{
# Frame 0 stands; frames 1 to 10 raise the wall, 11 to 20 sink it.
SNIPPETS
{
3
SNIPPET IDLE { START 0 STOP 0 LOOPMODE LOOP }
SNIPPET BUILD { START 1 STOP 10 LOOPMODE NONE }
SNIPPET BREAK { START 11 STOP 20 LOOPMODE NONE }
}
TRANSITIONS
{
0
}
}
"""


def rail(cells):
    """A frame of four bars around a maze of cells x cells, centred on the model's origin: the level
    build places it over the middle of the maze, whose tiles lie within half the maze's size of it."""
    material = Material("RailMtl", (1.0, 1.0, 1.0, 1.0), "MdlRail.bmp")
    mesh = Mesh("Rail", [material.name])
    inner = cells * CELL / 2
    outer = inner + 1.5
    height = 2.0
    box(mesh, (-outer, 0.0, -outer), (-inner, height, outer), bottom=False)
    box(mesh, (inner, 0.0, -outer), (outer, height, outer), bottom=False)
    box(mesh, (-inner, 0.0, inner), (inner, height, outer), bottom=False)
    box(mesh, (-inner, 0.0, -outer), (inner, height, -inner), bottom=False)
    return _single("Rail%d.x" % cells, mesh, [material])


def marker():
    """An upside-down pyramid that turns above its cell."""
    material = Material("MarkerMtl", (1.0, 1.0, 1.0, 1.0), "MdlMark.bmp", emissive=(0.3, 0.3, 0.0))
    mesh = Mesh("Marker", [material.name])
    tip = (0.0, 0.0, 0.0)
    corners = [(-1.5, 3.0, -1.5), (1.5, 3.0, -1.5), (1.5, 3.0, 1.5), (-1.5, 3.0, 1.5)]
    for i in range(4):
        a, b = corners[i], corners[(i + 1) % 4]
        mid = ((a[0] + b[0]) / 2, 0.5, (a[2] + b[2]) / 2)
        length = math.sqrt(mid[0] ** 2 + mid[1] ** 2 + mid[2] ** 2)
        n = (mid[0] / length, -0.5 / length, mid[2] / length)
        first = mesh.add_vertex(tip, n, (0.5, 1.0))
        mesh.add_vertex(a, n, (0.0, 0.0))
        mesh.add_vertex(b, n, (1.0, 0.0))
        mesh.add_face([first, first + 1, first + 2])
    first = len(mesh.vertices)
    for corner, uv in zip(corners, [(0, 0), (1, 0), (1, 1), (0, 1)]):
        mesh.add_vertex(corner, (0, 1, 0), uv)
    mesh.add_face([first, first + 3, first + 2, first + 1])
    return _single("Marker.x", mesh, [material], lambda f: _spin(f, 16, 2.0, 0.5))


def flash(file_name, material_name, texture, radius):
    """A glowing disc lying on the ground: the flash of a portal, a zap or a landing."""
    material = Material(material_name, (1.0, 1.0, 1.0, 1.0), texture, emissive=(0.6, 0.6, 0.6))
    mesh = Mesh(material_name.split("_")[0], [material.name])
    disc(mesh, radius, 0.05, 16)
    return _single(file_name, mesh, [material])


def power_up():
    """A crate that turns and bobs; its material carries the power-up's UV animation."""
    material = Material("Shader_3", (1.0, 1.0, 1.0, 1.0), "MdlPower.bmp", emissive=(0.2, 0.2, 0.2))
    mesh = Mesh("PowerUp", [material.name])
    box(mesh, (-1.5, 0.0, -1.5), (1.5, 3.0, 1.5))
    return _single("PowerUp.x", mesh, [material], lambda f: _spin(f, 24, 1.0, 0.4))


def cheese():
    """A wedge of cheese: a triangular prism with rind on its round side."""
    inner = Material("CheeseMtl", (1.0, 1.0, 1.0, 1.0), "MdlChz.bmp")
    rind = Material("CheeseRind", (1.0, 1.0, 1.0, 1.0), "MdlRind.bmp")
    mesh = Mesh("Cheeze01", [inner.name, rind.name])
    h = 2.5
    p = [(-2.5, -2.0), (2.5, -2.0), (0.0, 3.0)]
    mesh.add_quad([(p[0][0], 0, p[0][1]), (p[0][0], h, p[0][1]), (p[1][0], h, p[1][1]), (p[1][0], 0, p[1][1])], (0, 0, -1), 1)
    for a, b in ((1, 2), (2, 0)):
        dx, dz = p[b][0] - p[a][0], p[b][1] - p[a][1]
        length = math.hypot(dx, dz)
        n = (dz / length, 0, -dx / length)
        mesh.add_quad([(p[a][0], 0, p[a][1]), (p[a][0], h, p[a][1]), (p[b][0], h, p[b][1]), (p[b][0], 0, p[b][1])], n, 0)
    for y, up in ((h, True), (0.0, False)):
        first = len(mesh.vertices)
        for x, z in p:
            mesh.add_vertex((x, y, z), (0, 1 if up else -1, 0), ((x + 2.5) / 5, (z + 2) / 5))
        mesh.add_face([first, first + 2, first + 1] if up else [first, first + 1, first + 2], 0)
    return _single("Cheeze01.x", mesh, [inner, rind], lambda f: _spin(f, 32))


def spool():
    """A spool of thread: a thread cylinder between two wooden flanges; the top flange hangs under
    a frame of its own, raised to the top of the thread."""
    thread = Material("SpoolMtl", (1.0, 1.0, 1.0, 1.0), "MdlSpool.bmp")
    wood = Material("SpoolWood", (1.0, 1.0, 1.0, 1.0), "MdlWood.bmp")
    core = Mesh("SpoolCore", [thread.name])
    cylinder(core, 1.2, 0.5, 3.0, 12)
    bottom = Mesh("SpoolBase", [wood.name])
    cylinder(bottom, 1.8, 0.0, 0.5, 12)
    top = Mesh("SpoolTop", [wood.name])
    cylinder(top, 1.8, 0.0, 0.5, 12)
    root = Frame("SpoolFrame", "SpoolCore", children=[Frame("SpoolBaseFrame", "SpoolBase"),
                                                      Frame("SpoolTopFrame", "SpoolTop", translation(0.0, 3.0, 0.0))])
    tracks = [_spin(root.name, 16)] + [_still(f.name) for f in root.children]
    return Model("Spool.x", [thread, wood], [core, bottom, top], root, tracks)


def grenade():
    """A round-bodied grenade with its pin on top."""
    body = Material("GrenadeMtl", (1.0, 1.0, 1.0, 1.0), "MdlGren.bmp")
    pin = Material("GrenadePin", (1.0, 1.0, 1.0, 1.0), "MdlPin.bmp")
    mesh = Mesh("Grenade", [body.name, pin.name])
    cylinder(mesh, 1.0, 0.0, 2.0, 10, 0, 0)
    box(mesh, (-0.3, 2.0, -0.3), (0.3, 2.6, 0.3), side_material=1, top_material=1, bottom=False)
    return _single("Grenade.x", mesh, [body, pin], lambda f: _spin(f, 12))


def models():
    return [
        floor(),
        wall(),
        rail(8),
        rail(12),
        rail(16),
        marker(),
        flash("bb01.x", "bb01_mtl", "Bb_ptl_a.bmp", HALF),
        flash("bb02.x", "bb02_mtl", "Bb_gnd_a.bmp", 3.0),
        power_up(),
        cheese(),
        spool(),
        grenade(),
    ]
