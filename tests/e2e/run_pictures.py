"""What the maze run draws, composed from the generated pictures and fonts for the end-to-end
checks of the game program: the maze description over the run's first picture (its panel, the
maze's name as its title, the goal text wrapped in its lines and the OK button), the countdown's
pictures and the game-over banner.
"""
import os

from common import read_bmp
from gadget_screen import compose, draw_text, mismatches

DESCRIPTION_SIZE = (400, 260)
OK_SIZE = (80, 28)
FONT_CELL = (12, 16)
# A highlighted button takes the pointer this far above its bottom edge.
POINTER_ABOVE_BOTTOM = 5
SPACING = 5
COUNTDOWN_SIZE = (160, 120)
BANNER_SIZE = (400, 100)


def description_place(screen=(640, 480)):
    return ((screen[0] - DESCRIPTION_SIZE[0]) // 2, (screen[1] - DESCRIPTION_SIZE[1]) // 2)


def wrap(text, width):
    """The dialog's lines: blanks folded, cut at the last blank that fits."""
    text = " ".join(text.split())
    lines, line = [], ""
    for c in text:
        if len(line) >= width:
            if c == " ":
                lines.append(line)
                line = ""
                continue
            blank = line.rfind(" ")
            if blank < 0:
                lines.append(line)
                line = ""
            else:
                lines.append(line[:blank])
                line = line[blank + 1:]
        line += c
    if line:
        lines.append(line)
    return lines


def check_description(common, art, shot, label, title, text):
    """The description dialog centred on the screen, with its OK button highlighted and the mouse
    pointer placed on it (the cursor there is left out)."""
    font = read_bmp(os.path.join(art, "HUDFONT.BMP")).rows
    x, y = description_place()
    width, height = DESCRIPTION_SIZE
    ok = (x + (width - OK_SIZE[0]) // 2, y + height - SPACING - OK_SIZE[1])
    drawn = compose(art, shot, [("MenuDesc.bmp", x, y), ("gobutn1.bmp", *ok)])
    draw_text(drawn, font, FONT_CELL, title, x + (width - FONT_CELL[0] * len(title)) // 2, y + SPACING)
    line_y = y + FONT_CELL[1] + 4 * SPACING
    lines = wrap(text, (width - SPACING) // FONT_CELL[0])
    for line in lines:
        draw_text(drawn, font, FONT_CELL, line, x + SPACING, line_y)
        line_y += FONT_CELL[1]
    pointer = (ok[0] + OK_SIZE[0] // 2, ok[1] + OK_SIZE[1] - POINTER_ABOVE_BOTTOM)
    skip = (pointer[0], pointer[1], pointer[0] + 32, pointer[1] + 32)
    bad = mismatches(shot, drawn, (x, y, x + width, y + height), skip)
    common.expect(f"{label}: the maze description titled {title!r} saying {text!r}", not bad,
                  f"{len(bad)} pixels differ, first {bad[:3]}")
    return lines


def countdown_number(art, shot, screen=(640, 480)):
    """The countdown picture that the shot shows in the middle of the screen (3, 2, 1, or 0 for
    GO), or None."""
    x = (screen[0] - COUNTDOWN_SIZE[0]) // 2
    y = (screen[1] - COUNTDOWN_SIZE[1]) // 2
    box = (x, y, x + COUNTDOWN_SIZE[0], y + COUNTDOWN_SIZE[1])
    for number, name in ((3, "count3.bmp"), (2, "count2.bmp"), (1, "count1.bmp"), (0, "go.bmp")):
        if not mismatches(shot, compose(art, shot, [(name, x, y)]), box):
            return number
    return None


def banner_frame(art, shot, screen=(640, 480)):
    """The game-over banner's picture at the top of the screen (1 to 20), or None."""
    x = (screen[0] - BANNER_SIZE[0]) // 2
    box = (x, 0, x + BANNER_SIZE[0], BANNER_SIZE[1])
    for frame in range(20, 0, -1):
        if not mismatches(shot, compose(art, shot, [("game%03d.bmp" % frame, x, 0)]), box):
            return frame
    return None
