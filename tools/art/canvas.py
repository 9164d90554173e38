"""An RGB picture with the few drawing operations the art needs, built from row spans."""

import glyphs


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width = width
        self.height = height
        pixel = bytes(colour)
        self.rows = [bytearray(pixel * width) for _ in range(height)]

    def span(self, y, x0, x1, colour):
        """Fills pixels x0..x1-1 of row y, clipped to the picture."""
        if y < 0 or y >= self.height:
            return
        x0 = max(0, int(x0))
        x1 = min(self.width, int(x1))
        if x1 > x0:
            self.rows[y][3 * x0:3 * x1] = bytes(colour) * (x1 - x0)

    def pixel(self, x, y, colour):
        self.span(y, x, x + 1, colour)

    def get(self, x, y):
        row = self.rows[y]
        return (row[3 * x], row[3 * x + 1], row[3 * x + 2])

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, int(y0)), min(self.height, int(y1))):
            self.span(y, x0, x1, colour)

    def frame(self, x0, y0, x1, y1, colour, thickness=1):
        t = thickness
        self.rect(x0, y0, x1, y0 + t, colour)
        self.rect(x0, y1 - t, x1, y1, colour)
        self.rect(x0, y0, x0 + t, y1, colour)
        self.rect(x1 - t, y0, x1, y1, colour)

    def vertical_gradient(self, x0, y0, x1, y1, top, bottom):
        h = max(1, int(y1) - int(y0) - 1)
        for i, y in enumerate(range(int(y0), int(y1))):
            t = i / h
            self.span(y, x0, x1, mix(top, bottom, t))

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        r = min(radius, (x1 - x0) // 2, (y1 - y0) // 2)
        for y in range(int(y0), int(y1)):
            dy = 0
            if y < y0 + r:
                dy = y0 + r - y - 0.5
            elif y >= y1 - r:
                dy = y - (y1 - r) + 0.5
            inset = 0
            if dy > 0:
                inset = r - (max(0.0, r * r - dy * dy)) ** 0.5
            self.span(y, x0 + round(inset), x1 - round(inset), colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(int(cy - ry), int(cy + ry) + 1):
            d = (y + 0.5 - cy) / ry if ry else 0
            if abs(d) > 1:
                continue
            half = rx * (1 - d * d) ** 0.5
            self.span(y, round(cx - half), round(cx + half), colour)

    def polygon(self, points, colour):
        """Fills a polygon by even-odd spans at pixel centres."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                self.span(y, round(a), round(b), colour)

    def glyph(self, rows, x, y, scale, colour):
        for gy, line in enumerate(rows):
            for gx, ink in enumerate(line):
                if ink == "#":
                    self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, colour)

    def text(self, string, x, y, scale, colour, shadow=None, bold=False):
        """Draws a label in the 5 x 7 typeface; each character takes 6 columns (7 when bold)."""
        advance = (6 + (1 if bold else 0)) * scale
        for i, ch in enumerate(string):
            rows = glyphs.glyph_for_char(ch)
            gx = x + i * advance
            if shadow is not None:
                self.glyph(rows, gx + max(1, scale // 2), y + max(1, scale // 2), scale, shadow)
                if bold:
                    self.glyph(rows, gx + max(1, scale // 2) + scale, y + max(1, scale // 2), scale, shadow)
            self.glyph(rows, gx, y, scale, colour)
            if bold:
                self.glyph(rows, gx + scale, y, scale, colour)

    @staticmethod
    def text_width(string, scale, bold=False):
        return max(0, len(string) * (6 + (1 if bold else 0)) * scale - scale)

    def centred_text(self, string, cx, cy, scale, colour, shadow=None, bold=False):
        w = self.text_width(string, scale, bold)
        self.text(string, round(cx - w / 2), round(cy - 7 * scale / 2), scale, colour, shadow, bold)

    def fitting_scale(self, string, width, height, largest=4, bold=False):
        """The largest text scale (at least 1) at which the label fits the box."""
        for scale in range(largest, 0, -1):
            if self.text_width(string, scale, bold) <= width and 7 * scale <= height:
                return scale
        return 1

    def paste(self, other, x, y):
        """Copies another picture's non-black pixels to (x, y)."""
        for yy in range(other.height):
            for xx in range(other.width):
                colour = other.get(xx, yy)
                if colour != (0, 0, 0):
                    self.pixel(x + xx, y + yy, colour)

    def resized(self, width, height):
        """A copy scaled to the given size. An area at least half covered by non-black pixels takes
        their mean; any other area is black (transparent), so that keyed edges stay crisp."""
        out = Canvas(width, height)
        sx = self.width / width
        sy = self.height / height
        for y in range(height):
            y0 = int(y * sy)
            y1 = max(y0 + 1, int((y + 1) * sy))
            dest = out.rows[y]
            for x in range(width):
                x0 = int(x * sx)
                x1 = max(x0 + 1, int((x + 1) * sx))
                r = g = b = n = 0
                for yy in range(y0, min(y1, self.height)):
                    row = self.rows[yy]
                    for xx in range(x0, min(x1, self.width)):
                        pr, pg, pb = row[3 * xx], row[3 * xx + 1], row[3 * xx + 2]
                        if pr or pg or pb:
                            r += pr
                            g += pg
                            b += pb
                            n += 1
                if n * 2 >= (y1 - y0) * (x1 - x0) and n:
                    dest[3 * x:3 * x + 3] = bytes((r // n, g // n, b // n))
        return out


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def lighter(c, amount=0.35):
    return mix(c, (255, 255, 255), amount)


def darker(c, amount=0.35):
    return mix(c, (24, 24, 32), amount)
