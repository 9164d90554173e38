"""Reads 24-bit bitmap files: the pictures the gem puzzle's tools write and the art they read."""
import struct


def read_bmp(path):
    """(width, height, pixel(x, y) -> (r, g, b)) of a 24-bit bitmap file."""
    data = open(path, "rb").read()
    assert data[:2] == b"BM", path
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    assert bits == 24, f"{path}: {bits} bits"
    rows = abs(height)
    # Rows are padded to whole words, except in the programs' screen-shot files, which are not.
    stride = width * 3 if len(data) == offset + width * 3 * rows else (width * 3 + 3) // 4 * 4

    def pixel(x, y):
        row = rows - 1 - y if height > 0 else y
        i = offset + row * stride + x * 3
        return data[i + 2], data[i + 1], data[i]
    return width, rows, pixel
