"""Text X files ("xof 0302txt 0032") of jointed figures: top-level materials and meshes, one frame
hierarchy whose frames name their meshes by reference, and one animation set with a key at every
integer time for each animated frame."""

import math

# A frame names its mesh inside a data object of this template.
_MESH_REFERENCE_TEMPLATE = [
    "template MeshReference {",
    "  <4b1c7a52-3e60-4d1a-9c2f-6a0d5e8b7f31>",
    "  [Mesh]",
    "}",
    "",
]


def num(value):
    text = "%.6f" % value
    return "0.000000" if text == "-0.000000" else text


class Material:
    def __init__(self, name, colour, emissive=(0.0, 0.0, 0.0)):
        self.name = name
        self.colour = colour
        self.emissive = emissive


class Mesh:
    """Faces are quads or triangles of vertex indices, one material each; every face has its own
    vertices so that its normal is flat."""

    def __init__(self, name, material):
        self.name = name
        self.material = material
        self.vertices = []
        self.normals = []
        self.faces = []

    def add_face(self, corners, normal):
        first = len(self.vertices)
        self.vertices.extend(corners)
        self.normals.extend([normal] * len(corners))
        self.faces.append(list(range(first, first + len(corners))))


def box(mesh, lo, hi):
    """An axis-aligned box; faces wind clockwise seen from outside (the engine's front)."""
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    mesh.add_face([(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)], (0, 1, 0))
    mesh.add_face([(x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1)], (0, -1, 0))
    mesh.add_face([(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)], (0, 0, -1))
    mesh.add_face([(x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (x0, y0, z1)], (0, 0, 1))
    mesh.add_face([(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)], (-1, 0, 0))
    mesh.add_face([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0))


def prism(mesh, radius, y0, y1, sides, top_radius=None):
    """A closed prism (or frustum, or cone with top_radius 0) about the y axis."""
    top = radius if top_radius is None else top_radius
    ring = [(math.cos(2 * math.pi * i / sides), math.sin(2 * math.pi * i / sides)) for i in range(sides)]
    for i in range(sides):
        (c0, s0), (c1, s1) = ring[i], ring[(i + 1) % sides]
        mid = math.pi * (2 * i + 1) / sides
        normal = (math.cos(mid), 0.0, math.sin(mid))
        corners = [(radius * c0, y0, radius * s0), (top * c0, y1, top * s0), (top * c1, y1, top * s1),
                   (radius * c1, y0, radius * s1)]
        if top == 0:
            corners = [corners[0], corners[1], corners[3]]
        mesh.add_face(corners, normal)
    mesh.add_face([(radius * c, y0, radius * s) for c, s in ring], (0, -1, 0))
    if top > 0:
        mesh.add_face([(top * c, y1, top * s) for c, s in reversed(ring)], (0, 1, 0))


class Frame:
    def __init__(self, name, offset=(0.0, 0.0, 0.0), mesh=None, children=()):
        self.name = name
        self.offset = offset
        self.mesh = mesh
        self.children = list(children)

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()


def quaternion(rx, ry, rz):
    """(w, x, y, z) of a turn about z, then x, then y, in degrees."""
    def axis(angle, a):
        h = math.radians(angle) / 2
        q = [math.cos(h), 0.0, 0.0, 0.0]
        q[1 + a] = math.sin(h)
        return q

    def mul(p, q):
        w1, x1, y1, z1 = p
        w2, x2, y2, z2 = q
        return [w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2, w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2,
                w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2, w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2]

    return tuple(mul(axis(ry, 1), mul(axis(rx, 0), axis(rz, 2))))


class Track:
    """One key per integer time from 0: rotations (w, x, y, z) and positions (x, y, z)."""

    def __init__(self, frame):
        self.frame = frame
        self.rotations = []
        self.positions = []


def write_x(path, materials, meshes, root, tracks, set_name):
    out = ["xof 0302txt 0032", ""] + _MESH_REFERENCE_TEMPLATE
    for m in materials:
        out.append("Material %s {" % m.name)
        out.append("  %s;%s;%s;%s;;" % tuple(num(v) for v in m.colour))
        out.append("  8.000000;")
        out.append("  0.200000;0.200000;0.200000;;")
        out.append("  %s;%s;%s;;" % tuple(num(v) for v in m.emissive))
        out.append("}")
        out.append("")
    for mesh in meshes:
        _write_mesh(out, mesh)
    _write_frame(out, root, "")
    out.append("")
    out.append("AnimationSet %s {" % set_name)
    for track in tracks:
        count = len(track.rotations)
        out.append("  Animation Anim%s {" % track.frame)
        out.append("    {%s}" % track.frame)
        _write_keys(out, 0, ["4;%s,%s,%s,%s" % tuple(num(v) for v in q) for q in track.rotations])
        _write_keys(out, 1, ["3;1.000000,1.000000,1.000000"] * count)
        _write_keys(out, 2, ["3;%s,%s,%s" % tuple(num(v) for v in p) for p in track.positions])
        out.append("  }")
    out.append("}")
    with open(path, "w", newline="\r\n") as f:
        f.write("\n".join(out) + "\n")


def _list(items):
    return ",\n".join(items) + ";"


def _write_mesh(out, mesh):
    out.append("Mesh %s {" % mesh.name)
    out.append("  %d;" % len(mesh.vertices))
    out.append(_list(["  %s;%s;%s;" % tuple(num(v) for v in p) for p in mesh.vertices]))
    faces = ["  %d;%s;" % (len(f), ",".join(str(i) for i in f)) for f in mesh.faces]
    out.append("  %d;" % len(mesh.faces))
    out.append(_list(faces))
    out.append("  MeshMaterialList {")
    out.append("    1;")
    out.append("    %d;" % len(mesh.faces))
    out.append(_list(["    0"] * len(mesh.faces)))
    out.append("    {%s}" % mesh.material)
    out.append("  }")
    out.append("  MeshNormals {")
    out.append("    %d;" % len(mesh.normals))
    out.append(_list(["    %s;%s;%s;" % tuple(num(v) for v in n) for n in mesh.normals]))
    out.append("    %d;" % len(mesh.faces))
    out.append(_list(faces))
    out.append("  }")
    out.append("}")
    out.append("")


def _write_frame(out, frame, indent):
    x, y, z = frame.offset
    matrix = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]
    out.append("%sFrame %s {" % (indent, frame.name))
    out.append("%s  FrameTransformMatrix {" % indent)
    out.append("%s    %s;;" % (indent, ",".join(num(v) for v in matrix)))
    out.append("%s  }" % indent)
    if frame.mesh:
        out.append("%s  MeshReference {%s}" % (indent, frame.mesh))
    for child in frame.children:
        _write_frame(out, child, indent + "  ")
    out.append("%s}" % indent)


def _write_keys(out, kind, values):
    out.append("    AnimationKey {")
    out.append("      %d;" % kind)
    out.append("      %d;" % len(values))
    out.append(_list(["      %d;%s;;" % (t, v) for t, v in enumerate(values)]))
    out.append("    }")
