"""The level simulation (LevelSim) run for a test, and readers of the fields and number lists of its
log lines."""
import os
import shutil

import common


APP = "LevelSim"


def fields(line):
    found = {}
    for word in line.split()[1:]:
        if "=" in word:
            key, value = word.split("=", 1)
            found[key] = value
    return found


def numbers(text):
    return [int(v) for v in text.split(",")]


def run(dist, tool, folder, name, arguments):
    place = os.path.join(folder, name.replace(" ", "_").replace(",", ""))
    os.makedirs(place)
    env = common.headless_environment(place)
    common.install(tool, dist, env)
    program = os.path.join(place, APP)
    shutil.copy2(os.path.join(dist, APP), program)
    result = common.run([program] + arguments, env=env, cwd=place, capture_output=True, text=True,
                        timeout=common.limit(120))
    common.require("%s: the simulation ran" % name, result.returncode == 0,
                   "status %d\n%s\n%s" % (result.returncode, result.stdout[-2000:], result.stderr[-2000:]))
    common.expect("%s: no error box" % name, "[message box]" not in result.stdout + result.stderr,
                  result.stdout[-2000:] + result.stderr[-2000:])
    return result.stdout.splitlines()
