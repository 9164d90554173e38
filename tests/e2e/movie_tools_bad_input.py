"""The movie tools given input that holds no movie: a folder, an empty file and a file of plain
text. Every tool in every mode must end with a message that names the input and a failure status,
never with an abort or a success.

    movie_tools_bad_input.py <qstdecode> <qstdecodeonly> <qstprobe> <qstplay>
"""
import os
import sys
import tempfile

import common
from common import expect


def main():
    qstdecode, qstdecodeonly, qstprobe, qstplay = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as work:
        inputs = {
            "a folder": os.path.join(work, "folder.mpg"),
            "an empty file": os.path.join(work, "empty.mpg"),
            "a text file": os.path.join(work, "text.mpg"),
        }
        os.mkdir(inputs["a folder"])
        open(inputs["an empty file"], "wb").close()
        with open(inputs["a text file"], "w") as text:
            text.write("This is a letter, not a movie.\n" * 200)
        output = os.path.join(work, "out.raw")
        tools = {
            "qstdecode": lambda path: [qstdecode, path, output],
            "qstdecode --plain": lambda path: [qstdecode, "--plain", path, output],
            "qstdecode --seek": lambda path: [qstdecode, "--seek", "0", path, output],
            "qstdecode --audio": lambda path: [qstdecode, "--audio", path, output],
            "qstdecodeonly": lambda path: [qstdecodeonly, path],
            "qstprobe": lambda path: [qstprobe, path],
            "qstplay": lambda path: [qstplay, path],
        }
        environment = dict(os.environ, PLATFORM_BACKEND="headless")
        for tool, command in tools.items():
            for kind, path in inputs.items():
                what = f"{tool} on {kind}"
                result = common.run(command(path), timeout=60, capture_output=True, text=True, env=environment)
                # A negative status is a signal (an abort); above 128 a shell's report of one.
                expect(f"{what} fails with a status of its own", 0 < result.returncode < 128,
                       f": status {result.returncode}, {result.stderr.strip()}")
                expect(f"{what} names the input in its message", path in result.stderr, f": {result.stderr.strip()}")
                expect(f"{what} does not abort", "terminate called" not in result.stderr, result.stderr.strip())
    common.report("movie tools: every bad input refused with a message")


if __name__ == "__main__":
    main()
