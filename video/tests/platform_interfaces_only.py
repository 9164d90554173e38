#!/usr/bin/env python3
"""The movie library reaches the platform only through its interfaces: no file of the library
(its tools, tests, fuzz targets and benchmarks aside, which are hosts of their own) includes a
header of a platform backend (platform/<area>/headless/, platform/<area>/sdl/, platform/headless/,
platform/sdl/).

usage: platform_interfaces_only.py <video folder>
"""
import re
import sys
from pathlib import Path

HOSTS = {"tests", "tools", "fuzz", "bench"}
BACKEND_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](platform/(?:[^">]+/)?(?:headless|sdl)/[^">]+)[">]', re.M)


def main():
    root = Path(sys.argv[1])
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".h") or HOSTS & set(path.relative_to(root).parts[:-1]):
            continue
        for header in BACKEND_INCLUDE.findall(path.read_text(errors="replace")):
            found.append(f"{path.relative_to(root)} includes {header}")
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
