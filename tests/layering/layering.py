#!/usr/bin/env python3
"""Checks every #include of the tree against ARCHITECTURE.md, and prints what it found: the files
and includes checked, the arrows between the areas of each ordered layer, and every include that
breaks a rule.

- An include "…" against the layer table ("Layers and what each may include").
- An include "…" inside a layer against the order of its areas, stated once on a line of its own
  ("Order inside engine/, bottom up: core < … < app"): an area includes only the areas below it.
  The homes of the data tables (the table whose columns are "table" and "home") are read from
  every area of their layer.
- An include <…> against the outside libraries of the file's row: the C and C++ standard headers
  are allowed everywhere; any other header belongs to a library of the table of outside libraries
  (columns "outside library" and "headers", a header or a folder of headers each), and a row names
  the libraries it may use, each allowed in the whole folder or "only in `x/`": in folders of that
  name inside it.

A file is ruled by the row whose folder is the longest start of its path (rows that name the same
folder add up). A tests row names its folders as `<layer>/tests/`: one folder for each layer, ruled
by what that layer may include. Test code (a layer's tests/, fuzz/ and bench/ folders, a layer's
testing/ library, the top tests/ folder) is included by test code only, and a layer's tests/, fuzz/
and bench/ folders by that layer's own test code only. An include is read from the including
file's folder when the file is there, else from the top. Build trees (top folders build…) and
hidden folders are not read.

usage: layering.py <source tree>
"""
import os
import re
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from standard_headers import STANDARD_HEADERS  # noqa: E402

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLE_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
TABLE_HEADING = "## Layers and what each may include"
ORDER_LINE = re.compile(r"^Order inside (\w+/), bottom up: (.+)$", re.M)
LIBRARY_COLUMNS = ("outside library", "headers")
DATA_TABLE_COLUMNS = ("table", "home")
BACKTICKED = re.compile(r"`([^`]+)`")
TEST_FOLDERS = ("tests", "fuzz", "bench")
LAYER_PLACEHOLDER = "<layer>/"
ANY_LAYER = "any layer"
THEIR_LAYER = "their layer"


class LayeringError(Exception):
    pass


def markdown_tables(text):
    """Every table of a markdown text: its heading cells (lower case) and its rows of cells."""
    table = None
    for line in text.splitlines() + [""]:
        if not line.startswith("|"):
            if table:
                yield table
            table = None
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if table is None:
            table = ([cell.lower() for cell in cells], [])
        elif not all(set(cell) <= set("-: ") for cell in cells):
            table[1].append(cells)


def table_with(text, columns):
    """The rows of the first table whose first columns are those named."""
    for heading, rows in markdown_tables(text):
        if tuple(heading[: len(columns)]) == columns:
            return rows
    return None


class Rules:
    """What each folder may include, read from ARCHITECTURE.md: the layer table, the outside
    libraries and their headers, the order of the areas of each ordered layer and the data tables'
    homes."""

    def __init__(self, architecture):
        self.allowed = {}  # folder -> set of path starts it may include; None: any
        self.inherits = set()  # folders that may include what their layer may
        self.layers = []  # the layer folders ("engine/")
        self.libraries = {}  # outside library -> its headers and header folders
        self.outside = {}  # folder -> {library: folder names it is confined to, empty: anywhere}
        self.orders = {}  # layer folder -> its areas, bottom up
        self.data_tables = set()  # headers that every area of their layer may read
        self._read_libraries(architecture)
        self._read_table(architecture)
        self._read_orders(architecture)
        self._read_data_tables(architecture)

    def _read_libraries(self, text):
        rows = table_with(text, LIBRARY_COLUMNS)
        if not rows:
            raise LayeringError('ARCHITECTURE.md has no table of outside libraries ("outside library", "headers")')
        for cells in rows:
            names = BACKTICKED.findall(cells[0])
            if names:
                self.libraries[names[0]] = BACKTICKED.findall(cells[1])

    def _read_table(self, text):
        at = text.find(TABLE_HEADING)
        if at < 0:
            raise LayeringError(f'ARCHITECTURE.md has no section "{TABLE_HEADING}"')
        rows = []
        for line in text[at:].splitlines()[1:]:
            if line.startswith("## "):
                break
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if not line.startswith("|") or len(cells) < 4 or set(cells[1]) <= set("-: "):
                continue
            folders = BACKTICKED.findall(cells[1])
            if not folders:
                continue
            rows.append((folders, cells[2], self._read_outside(cells[3])))
        if not rows:
            raise LayeringError("the layer table of ARCHITECTURE.md has no rows")
        self.layers = [f for folders, _, _ in rows for f in folders if f.count("/") == 1 and not f.startswith("<")]
        for folders, may, outside in rows:
            starts = {t for t in BACKTICKED.findall(may) if "/" in t}
            for folder in folders:
                for each in self._expand(folder):
                    if ANY_LAYER in may or self.allowed.get(each, set()) is None:
                        self.allowed[each] = None
                    else:
                        self.allowed[each] = self.allowed.get(each, set()) | starts
                    if THEIR_LAYER in may:
                        self.inherits.add(each)
                    self.outside.setdefault(each, {}).update(outside)

    def _read_outside(self, cell):
        """A row's outside libraries: `library` or `library` only in `folder/`, apart by commas."""
        outside = {}
        for item in cell.split(","):
            names = BACKTICKED.findall(item)
            confined = {name.rstrip("/") for name in names if name.endswith("/")}
            for name in names:
                if name.endswith("/"):
                    continue
                if name not in self.libraries:
                    raise LayeringError(f"the layer table names `{name}`, which the table of outside libraries has not")
                outside[name] = confined
        return outside

    def _expand(self, folder):
        if not folder.startswith(LAYER_PLACEHOLDER):
            return [folder]
        return [layer + folder[len(LAYER_PLACEHOLDER):] for layer in self.layers]

    def _read_orders(self, text):
        for layer, areas in ORDER_LINE.findall(text):
            if layer in self.orders:
                raise LayeringError(f'ARCHITECTURE.md states the order inside {layer} twice')
            self.orders[layer] = [area.strip().strip("`").rstrip("/") for area in areas.split("<")]
        if not self.orders:
            raise LayeringError('ARCHITECTURE.md has no line "Order inside engine/, bottom up: core < … < app"')

    def _read_data_tables(self, text):
        for cells in table_with(text, DATA_TABLE_COLUMNS) or []:
            self.data_tables.update(BACKTICKED.findall(cells[1]))

    def row_of(self, path):
        """The folder of the row that rules a path, or None."""
        best = None
        for folder in self.allowed:
            if path.startswith(folder) and (best is None or len(folder) > len(best)):
                best = folder
        return best

    def layer_of(self, path):
        return next((layer for layer in self.layers if path.startswith(layer)), None)

    def may_include(self, folder, target):
        starts = self.allowed[folder]
        if starts is None:
            return True
        if any(target == s or (s.endswith("/") and target.startswith(s)) for s in starts):
            return True
        if folder in self.inherits:
            layer = self.layer_of(folder)
            return layer is not None and layer != folder and self.may_include(layer, target)
        return False

    def library_of(self, header):
        """The outside library whose header it is, or None."""
        for library, headers in self.libraries.items():
            if any(header == h or (h.endswith("/") and header.startswith(h)) for h in headers):
                return library
        return None

    def may_use(self, folder, path, library):
        """Whether a file of the row's folder may include the library's headers."""
        if library not in self.outside[folder]:
            return False
        confined = self.outside[folder][library]
        inside = path[len(folder):].split("/")[:-1]
        return not confined or any(name in confined for name in inside)

    def area_of(self, path):
        """The layer and the area of a file of an ordered layer (not its test code), or None."""
        parts = path.split("/")
        layer = parts[0] + "/"
        if len(parts) < 3 or layer not in self.orders or is_test_code(path):
            return None
        return layer, parts[1]


def is_test_code(path):
    parts = path.split("/")
    return parts[0] == "tests" or any(p in TEST_FOLDERS or p == "testing" for p in parts[1:-1])


def private_test_folder(path):
    """The layer whose own test code alone may include the path (its tests/, fuzz/, bench/), or None."""
    parts = path.split("/")
    if len(parts) > 2 and parts[0] != "tests" and any(p in TEST_FOLDERS for p in parts[1:-1]):
        return parts[0] + "/"
    return None


def source_files(root):
    """The C and C++ files of the tree, build trees and hidden folders aside."""
    for folder, dirs, files in os.walk(root):
        top = folder == root
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not (top and d.startswith("build")))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES) and not top:
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def includes(root, path):
    """Each include of a file: ("…", its name, the path it is read from) or ("<>", its name, None)."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for line in source:
            found = INCLUDE.match(line)
            if found:
                name = found.group(1)
                beside = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
                yield '"', name, beside if os.path.isfile(os.path.join(root, beside)) else name
                continue
            found = ANGLE_INCLUDE.match(line)
            if found:
                yield "<", found.group(1), None


class Report:
    def __init__(self):
        self.files = 0
        self.includes = 0
        self.outside_includes = 0
        self.faults = []
        self.upward = []  # (path, name, layer, from area, to area)
        self.arrows = Counter()  # (layer, from area, to area)


def check(root, rules):
    report = Report()
    for path in source_files(root):
        report.files += 1
        folder = rules.row_of(path)
        if folder is None:
            report.faults.append(f"{path}: no row of the layer table rules its folder")
            continue
        for kind, name, target in includes(root, path):
            if kind == "<":
                report.outside_includes += 1
                check_outside(rules, report, path, folder, name)
                continue
            report.includes += 1
            where = f'{path}: #include "{name}"'
            if not rules.may_include(folder, target):
                report.faults.append(f"{where}: {folder} may not include it")
            elif is_test_code(target) and not is_test_code(path):
                report.faults.append(f"{where}: test code is included by test code only")
            elif private_test_folder(target) and private_test_folder(target) != rules.layer_of(path):
                report.faults.append(f"{where}: the tests of {private_test_folder(target)} are its own")
            check_order(rules, report, path, name, target)
    return report


def check_outside(rules, report, path, folder, name):
    if name in STANDARD_HEADERS:
        return
    where = f"{path}: #include <{name}>"
    library = rules.library_of(name)
    if library is None:
        report.faults.append(f"{where}: a header of no outside library of the table")
    elif library not in rules.outside[folder]:
        report.faults.append(f"{where}: {library} is not among the outside libraries of {folder}")
    elif not rules.may_use(folder, path, library):
        confined = ", ".join(f"{name}/" for name in sorted(rules.outside[folder][library]))
        report.faults.append(f"{where}: {folder} may use {library} only in {confined}")


def check_order(rules, report, path, name, target):
    source, wanted = rules.area_of(path), rules.area_of(target)
    if source is None or wanted is None or source == wanted or source[0] != wanted[0]:
        return
    layer, order = source[0], rules.orders[source[0]]
    for area in (source[1], wanted[1]):
        if area not in order:
            report.faults.append(f'{path}: #include "{name}": the area {layer}{area} is not in the order of {layer}')
            return
    if target in rules.data_tables:
        return
    report.arrows[(layer, source[1], wanted[1])] += 1
    if order.index(wanted[1]) > order.index(source[1]):
        report.upward.append((path, name, layer, source[1], wanted[1]))


def run(root, out=sys.stdout):
    """Checks the tree and prints the report; returns the exit status."""
    try:
        with open(os.path.join(root, "ARCHITECTURE.md"), encoding="utf-8") as architecture:
            rules = Rules(architecture.read())
    except (OSError, LayeringError) as error:
        print(f"layering: {error}", file=out)
        return 1
    report = check(root, rules)
    upward = sorted(report.upward)

    print(f"layering: {report.files} files, {report.includes} includes checked against the layer table", file=out)
    print(f"outside libraries: {report.outside_includes} includes <…> checked", file=out)
    for layer, order in rules.orders.items():
        arrows = [(a, b) for (each, a, b) in report.arrows if each == layer]
        up_arrows = sum(1 for (a, b) in arrows if order.index(b) > order.index(a))
        print(f"order inside {layer}, bottom up: {' < '.join(order)}", file=out)
        print(f"arrows between the areas of {layer}: {len(arrows)}, of which {up_arrows} run upward", file=out)
        print(f"upward includes inside {layer}: {sum(1 for u in upward if u[2] == layer)}", file=out)
    faults = list(report.faults)
    faults += [f'{p}: #include "{n}": {layer}{a} is below {layer}{b}' for p, n, layer, a, b in upward]
    for fault in faults:
        print(f"FAIL: {fault}", file=out)
    print(f"layering: faults found: {len(faults)}" if faults else "layering: passed", file=out)
    return 1 if faults else 0


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    return run(argv[1])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
