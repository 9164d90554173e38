"""Movies and pictures of the movie library's tests: the display's colour conversion worked out
independently (pictures, widening, the spot light), a small movie made with ffmpeg, and the
peak signal-to-noise ratio of two pictures."""
import math

import common


def colour_entry(rgb555, cr, cb, y):
    """The table's pixel for luma y and chroma cb, cr (already on a table step)."""
    luma = 1.164 * (y - 16)
    u, v = cb - 128, cr - 128
    blue = int(2.018 * u + luma)
    green = int((-0.813 * v - 0.391 * u) + luma)
    red = int(luma + 1.596 * v)
    err = 0.0
    b = (blue + 4) >> 3
    if b <= 0:
        b = 0
    else:
        err = 0.098 * (8 * b - blue)
    if rgb555:
        g = (green + 4) >> 3
        if g > 0:
            err += 0.504 * (8 * g - green)
        else:
            g = 0
    else:
        g = (green + 2) >> 2
        if g > 0:
            err += 0.504 * (4 * g - green)
        else:
            g = 0
    r = (red + 4) >> 3
    if r > 0:
        err += 0.257 * (8 * r - red)
    else:
        r = 0

    def correct(err, gain, comp, limit):
        t = err * gain
        t += 0.25 if t >= 0 else -0.25
        n = int(t)
        if n == 0:
            return comp, 0
        n = max(-1, min(1, n))
        c = comp - n
        if 0 <= c <= limit:
            return c, n
        return comp, 0

    g, n = correct(err, 0.24801587301587302 if rgb555 else 0.49603174603174605, g, 31 if rgb555 else 62)
    err -= n * (4.032 if rgb555 else 2.016)
    r, n = correct(err, 0.48638132295719844, r, 31 if rgb555 else 30)
    err -= n * 2.056
    b, _ = correct(err, 1.2755102040816326, b, 31 if rgb555 else 30)
    r, b = min(r, 31), min(b, 31)
    g = min(g, 31 if rgb555 else 63)
    return (r << 10 | g << 5 | b) if rgb555 else (r << 11 | g << 5 | b)


def step(c):
    return min((c + 2) >> 2, 63) * 4


_cache = {}


def pixel(rgb555, y, cb, cr):
    k = (rgb555, y, step(cb), step(cr))
    if k not in _cache:
        _cache[k] = colour_entry(rgb555, step(cr), step(cb), y)
    return _cache[k]


class Picture:
    def __init__(self, w, h, data):
        self.w, self.h = w, h
        n = w * h
        self.luma = data[:n]
        self.cb = data[n:n + n // 4]
        self.cr = data[n + n // 4:n + n // 2]

    def Y(self, x, y):
        return self.luma[y * self.w + x]

    def C(self, x, y):
        return self.cb[y * (self.w // 2) + x], self.cr[y * (self.w // 2) + x]


def widened(pic, view_x, c, r, scale=lambda l, c, r: l):
    """Destination column c of source row r under the widening rule from view_x."""
    s = view_x + c // 2
    prev = pic.Y(s - 1, r) if s > 0 else pic.Y(0, r)
    lum = pic.Y(s, r) if c % 2 else (prev + pic.Y(s, r)) // 2
    cb, cr = pic.C(s // 2, r // 2)
    return scale(lum, c, r), cb, cr


def spot_factor(radius, cx, cy, c, r):
    i, j = r - cy + radius, c - cx + radius
    if not (0 <= i < 2 * radius and 0 <= j < 2 * radius):
        return 5
    dy, dx = radius - i, radius - j
    d, s = dx * dx + dy * dy, radius * radius
    h = int(0.5625 * s)
    if d < h:
        return 64
    if d < s:
        return (s - d) * 59 // (s - h) + 5
    return 5


WIDTH, HEIGHT, RATE, SECONDS, SLOW_SECONDS = 352, 240, 25, 2, 8


SOUND_AFTER = 0.6


def make_fixture(folder, seconds):
    """A movie whose sound goes on for SOUND_AFTER seconds after its last picture."""
    path = folder / f"movie{seconds}.mpg"
    common.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                    "-f", "lavfi", "-t", str(seconds), "-i", f"testsrc=size={WIDTH}x{HEIGHT}:rate={RATE}",
                    "-f", "lavfi", "-t", str(seconds + SOUND_AFTER), "-i", "sine=frequency=440:sample_rate=44100",
                    "-c:v", "mpeg1video", "-g", "12", "-bf", "2", "-b:v", "300k",
                    "-c:a", "mp2", "-b:a", "64k", "-ac", "1", "-f", "mpeg", str(path)], check=True)
    return path


def to565(blue, green, red):
    """The 16-bit pixel that the screen-shot writer widened to these bytes."""
    return round(red * 31 / 255) << 11 | round(green * 63 / 255) << 5 | round(blue * 31 / 255)


def psnr(a, b):
    error = sum((x - y) * (x - y) for x, y in zip(a, b))
    if error == 0:
        return 99.0
    return 10.0 * math.log10(255.0 * 255.0 * len(a) / error)
