"""The shared 256-colour palette and the bitmap files the art is written as."""

import struct

LEVELS = (0, 51, 102, 153, 204, 255)


def _palette():
    colours = [(0, 0, 0)]  # 0: black, the transparent colour of every picture
    # 1-15: the night-sky blues and violets of the backdrops.
    for i in range(15):
        t = i / 14
        colours.append((round(12 + 78 * t), round(8 + 64 * t), round(40 + 120 * t)))
    # 16-231: a 6 x 6 x 6 colour cube; its darkest corner is a near-black that is not transparent.
    for r in LEVELS:
        for g in LEVELS:
            for b in LEVELS:
                colours.append((r, g, b) if (r, g, b) != (0, 0, 0) else (16, 16, 16))
    # 232-255: greys.
    for i in range(24):
        v = 8 + 10 * i
        colours.append((v, v, v))
    assert len(colours) == 256
    return colours


PALETTE = _palette()
_cache = {}


def nearest_index(colour):
    """The palette index drawn for a colour: 0 only for black itself."""
    if colour == (0, 0, 0):
        return 0
    found = _cache.get(colour)
    if found is not None:
        return found
    r, g, b = colour
    cube = [min(range(6), key=lambda i, v=v: abs(LEVELS[i] - v)) for v in colour]
    candidates = [16 + cube[0] * 36 + cube[1] * 6 + cube[2]]
    grey = min(23, max(0, round(((r + g + b) / 3 - 8) / 10)))
    candidates.append(232 + grey)
    candidates.extend(range(1, 16))

    def distance(i):
        p = PALETTE[i]
        return (p[0] - r) ** 2 + (p[1] - g) ** 2 + (p[2] - b) ** 2

    found = min(candidates, key=distance)
    _cache[colour] = found
    return found


def _header(width, height, bits, table_size, image_size):
    return (b"BM" + struct.pack("<IHHI", 54 + table_size + image_size, 0, 0, 54 + table_size)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 2835, 2835,
                          256 if bits == 8 else 0, 0))


def _pixel555(colour):
    r, g, b = colour
    value = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)
    if value == 0 and colour != (0, 0, 0):
        value = 0x0421  # a dark colour must not become the transparent black
    return struct.pack("<H", value)


def write_bmp16(path, canvas):
    """A 16-bit (5 bits a channel) bottom-up bitmap."""
    stride = (canvas.width * 2 + 3) // 4 * 4
    pad = bytes(stride - canvas.width * 2)
    cache = {}
    out = [_header(canvas.width, canvas.height, 16, 0, stride * canvas.height)]
    for row in reversed(canvas.rows):
        packed = []
        for x in range(0, len(row), 3):
            c = (row[x], row[x + 1], row[x + 2])
            p = cache.get(c)
            if p is None:
                p = cache[c] = _pixel555(c)
            packed.append(p)
        out.append(b"".join(packed) + pad)
    with open(path, "wb") as f:
        f.write(b"".join(out))


def write_bmp8(path, canvas):
    """An 8-bit bottom-up bitmap on the shared palette."""
    stride = (canvas.width + 3) // 4 * 4
    pad = bytes(stride - canvas.width)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    out = [_header(canvas.width, canvas.height, 8, len(table), stride * canvas.height), table]
    for row in reversed(canvas.rows):
        out.append(bytes(nearest_index((row[x], row[x + 1], row[x + 2])) for x in range(0, len(row), 3)) + pad)
    with open(path, "wb") as f:
        f.write(b"".join(out))


def write_bmp24(path, canvas):
    """A 24-bit bottom-up bitmap."""
    stride = (canvas.width * 3 + 3) // 4 * 4
    pad = bytes(stride - canvas.width * 3)
    out = [_header(canvas.width, canvas.height, 24, 0, stride * canvas.height)]
    for row in reversed(canvas.rows):
        out.append(b"".join(bytes((row[x + 2], row[x + 1], row[x])) for x in range(0, len(row), 3)) + pad)
    with open(path, "wb") as f:
        f.write(b"".join(out))


def write_bmp8_with_palette(path, canvas, palette):
    """An 8-bit bottom-up bitmap on a palette of its own: each pixel takes the nearest entry."""
    stride = (canvas.width + 3) // 4 * 4
    pad = bytes(stride - canvas.width)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    table += bytes(4 * (256 - len(palette)))
    cache = {}

    def index(colour):
        found = cache.get(colour)
        if found is None:
            found = cache[colour] = min(range(len(palette)), key=lambda i: sum(
                (palette[i][k] - colour[k]) ** 2 for k in range(3)))
        return found

    out = [_header(canvas.width, canvas.height, 8, 1024, stride * canvas.height), table]
    for row in reversed(canvas.rows):
        out.append(bytes(index((row[x], row[x + 1], row[x + 2])) for x in range(0, len(row), 3)) + pad)
    with open(path, "wb") as f:
        f.write(b"".join(out))


def write_ppm(path, canvas):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (canvas.width, canvas.height))
        f.write(b"".join(bytes(row) for row in canvas.rows))
