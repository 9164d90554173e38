#!/usr/bin/env python3
"""Checks every #include "…" of the tree against the layer table of ARCHITECTURE.md ("Layers and
what each may include") and against the order of the areas inside engine/ (its line "Order inside
engine/, bottom up: core < … < app"), and prints what it found: the files and includes checked, the
arrows between the engine's areas, and every include that runs up the engine's order.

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

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TABLE_HEADING = "## Layers and what each may include"
ORDER_LINE = re.compile(r"^Order inside engine/, bottom up: (.+)$", re.M)
BACKTICKED = re.compile(r"`([^`]+)`")
TEST_FOLDERS = ("tests", "fuzz", "bench")
LAYER_PLACEHOLDER = "<layer>/"
ANY_LAYER = "any layer"
THEIR_LAYER = "their layer"


class LayeringError(Exception):
    pass


class Rules:
    """What each folder may include, read from the layer table, and the engine's order of areas."""

    def __init__(self, architecture):
        self.allowed = {}  # folder -> set of path starts it may include; None: any
        self.inherits = set()  # folders that may include what their layer may
        self.layers = []  # the layer folders ("engine/")
        self.order = []
        self._read_table(architecture)
        self._read_order(architecture)

    def _read_table(self, text):
        at = text.find(TABLE_HEADING)
        if at < 0:
            raise LayeringError(f'ARCHITECTURE.md has no section "{TABLE_HEADING}"')
        rows = []
        for line in text[at:].splitlines()[1:]:
            if line.startswith("## "):
                break
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if not line.startswith("|") or len(cells) < 3 or set(cells[1]) <= set("-: "):
                continue
            folders = BACKTICKED.findall(cells[1])
            if not folders:
                continue
            rows.append((folders, cells[2]))
        if not rows:
            raise LayeringError("the layer table of ARCHITECTURE.md has no rows")
        self.layers = [f for folders, _ in rows for f in folders if f.count("/") == 1 and not f.startswith("<")]
        for folders, may in rows:
            starts = {t for t in BACKTICKED.findall(may) if "/" in t}
            for folder in folders:
                for each in self._expand(folder):
                    if ANY_LAYER in may or self.allowed.get(each, set()) is None:
                        self.allowed[each] = None
                    else:
                        self.allowed[each] = self.allowed.get(each, set()) | starts
                    if THEIR_LAYER in may:
                        self.inherits.add(each)

    def _expand(self, folder):
        if not folder.startswith(LAYER_PLACEHOLDER):
            return [folder]
        return [layer + folder[len(LAYER_PLACEHOLDER):] for layer in self.layers]

    def _read_order(self, text):
        found = ORDER_LINE.search(text)
        if not found:
            raise LayeringError('ARCHITECTURE.md has no line "Order inside engine/, bottom up: core < … < app"')
        self.order = [area.strip().strip("`").rstrip("/") for area in found.group(1).split("<")]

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
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for line in source:
            found = INCLUDE.match(line)
            if not found:
                continue
            name = found.group(1)
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
            yield name, beside if os.path.isfile(os.path.join(root, beside)) else name


def engine_area(path):
    parts = path.split("/")
    if len(parts) < 3 or parts[0] != "engine" or is_test_code(path):
        return None
    return parts[1]


class Report:
    def __init__(self):
        self.files = 0
        self.includes = 0
        self.faults = []
        self.upward = []  # (path, name, from area, to area)
        self.arrows = Counter()


def check(root, rules):
    report = Report()
    for path in source_files(root):
        report.files += 1
        folder = rules.row_of(path)
        if folder is None:
            report.faults.append(f"{path}: no row of the layer table rules its folder")
            continue
        for name, target in includes(root, path):
            report.includes += 1
            where = f'{path}: #include "{name}"'
            if not rules.may_include(folder, target):
                report.faults.append(f"{where}: {folder} may not include it")
            elif is_test_code(target) and not is_test_code(path):
                report.faults.append(f"{where}: test code is included by test code only")
            elif private_test_folder(target) and private_test_folder(target) != rules.layer_of(path):
                report.faults.append(f"{where}: the tests of {private_test_folder(target)} are its own")
            check_engine_order(rules, report, path, name, target)
    return report


def check_engine_order(rules, report, path, name, target):
    source, wanted = engine_area(path), engine_area(target)
    if source is None or wanted is None or source == wanted:
        return
    for area in (source, wanted):
        if area not in rules.order:
            report.faults.append(f'{path}: #include "{name}": the area engine/{area} is not in the engine\'s order')
            return
    report.arrows[(source, wanted)] += 1
    if rules.order.index(wanted) > rules.order.index(source):
        report.upward.append((path, name, source, wanted))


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
    print(f"engine order, bottom up: {' < '.join(rules.order)}", file=out)
    up_arrows = sum(1 for (a, b) in report.arrows if rules.order.index(b) > rules.order.index(a))
    print(f"arrows between the engine's areas: {len(report.arrows)}, of which {up_arrows} run upward", file=out)
    print(f"upward includes inside engine/: {len(upward)}", file=out)
    faults = list(report.faults)
    faults += [f'{p}: #include "{n}": engine/{source} is below engine/{wanted}' for p, n, source, wanted in upward]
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
