"""Writes meshes as binary X files ("xof 0303bin 0032"): data objects as tokens, numbers packed in
integer and float lists, no templates.

Token numbers of the binary form: name 1, integer 3, integer list 6, float list 7, open brace 10,
close brace 11.
"""

import struct

TOKEN_NAME = 1
TOKEN_INTEGER_LIST = 6
TOKEN_FLOAT_LIST = 7
TOKEN_OBRACE = 10
TOKEN_CBRACE = 11


class Writer:
    def __init__(self):
        self.out = [b"xof 0303bin 0032"]

    def name(self, text):
        data = text.encode("ascii")
        self.out.append(struct.pack("<HI", TOKEN_NAME, len(data)) + data)

    def open(self, template, name=None):
        self.name(template)
        if name:
            self.name(name)
        self.out.append(struct.pack("<H", TOKEN_OBRACE))

    def close(self):
        self.out.append(struct.pack("<H", TOKEN_CBRACE))

    def integers(self, values):
        self.out.append(struct.pack("<HI", TOKEN_INTEGER_LIST, len(values)) + struct.pack(f"<{len(values)}I", *values))

    def floats(self, values):
        self.out.append(struct.pack("<HI", TOKEN_FLOAT_LIST, len(values)) + struct.pack(f"<{len(values)}f", *values))

    def bytes(self):
        return b"".join(self.out)


def faces_list(faces):
    flat = [len(faces)]
    for face in faces:
        flat.append(len(face))
        flat.extend(face)
    return flat


def write_mesh(path, name, positions, normals, uvs, faces, material):
    """One mesh with per-vertex normals (the face normals index the vertices), texture coordinates
    and a material list of one material for every face. `material` is (r, g, b, a, power)."""
    w = Writer()
    w.open("Mesh", name)
    w.integers([len(positions)])
    w.floats([c for p in positions for c in p])
    w.integers(faces_list(faces))

    w.open("MeshNormals")
    w.integers([len(normals)])
    w.floats([c for n in normals for c in n])
    w.integers(faces_list(faces))
    w.close()

    w.open("MeshTextureCoords")
    w.integers([len(uvs)])
    w.floats([c for uv in uvs for c in uv])
    w.close()

    w.open("MeshMaterialList")
    w.integers([1, len(faces)] + [0] * len(faces))
    w.open("Material")
    r, g, b, a, power = material
    w.floats([r, g, b, a, power, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0])
    w.close()
    w.close()

    w.close()
    with open(path, "wb") as f:
        f.write(w.bytes())
