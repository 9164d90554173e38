"""The failed checks of an end-to-end test, collected as it runs and reported at its end."""
import sys

failures = []


def expect(what, ok, detail=""):
    if not ok:
        failures.append(f"{what} {detail}".strip())


def report(passed):
    """Prints the first failures and exits non-zero when there were any; else prints `passed`."""
    for failure in failures[:40]:
        print(failure)
    if failures:
        sys.exit(f"{len(failures)} checks failed")
    print(passed)
