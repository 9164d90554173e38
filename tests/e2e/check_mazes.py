#!/usr/bin/env python3
"""Checks the installed mazes with the mazetool program: every maze source parsed again gives the
shipped cache byte for byte, the series list names its fifty levels in order, and a cache's dump
names its maze.

usage: check_mazes.py <mazetool> <installation folder>
"""

import filecmp
import os
import sys
import tempfile

import common


def main():
    tool, dist = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as temp:
        count = 0
        for folder in ("GDA", "SINGLE", "MULTI", "USER"):
            sources = os.path.join(dist, "DATARAW", "MAZES", folder)
            for name in sorted(os.listdir(sources)):
                if name == "MAZES.DAT":
                    continue
                rebuilt = os.path.join(temp, folder + name)
                common.run([tool, "parse", os.path.join(sources, name), rebuilt], check=True)
                shipped = os.path.join(dist, "DATA", "MAZES", folder, name)
                if not filecmp.cmp(rebuilt, shipped, shallow=False):
                    common.fail("%s/%s: the shipped cache differs from its source" % (folder, name))
                count += 1
        if count < 52:
            common.fail("only %d mazes" % count)
    listing = common.run([tool, "list", os.path.join(dist, "DATARAW", "MAZES", "GDA", "MAZES.DAT")],
                             check=True, capture_output=True, text=True).stdout.splitlines()
    levels = [line.split()[1] for line in listing[1:]]
    if levels != ["Level%02d.maz" % i for i in range(1, 51)]:
        common.fail("the series list holds %s" % levels)
    dump = common.run([tool, "dump", os.path.join(dist, "DATA", "MAZES", "MULTI", "Multi8.maz")],
                          check=True, capture_output=True, text=True).stdout
    if "PARTY FOR 8" not in dump or "start cells 8" not in dump:
        common.fail("the dump of Multi8.maz reads:\n" + dump)
    broken = os.path.join(dist, "DATARAW", "MAZES", "GDA", "MAZES.DAT")
    if common.run([tool, "dump", broken], capture_output=True).returncode == 0:
        common.fail("a maze list dumped as a maze")
    common.report("mazes: every cache rebuilt from its source, the series list and a dump as expected")


if __name__ == "__main__":
    main()
