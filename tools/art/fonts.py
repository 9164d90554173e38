"""The bitmap fonts: grids of 32 columns and 4 rows of equal cells. The first cell holds the
character whose code equals the column count (the blank), so cells run from code 32 to 159;
codes 128-159 hold the accented letters in the order the font's character mapping gives them.
Digit fonts are one row of 16 cells instead."""

import glyphs
from canvas import Canvas

COLUMNS = 32
ROWS = 4
FIRST_CODE = COLUMNS


class Font:
    def __init__(self, name, file_name, cell_width, cell_height, scale, colour, shadow, bold=False, narrow=False):
        self.name = name
        self.file_name = file_name
        self.cell_width = cell_width
        self.cell_height = cell_height
        self.scale = scale
        self.colour = colour
        self.shadow = shadow
        self.bold = bold
        self.narrow = narrow

    def paint(self):
        c = Canvas(COLUMNS * self.cell_width, ROWS * self.cell_height)
        for index in range(COLUMNS * ROWS):
            code = FIRST_CODE + index
            x = (index % COLUMNS) * self.cell_width
            y = (index // COLUMNS) * self.cell_height
            rows = glyphs.glyph_for_code(code, self.narrow)
            if self.shadow:
                c.glyph(rows, x + 1, y + 1, self.scale, self.shadow)
                if self.bold:
                    c.glyph(rows, x + 2, y + 1, self.scale, self.shadow)
            c.glyph(rows, x, y, self.scale, self.colour)
            if self.bold:
                c.glyph(rows, x + 1, y, self.scale, self.colour)
        return c


class DigitFont(Font):
    """A one-row digit font: a blank first cell for other characters, then the digits and the
    signs of DIGIT_CELLS."""

    def paint(self):
        c = Canvas(len(DIGIT_CELLS) * self.cell_width, self.cell_height)
        for index, character in enumerate(DIGIT_CELLS):
            rows = glyphs.glyph_for_char(character)
            x = index * self.cell_width + (self.cell_width - 5 * self.scale - 1) // 2
            y = (self.cell_height - 7 * self.scale - 1) // 2
            if self.shadow:
                c.glyph(rows, x + 1, y + 1, self.scale, self.shadow)
            c.glyph(rows, x, y, self.scale, self.colour)
        return c


# The cells of a digit font, in order.
DIGIT_CELLS = " 0123456789,-+.x"

FONTS = [
    Font("BWFONT", "BWFONT.BMP", 8, 10, 1, (244, 244, 250), (40, 36, 70), bold=True),
    Font("LISTFONT", "LISTFONT.BMP", 7, 9, 1, (250, 228, 150), (40, 36, 70)),
    Font("HUDFONT", "HUDFONT.BMP", 12, 16, 2, (250, 250, 250), (30, 30, 60)),
    # Its numbers in narrow figures: the cells are only five pixels wide.
    Font("LOWHUDFONT", "FONTWHIT.BMP", 5, 7, 1, (250, 250, 250), None, narrow=True),
    Font("FONTCHAT", "FONTCHAT.BMP", 5, 7, 1, (170, 240, 170), None),
    DigitFont("DIGITS", "DIGITS.BMP", 14, 20, 2, (250, 214, 90), (90, 50, 20)),
]
