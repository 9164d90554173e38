"""Screen shots compared with pictures composed independently: the 16-bit screen's colours, pictures
and font text drawn over a backdrop, and the pixels where a shot differs from what is expected."""
import functools
import os

from common import read_bmp


@functools.lru_cache(maxsize=None)
def screen_565(rgb):
    """A colour as the 16-bit screen stores it and the screen shot widens it again (255/31 in
    single precision gives 254 for a full 5-bit channel)."""
    r, g, b = rgb
    r5, g6, b5 = r >> 3, g >> 2, b >> 3
    return (int(r5 * 8.2258062), int(g6 / 63.0 * 255.0), int(b5 * 8.2258062))


def close(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def compose(art, backdrop, pictures):
    """The backdrop with pictures drawn over it: (name, x, y) with black transparent."""
    rows = [list(r) for r in backdrop]
    for name, x, y in pictures:
        picture = read_bmp(os.path.join(art, name))
        pixels = picture.rows
        for py in range(picture.height):
            for px in range(picture.width):
                if pixels[py][px] != (0, 0, 0) and 0 <= x + px < 640 and 0 <= y + py < 480:
                    rows[y + py][x + px] = pixels[py][px]
    return rows


def draw_text(rows, font, cell, text, x, y, spacing=0):
    width, height = cell
    for i, c in enumerate(text):
        index = ord(c) - 32
        cx, cy = (index % 32) * width, (index // 32) * height
        for py in range(height):
            for px in range(width):
                pixel = font[cy + py][cx + px]
                if pixel != (0, 0, 0):
                    rows[y + py][x + i * (width + spacing) + px] = pixel


def mismatches(shot, expected, box, skip=None):
    x0, y0, x1, y1 = box
    bad = []
    for y in range(y0, y1):
        shot_row, expected_row = shot[y], expected[y]
        for x in range(x0, x1):
            if skip and skip[0] <= x < skip[2] and skip[1] <= y < skip[3]:
                continue
            # Pictures hold 5 bits a channel; the 16-bit screen widens green to 6 bits on its own terms.
            shown, screen = shot_row[x], screen_565(expected_row[x])
            if shown != screen and not close(shown, screen, 4):
                bad.append((x, y, shown, expected_row[x]))
    return bad
