"""The checks of a drill written in Python, as tests/shell/checks.sh has them for the
shell's: each check prints one line, and finish prints the tally and ends the drill,
failing where any check failed."""
import sys

passes = failures = 0


def check(what, ok, detail=""):
    global passes, failures
    if ok:
        passes += 1
        print(f"ok: {what}")
    else:
        failures += 1
        print(f"FAIL: {what} {detail}")
    return ok


def finish():
    print(f"{passes} passed, {failures} failed")
    sys.exit(1 if failures else 0)
