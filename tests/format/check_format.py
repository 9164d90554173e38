#!/usr/bin/env python3
"""Checks that every C and C++ source of the tree keeps to .clang-format: clang-format, asked for a
dry run, must have nothing to change. Lists each file that drifts and how to mend it.

  check_format.py <source tree>
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys

SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp")
# Build trees and the worktrees of other branches beside them are not sources.
SKIPPED = ("build", ".git")


def sources(root):
    for folder, folders, files in os.walk(root):
        folders[:] = sorted(f for f in folders if not f.startswith(SKIPPED))
        for name in sorted(files):
            if name.endswith(SUFFIXES):
                yield os.path.join(folder, name)


def drifted_of(batch):
    """The files of the batch that clang-format would change: it names each in its warnings."""
    result = subprocess.run(["clang-format", "--dry-run"] + batch, capture_output=True, text=True)
    named = {line.split(":", 1)[0] for line in result.stderr.splitlines() if ": warning: " in line}
    return [path for path in batch if path in named]


def main():
    root = os.path.abspath(sys.argv[1])
    if not shutil.which("clang-format"):
        print("clang-format is missing (scripts/setup installs it)")
        return 1
    files = list(sources(root))
    batches = [files[i:i + 100] for i in range(0, len(files), 100)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        drifted = [path for found in pool.map(drifted_of, batches) for path in found]
    for path in drifted:
        print("drifts from .clang-format: %s" % os.path.relpath(path, root))
    if drifted:
        print("%d of %d files drift; clang-format -i <file> mends each" % (len(drifted), len(files)))
        return 1
    print("%d files keep to .clang-format" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
