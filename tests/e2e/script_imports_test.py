#!/usr/bin/env python3
"""Checks that no end-to-end script imports another one: a test script is no library of another, so
what the scripts share lives in common.py and the support package. The check is first shown to
catch every form of import on a small planted folder, then run on this folder.

usage: script_imports_test.py
"""
import ast
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import common  # noqa: E402

# The shared module beside the scripts, which every script may import.
SHARED = "common"
SUPPORT = "support"


def script_names(folder):
    """The test scripts of the folder: its python files, but for the shared module."""
    return {name[:-3] for name in os.listdir(folder) if name.endswith(".py")} - {SHARED}


def imported_modules(path):
    """The top-level names of the modules that the file imports anywhere in it."""
    with open(path) as f:
        tree = ast.parse(f.read(), path)
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            for alias in node.names:
                yield alias.name.split(".")[0]
        elif isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
            yield node.module.split(".")[0]


def script_imports(folder):
    """(importing file, imported script) for every import of a test script, from the scripts and
    from the support package, as paths relative to the folder."""
    scripts = script_names(folder)
    files = [name for name in os.listdir(folder) if name.endswith(".py")]
    support = os.path.join(folder, SUPPORT)
    if os.path.isdir(support):
        files += [os.path.join(SUPPORT, name) for name in os.listdir(support) if name.endswith(".py")]
    found = set()
    for name in files:
        for module in imported_modules(os.path.join(folder, name)):
            if module in scripts:
                found.add((name, module))
    return found


# A planted folder: file -> source, and the imports of scripts the check must find there.
PLANTED = {
    "common.py": "import os\n",
    "shots.py": "import common\nfrom support.screens import compose\n",
    "run.py": "import common\nfrom shots import compose\n",
    "run_won.py": "import run as base\n",
    "run_late.py": "def main():\n    import shots\n",
    "run_dotted.py": "from run.sub import x\n",
    "support/__init__.py": "",
    "support/screens.py": "import common\nfrom common import read_bmp\nfrom support import window\n",
    "support/window.py": "from run_won import shoot\n",
}
PLANTED_IMPORTS = {("run.py", "shots"), ("run_won.py", "run"), ("run_late.py", "shots"),
                   ("run_dotted.py", "run"), ("support/window.py", "run_won")}


def check_planted():
    with tempfile.TemporaryDirectory() as folder:
        os.mkdir(os.path.join(folder, SUPPORT))
        for name, source in PLANTED.items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(source)
        common.expect_equal("the planted imports of scripts are found", script_imports(folder), PLANTED_IMPORTS)


def main():
    check_planted()
    found = script_imports(HERE)
    common.expect("no end-to-end script imports another script (move what they share into support/)", not found,
                  ", ".join(f"{name} imports {module}" for name, module in sorted(found)))
    common.report("script imports: no script imports another")


if __name__ == "__main__":
    main()
