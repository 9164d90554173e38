#!/usr/bin/env python3
"""Writes the game's maze sources and theme sources into the raw data folder:

  DATARAW\\MAZES\\GDA\\     the single-player series, Level01.maz to Level50.maz, growing from
                          8 x 8 to 16 x 16 cells and from open rooms to tight mazes
  DATARAW\\MAZES\\SINGLE\\  single-player tournament mazes against computer players
  DATARAW\\MAZES\\MULTI\\   mazes for 2 to 8 players, with as many start cells
  DATARAW\\MAZES\\USER\\    empty: the player's own mazes live in SAVES
  DATARAW\\*.zkt          the themes

Every maze is built around a spanning tree of open cell edges, so each cell reaches every other
without passing a wall; the generator checks that again after placing every piece and stops with
an error when a maze is not solvable or a code of the source format is left unused. The random
choices come from a fixed generator seeded by the maze's name, so every build writes the same files.

usage: make_mazes.py <DATARAW folder> [<stamp file>]
"""

import os
import sys

import themes

LINE_CELLS = 40

POWER_UPS = ("SSP", "SST", "BRW", "BUW", "OIL", "GOO", "CLR", "FRZ", "CC", "TGR", "ZAP", "SPL", "TBN",
             "GH", "INV", "TBF", "RND")
# Wall kinds: plain, fixed, false; portal pairs (in, out) of the two types, straight and turned.
PLAIN, FIXED, FALSE = 1, 2, 3
PORTAL_PAIRS = ((132, 70), (133, 71), (136, 74), (137, 75))
ALL_CODES = set(POWER_UPS) | {"P%d" % i for i in range(8)} | {"CH", "21", "22"}
ALL_WALLS = {PLAIN, FIXED, FALSE} | {k for pair in PORTAL_PAIRS for k in pair}

ADJECTIVES = ("Dusty", "Silent", "Crooked", "Hollow", "Shining", "Frozen", "Broken", "Endless", "Narrow",
              "Twisted")
NOUNS = ("Crater", "Ridge", "Valley", "Plain", "Canyon")


class Rng:
    """A small linear congruential generator, the same on every Python."""

    def __init__(self, text):
        self.state = 2166136261
        for ch in text.encode():
            self.state = ((self.state ^ ch) * 16777619) & 0xFFFFFFFF

    def next(self, limit):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % limit

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.next(i + 1)
            items[i], items[j] = items[j], items[i]


class Maze:
    def __init__(self, file, name, size, rng):
        self.file = file
        self.name = name
        self.size = size
        self.rng = rng
        self.description = ""
        self.goal = "PERCENT"
        self.share = 50
        self.time = (3, 0)
        self.theme = "Default.zkt"
        self.movie = ""
        self.shots = (True, True, True, False)
        self.players = []  # (kind, hero, controller) by slot
        self.codes = {}  # (row, column) -> code
        self.walls = {}  # ("A" or "B", row, column) -> (kind, portal)

    # Edges: ("A", r, c) joins (r, c) and (r, c + 1); ("B", r, c) joins (r, c) and (r + 1, c).
    def interior_edges(self):
        n = self.size
        return [("A", r, c) for r in range(n) for c in range(n - 1)] + \
               [("B", r, c) for r in range(n - 1) for c in range(n)]

    def carve_tree(self):
        """The open edges of a random spanning tree (depth first, from the centre)."""
        n = self.size
        start = (n // 2, n // 2)
        seen = {start}
        stack = [start]
        tree = set()
        while stack:
            r, c = stack[-1]
            steps = [(("A", r, c), (r, c + 1)), (("A", r, c - 1), (r, c - 1)),
                     (("B", r, c), (r + 1, c)), (("B", r - 1, c), (r - 1, c))]
            steps = [(edge, cell) for edge, cell in steps
                     if 0 <= cell[0] < n and 0 <= cell[1] < n and cell not in seen]
            if not steps:
                stack.pop()
                continue
            edge, cell = steps[self.rng.next(len(steps))]
            tree.add(edge)
            seen.add(cell)
            stack.append(cell)
        return tree

    def build_walls(self, openness, false_share, plain_share, portal_pairs):
        tree = self.carve_tree()
        closed = [e for e in self.interior_edges() if e not in tree]
        self.rng.shuffle(closed)
        keep = closed[:int(len(closed) * (1.0 - openness))]
        portals = keep[:2 * portal_pairs]
        for i in range(portal_pairs):
            kind_in, kind_out = PORTAL_PAIRS[i % len(PORTAL_PAIRS)]
            self.walls[portals[2 * i]] = (kind_in, i + 1)
            self.walls[portals[2 * i + 1]] = (kind_out, i + 1)
        for edge in keep[2 * portal_pairs:]:
            roll = self.rng.next(100)
            kind = FALSE if roll < false_share else PLAIN if roll < false_share + plain_share else FIXED
            self.walls[edge] = (kind, 0)

    def free_cells(self):
        cells = [(r, c) for r in range(self.size) for c in range(self.size) if (r, c) not in self.codes]
        self.rng.shuffle(cells)
        return cells

    def place_players(self, players):
        """Start cells spread over the maze: corners first, then edge middles."""
        n = self.size - 1
        h = self.size // 2
        spots = [(0, 0), (n, n), (0, n), (n, 0), (0, h), (n, h - 1), (h, 0), (h - 1, n)]
        self.players = players
        for slot in range(len(players)):
            self.codes[spots[slot]] = "P%d" % slot

    def place(self, codes):
        for code, cell in zip(codes, self.free_cells()):
            self.codes[cell] = code

    def blocked(self, edge):
        wall = self.walls.get(edge)
        return wall is not None and wall[0] != FALSE

    def reachable(self, start):
        n = self.size
        seen = {start}
        todo = [start]
        while todo:
            r, c = todo.pop()
            for edge, cell in ((("A", r, c), (r, c + 1)), (("A", r, c - 1), (r, c - 1)),
                               (("B", r, c), (r + 1, c)), (("B", r - 1, c), (r - 1, c))):
                if 0 <= cell[0] < n and 0 <= cell[1] < n and cell not in seen and not self.blocked(edge):
                    seen.add(cell)
                    todo.append(cell)
        return seen

    def check(self):
        """Every start cell reaches every cell: all the tiles a share needs, the cheese and the items."""
        starts = [cell for cell, code in self.codes.items() if code.startswith("P")]
        if len(starts) != len(self.players):
            raise SystemExit("%s: %d start cells for %d players" % (self.file, len(starts), len(self.players)))
        everything = self.size * self.size
        for start in starts:
            if len(self.reachable(start)) != everything:
                raise SystemExit("%s: not every cell can be reached from %s" % (self.file, start))
        if len(self.name) > 31 or len(self.description) > 127 or "," in self.name + self.description:
            raise SystemExit("%s: name or description does not fit" % self.file)

    def source(self):
        n = self.size
        width = max(LINE_CELLS, 2 * n + 6)
        lines = [[""] * width for _ in range(16 + 2 * n)]

        def put(line, cell, text):
            lines[line - 1][cell - 1] = str(text)

        put(1, 1, "Name")
        put(1, 10, self.name)
        put(2, 1, "Description")
        put(2, 10, self.description)
        put(3, 1, "Size and players")
        put(4, 2, "Width")
        put(4, 4, n)
        put(4, 6, "Height")
        put(4, 8, n)
        put(4, 20, "Players")
        put(4, 22, len(self.players))
        put(5, 2, "Goal")
        put(5, 10, self.goal)
        put(5, 20, "Share")
        put(5, 22, self.share)
        put(5, 32, "Time")
        put(5, 34, "%d:%02d" % self.time)
        put(7, 2, "Theme")
        put(7, 10, self.theme)
        put(8, 2, "Movie")
        put(8, 10, self.movie)
        put(8, 24, "Cameras")
        for i, allowed in enumerate(self.shots):
            put(8, 26 + 2 * i, "X" if allowed else "")
        put(10, 1, "Players")
        for slot, (kind, hero, controller) in enumerate(self.players):
            line = 11 + slot // 2
            offset = 16 * (slot % 2)
            put(line, 6 + offset, slot)
            put(line, 8 + offset, slot)
            put(line, 10 + offset, hero)
            put(line, 14 + offset, kind)
            put(line, 16 + offset, controller)
        put(16, 1, "Cells")
        for r in range(n):
            row = lines[16 + 2 * r]
            walls = lines[17 + 2 * r]
            row[0] = "Row %d" % r
            walls[0] = "Walls"
            for c in range(n):
                row[2 * c + 1] = self.codes.get((r, c), "")
                for grid, line in (("A", row), ("B", walls)):
                    wall = self.walls.get((grid, r, c))
                    if wall:
                        line[2 * c + 1 + (grid == "A")] = "%d.%d" % wall if wall[1] else str(wall[0])
        return "".join(",".join(cells) + ",\r\n" for cells in lines)


def gda_maze(level):
    """Level 1 to 50 of the series."""
    name = "%s %s" % (ADJECTIVES[(level - 1) % len(ADJECTIVES)], NOUNS[(level - 1) // len(ADJECTIVES) % len(NOUNS)])
    size = 8 if level <= 16 else 12 if level <= 34 else 16
    m = Maze("Level%02d.maz" % level, name.upper() if level % 7 == 0 else name, size, Rng("GDA%d" % level))
    m.theme = "Gda.zkt"
    t = (level - 1) / 49.0
    m.share = 50 + int(25 * t)
    m.time = (2 + level // 20, (level * 15) % 60)
    m.goal = "TAG" if level % 10 == 9 else "BOTH" if level % 4 == 3 else "TIME" if level % 6 == 5 else "PERCENT"
    m.description = "Level %d: %s" % (level, {
        "TAG": "hold the cheese the longest",
        "BOTH": "claim %d percent before the time runs out" % m.share,
        "TIME": "lead when the time runs out",
        "PERCENT": "claim %d percent of the moon" % m.share}[m.goal])
    m.shots = (True, level < 40, level < 20, False)
    computers = 0 if level <= 3 else 1 if level <= 12 else 2 if level <= 30 else 3
    players = [("USER", "KLUFT", 0)] + [("AI", "ZORBY" if i % 2 == 0 else "KLUFT", 1 + (level + i) % 3)
                                        for i in range(computers)]
    m.build_walls(openness=0.8 - 0.6 * t, false_share=0 if level < 6 else 10, plain_share=10 + int(30 * t),
                  portal_pairs=0 if level < 8 else 1 + level // 20)
    m.place_players(players)
    if m.goal == "TAG":
        m.place(["CH"])
    kinds = POWER_UPS[:min(len(POWER_UPS), 2 + level // 3)]
    m.place([kinds[i % len(kinds)] for i in range(2 + level // 5)])
    m.place((["21"] * (2 + level // 8) if level >= 4 else []) + (["22"] * (1 + level // 10) if level >= 10 else []))
    return m


def single_maze(index):
    size = 12 if index < 3 else 16
    m = Maze("Single%02d.maz" % (index + 1), "Duel %d" % (index + 1), size, Rng("SINGLE%d" % index))
    m.theme = "Default.zkt" if index == 0 else "Single.zkt"
    m.goal = ("BOTH", "PERCENT", "TIME", "TAG", "BOTH", "PERCENT")[index]
    m.share = 55 + 5 * index
    m.time = (3, 30)
    m.description = "Tournament maze %d against the computer" % (index + 1)
    players = [("USER", "ZORBY", 0)] + [("AI", "KLUFT", 1 + i % 3) for i in range(1 + index % 3)]
    m.build_walls(openness=0.5, false_share=8, plain_share=30, portal_pairs=2)
    m.place_players(players)
    if m.goal == "TAG":
        m.place(["CH"])
    m.place([POWER_UPS[(index * 3 + i) % len(POWER_UPS)] for i in range(8)])
    m.place(["21", "21", "22"])
    return m


def multi_maze(players):
    size = 12 if players <= 4 else 16
    m = Maze("Multi%d.maz" % players, "Party for %d" % players, size, Rng("MULTI%d" % players))
    m.theme = "Multi.zkt"
    m.goal = "TAG" if players == 5 else "BOTH" if players % 2 == 0 else "PERCENT"
    m.share = 100 // players + 10
    m.time = (4, 0)
    m.description = "A maze for %d players" % players
    m.players = []
    m.build_walls(openness=0.55, false_share=8, plain_share=30, portal_pairs=2 + players // 3)
    m.place_players([("USER" if slot == 0 else "HUMAN", "KLUFT" if slot % 2 else "ZORBY", 0)
                     for slot in range(players)])
    if m.goal == "TAG":
        m.place(["CH"])
    m.place([POWER_UPS[(players + i) % len(POWER_UPS)] for i in range(2 * players)])
    m.place(["21", "22", "21", "22"])
    return m


def theme_source(theme):
    lines = [["" for _ in range(10)] for _ in range(28)]

    def put(line, cell, text):
        lines[line - 1][cell - 1] = str(text)

    put(1, 1, "Theme")
    put(1, 3, theme.title)
    put(2, 1, "Description")
    put(2, 3, theme.description)
    put(3, 1, "Files")
    put(4, 1, "Backdrop")
    put(4, 3, theme.backdrop)
    put(4, 5, "Music 1")
    put(4, 7, themes.MUSIC[0])
    put(5, 1, "Spare")
    put(5, 3, theme.texture(15))
    put(5, 5, "Music 2")
    put(5, 7, themes.MUSIC[1])
    put(6, 5, "Music 3")
    put(6, 7, themes.MUSIC[2])
    put(7, 1, "Sounds")
    for line, (left, right) in enumerate((("BREAK", "WALK"), ("BUILD", "RUN"), ("PUSH", None)), start=8):
        put(line, 1, left)
        put(line, 3, themes.SOUNDS[left])
        put(line, 5, right or "Extra track")
        put(line, 7, themes.SOUNDS[right] if right else themes.EXTRA_TRACK)
    put(14, 1, "Textures")
    for i in range(14):
        put(15 + i, 1, "Texture %d" % (i + 1))
        put(15 + i, 3, theme.texture(i + 1))
    put(15, 7, theme.texture(15))
    put(16, 7, theme.slippery)
    put(17, 7, theme.sticky)
    for i, colour in enumerate((theme.neutral, theme.highlight, theme.shadow)):
        for channel in range(3):
            put(20 + 3 * i + channel, 5, "Colour %d %s" % (i + 1, "RGB"[channel]))
            put(20 + 3 * i + channel, 7, colour[channel])
    return "".join(",".join(cells) + ",\r\n" for cells in lines)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Unchanged files keep their time stamps, so their caches stay current.
    if os.path.exists(path):
        with open(path, newline="") as existing:
            if existing.read() == text:
                return
    with open(path, "w", newline="") as out:
        out.write(text)


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    raw = sys.argv[1]
    sets = {
        "GDA": [gda_maze(level) for level in range(1, 51)],
        "SINGLE": [single_maze(i) for i in range(6)],
        "MULTI": [multi_maze(players) for players in range(2, 9)],
        "USER": [],
    }
    codes = set()
    walls = set()
    for folder, mazes in sets.items():
        os.makedirs(os.path.join(raw, "MAZES", folder), exist_ok=True)
        for m in mazes:
            m.check()
            codes |= set(m.codes.values())
            walls |= {kind for kind, _ in m.walls.values()}
            write(os.path.join(raw, "MAZES", folder, m.file), m.source())
    if codes != ALL_CODES or walls != ALL_WALLS:
        raise SystemExit("unused codes %s, unused wall kinds %s" % (ALL_CODES - codes, ALL_WALLS - walls))
    for theme in themes.THEMES:
        write(os.path.join(raw, theme.file), theme_source(theme))
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w") as stamp:
            stamp.write("mazes\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
