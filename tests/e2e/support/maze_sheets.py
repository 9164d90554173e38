"""Maze source sheets written by the tests: the smallest valid maze, for the tools and the game to read."""


def maze_sheet(name="Test"):
    """An empty 8 x 8 maze source for one local player, with the player's start cell, as a
    spreadsheet exports it."""
    cells = {(1, 10): name, (2, 10): "A small test maze", (4, 4): "8", (4, 8): "8", (4, 22): "1",
             (5, 10): "PERCENT", (5, 22): "50", (7, 10): "Default.zkt", (11, 6): "0", (11, 14): "USER",
             (17, 2): "P0"}
    lines = []
    for line in range(1, 33):
        row = []
        for cell in range(1, 41):
            text = cells.get((line, cell), "Row" if cell == 1 and line >= 17 and line % 2 else
                             "Walls" if cell == 1 and line >= 17 else "")
            row.append(text + ",")
        lines.append("".join(row))
    return "\r\n".join(lines) + "\r\n"
