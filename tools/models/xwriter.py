"""Writes meshes, frames and animation sets as text X files ("xof 0302txt 0032") in the subset that
the engine's readers take: top-level materials and meshes, one frame hierarchy whose frames name
their meshes by reference, and one animation set with keys at every integer time. Used by the
model set's generator and by the heroes' generator."""

import math


def _num(value):
    text = "%.6f" % value
    return "0.000000" if text == "-0.000000" else text


# A frame names its mesh inside a data object of this template: readers that follow references in
# frames find the mesh's name between the braces, and readers that do not pass over the object.
MESH_REFERENCE_TEMPLATE = [
    "template MeshReference {",
    "  <4b1c7a52-3e60-4d1a-9c2f-6a0d5e8b7f31>",
    "  [Mesh]",
    "}",
    "",
]


class Material:
    def __init__(self, name, colour, texture=None, power=8.0, specular=(0.2, 0.2, 0.2), emissive=(0.0, 0.0, 0.0)):
        self.name = name
        self.colour = colour  # r, g, b, a
        self.texture = texture
        self.power = power
        self.specular = specular
        self.emissive = emissive


class Mesh:
    """Vertices with one normal and one texture coordinate each; faces are lists of vertex
    indices (three or more), each with the index of its material in `materials`. An untextured
    mesh writes no texture coordinates."""

    def __init__(self, name, materials, textured=True):
        self.name = name
        self.materials = materials
        self.textured = textured
        self.vertices = []
        self.normals = []
        self.uvs = []
        self.faces = []
        self.face_materials = []

    def add_vertex(self, position, normal, uv):
        self.vertices.append(position)
        self.normals.append(normal)
        self.uvs.append(uv)
        return len(self.vertices) - 1

    def add_face(self, indices, material=0):
        self.faces.append(list(indices))
        self.face_materials.append(material)

    def add_quad(self, corners, normal, material=0, uv_rect=(0.0, 0.0, 1.0, 1.0)):
        """Four corners in drawing order; texture corners from the rectangle (left, top,
        right, bottom)."""
        l, t, r, b = uv_rect
        uvs = [(l, b), (l, t), (r, t), (r, b)]
        first = len(self.vertices)
        for corner, uv in zip(corners, uvs):
            self.add_vertex(corner, normal, uv)
        self.add_face(range(first, first + 4), material)

    def add_polygon(self, corners, normal, material=0):
        """A flat face with vertices of its own, so that its normal stays flat."""
        first = len(self.vertices)
        for corner in corners:
            self.add_vertex(corner, normal, (0.0, 0.0))
        self.add_face(range(first, first + len(corners)), material)

    def triangle_count(self):
        return sum(max(1, len(f) - 2) for f in self.faces)


def box(mesh, lo, hi, side_material=0, top_material=0, bottom=True):
    """An axis-aligned box; the faces wind clockwise seen from outside (the engine's front)."""
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    mesh.add_quad([(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)], (0, 1, 0), top_material)
    if bottom:
        mesh.add_quad([(x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1)], (0, -1, 0), side_material)
    mesh.add_quad([(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)], (0, 0, -1), side_material)
    mesh.add_quad([(x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (x0, y0, z1)], (0, 0, 1), side_material)
    mesh.add_quad([(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)], (-1, 0, 0), side_material)
    mesh.add_quad([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0), side_material)


def disc(mesh, radius, y, segments, material=0, up=True):
    """A flat disc fanned from its centre, texture mapped across its square; like the box's faces,
    it winds clockwise seen from the side it faces."""
    centre = mesh.add_vertex((0.0, y, 0.0), (0, 1 if up else -1, 0), (0.5, 0.5))
    ring = []
    for i in range(segments):
        a = 2 * math.pi * i / segments
        x, z = radius * math.cos(a), radius * math.sin(a)
        ring.append(mesh.add_vertex((x, y, z), (0, 1 if up else -1, 0), (0.5 + 0.5 * math.cos(a), 0.5 - 0.5 * math.sin(a))))
    for i in range(segments):
        a, b = ring[i], ring[(i + 1) % segments]
        mesh.add_face([centre, b, a] if up else [centre, a, b], material)


def cylinder(mesh, radius, y0, y1, segments, material=0, cap_material=0):
    """Side wall of quads with outward normals, capped at both ends."""
    for i in range(segments):
        a0 = 2 * math.pi * i / segments
        a1 = 2 * math.pi * (i + 1) / segments
        p = [(radius * math.cos(a), radius * math.sin(a)) for a in (a0, a1)]
        mid = (a0 + a1) / 2
        normal = (math.cos(mid), 0, math.sin(mid))
        u0, u1 = i / segments, (i + 1) / segments
        mesh.add_quad([(p[0][0], y0, p[0][1]), (p[0][0], y1, p[0][1]), (p[1][0], y1, p[1][1]), (p[1][0], y0, p[1][1])],
                      normal, material, (u0, 0.0, u1, 1.0))
    disc(mesh, radius, y1, segments, cap_material, True)
    disc(mesh, radius, y0, segments, cap_material, False)


def prism(mesh, radius, y0, y1, sides, top_radius=None, material=0):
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
        mesh.add_polygon(corners, normal, material)
    mesh.add_polygon([(radius * c, y0, radius * s) for c, s in ring], (0, -1, 0), material)
    if top > 0:
        mesh.add_polygon([(top * c, y1, top * s) for c, s in reversed(ring)], (0, 1, 0), material)


class Frame:
    def __init__(self, name, mesh=None, matrix=None, children=()):
        self.name = name
        self.mesh = mesh
        self.matrix = matrix or identity()
        self.children = list(children)

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()


def identity():
    return [1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0]


def translation(x, y, z):
    m = identity()
    m[12], m[13], m[14] = x, y, z
    return m


class Track:
    """The keys of one frame, one per integer time from 0: rotations as (w, x, y, z), scales and
    positions as (x, y, z)."""

    def __init__(self, frame, rotations, scales, positions):
        assert len(rotations) == len(scales) == len(positions)
        self.frame = frame
        self.rotations = rotations
        self.scales = scales
        self.positions = positions


def turn_about_y(angle):
    return (math.cos(angle / 2), 0.0, math.sin(angle / 2), 0.0)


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


class Model:
    """The animation set is named after the file unless `set_name` says otherwise."""

    def __init__(self, file_name, materials, meshes, root, tracks, set_name=None):
        self.file_name = file_name
        self.materials = materials
        self.meshes = meshes
        self.root = root
        self.tracks = tracks
        self.set_name = set_name or file_name.split(".")[0] + "Anim"


def write_x(path, model):
    out = ["xof 0302txt 0032", ""] + MESH_REFERENCE_TEMPLATE
    for m in model.materials:
        r, g, b, a = m.colour
        out.append("Material %s {" % m.name)
        out.append("  %s;%s;%s;%s;;" % (_num(r), _num(g), _num(b), _num(a)))
        out.append("  %s;" % _num(m.power))
        out.append("  %s;%s;%s;;" % tuple(_num(v) for v in m.specular))
        out.append("  %s;%s;%s;;" % tuple(_num(v) for v in m.emissive))
        if m.texture:
            out.append('  TextureFilename {')
            out.append('    "%s";' % m.texture)
            out.append('  }')
        out.append("}")
        out.append("")
    for mesh in model.meshes:
        _write_mesh(out, mesh)
    _write_frame(out, model.root, "")
    out.append("")
    if model.tracks:
        out.append("AnimationSet %s {" % model.set_name)
        for track in model.tracks:
            out.append("  Animation Anim%s {" % track.frame)
            out.append("    {%s}" % track.frame)
            _write_keys(out, 0, [(4, "%s,%s,%s,%s" % tuple(_num(v) for v in q)) for q in track.rotations])
            _write_keys(out, 1, [(3, "%s,%s,%s" % tuple(_num(v) for v in s)) for s in track.scales])
            _write_keys(out, 2, [(3, "%s,%s,%s" % tuple(_num(v) for v in p)) for p in track.positions])
            out.append("  }")
        out.append("}")
    with open(path, "w", newline="\r\n") as f:
        f.write("\n".join(out) + "\n")


def _list(items, last=";"):
    return ",\n".join(items) + last


def _write_mesh(out, mesh):
    out.append("Mesh %s {" % mesh.name)
    out.append("  %d;" % len(mesh.vertices))
    out.append(_list(["  %s;%s;%s;" % tuple(_num(v) for v in p) for p in mesh.vertices]))
    out.append("  %d;" % len(mesh.faces))
    out.append(_list(["  %d;%s;" % (len(f), ",".join(str(i) for i in f)) for f in mesh.faces]))
    out.append("  MeshMaterialList {")
    out.append("    %d;" % len(mesh.materials))
    out.append("    %d;" % len(mesh.faces))
    out.append(_list(["    %d" % m for m in mesh.face_materials]))
    for name in mesh.materials:
        out.append("    {%s}" % name)
    out.append("  }")
    out.append("  MeshNormals {")
    out.append("    %d;" % len(mesh.normals))
    out.append(_list(["    %s;%s;%s;" % tuple(_num(v) for v in n) for n in mesh.normals]))
    out.append("    %d;" % len(mesh.faces))
    out.append(_list(["    %d;%s;" % (len(f), ",".join(str(i) for i in f)) for f in mesh.faces]))
    out.append("  }")
    if mesh.textured:
        out.append("  MeshTextureCoords {")
        out.append("    %d;" % len(mesh.uvs))
        out.append(_list(["    %s;%s;" % tuple(_num(v) for v in uv) for uv in mesh.uvs]))
        out.append("  }")
    out.append("}")
    out.append("")


def _write_frame(out, frame, indent):
    out.append("%sFrame %s {" % (indent, frame.name))
    out.append("%s  FrameTransformMatrix {" % indent)
    out.append("%s    %s;;" % (indent, ",".join(_num(v) for v in frame.matrix)))
    out.append("%s  }" % indent)
    if frame.mesh:
        out.append("%s  MeshReference {%s}" % (indent, frame.mesh))
    for child in frame.children:
        _write_frame(out, child, indent + "  ")
    out.append("%s}" % indent)


def _write_keys(out, kind, keys):
    out.append("    AnimationKey {")
    out.append("      %d;" % kind)
    out.append("      %d;" % len(keys))
    out.append(_list(["      %d;%d;%s;;" % (t, n, values) for t, (n, values) in enumerate(keys)]))
    out.append("    }")
