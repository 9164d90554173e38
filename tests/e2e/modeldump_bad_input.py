"""modeldump given a file it cannot open (missing, a folder) and a model whose names hold quotes,
backslashes, control characters and bytes outside ASCII: the first fail with a message naming the
file, the second prints JSON that parses and names the part as the file spells it.

    modeldump_bad_input.py <modeldump>
"""
import json
import os
import sys
import tempfile

import common
from common import expect

ODD_NAME = b'x\x01y\xffz\\w'


def main():
    modeldump = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        for what, path in [("a missing file", os.path.join(work, "none.x")), ("a folder", work)]:
            result = common.run([modeldump, path], timeout=60, capture_output=True, text=True)
            expect(f"{what}: fails", 0 < result.returncode < 128, f": status {result.returncode}")
            expect(f"{what}: names the file", path in result.stderr, f": {result.stderr.strip()}")
        odd = os.path.join(work, "odd.x")
        with open(odd, "wb") as file:
            file.write(b'xof 0302txt 0032\nMesh "' + ODD_NAME + b'" { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n')
        result = common.run([modeldump, odd], timeout=60, capture_output=True)
        expect("odd names: succeeds", result.returncode == 0, result.stderr.decode(errors="replace"))
        try:
            parts = json.loads(result.stdout)["parts"]
            expect("odd names: the part keeps its name", [p["name"] for p in parts] == [ODD_NAME.decode("latin-1")],
                   str([p["name"] for p in parts]))
        except ValueError as error:
            common.fail("odd names: the output is JSON", f": {error}: {result.stdout[:200]!r}")
    common.report("modeldump: unreadable files refused, any name printed as JSON")


if __name__ == "__main__":
    main()
