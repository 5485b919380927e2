#!/usr/bin/env python3
"""The player's place kept between runs, drilled on the real program as plain text in
a pseudo-terminal (plain text keeps a place only when its input is a terminal): what
may be found where the place is kept, the endings that keep it and those that forget
it, and a game killed at random moments of a long walk, hundreds of times, whose every
start must take up a place that was really reached, never garbage.

    kept_place_drill.py PROGRAM WALK_FILE [KILLS]
"""
import fcntl
import os
import random
import re
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time

from drill_checks import check, finish

program, walk_file = sys.argv[1], sys.argv[2]
kills = int(sys.argv[3]) if len(sys.argv) > 3 else 200
# The walk's compass words, step k leading from location k to k + 1.
walk = [line.strip() for line in open(walk_file) if line.strip() in ("north", "east", "south", "west")]
assert len(walk) == 29, walk
Record = re.compile(rb"\Adunmarrow place 1 ([1-9][0-9]?)\n\Z")
Introduction = b"Will you continue"


class Game:
    """The program with a pseudo-terminal as its controlling terminal, input and output."""

    def __init__(self, state, *arguments):
        self.master, slave = os.openpty()

        def own_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        env = dict(os.environ, XDG_STATE_HOME=state, TERM="xterm", LANG="C.UTF-8")
        self.process = subprocess.Popen([program, "--plain", *arguments], stdin=slave, stdout=slave,
                                        stderr=subprocess.PIPE, preexec_fn=own_terminal, env=env)
        os.close(slave)
        self.output = b""

    def read_until(self, wanted, seconds=10):
        deadline = time.monotonic() + seconds
        while wanted not in self.output and time.monotonic() < deadline:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if ready:
                try:
                    self.output += os.read(self.master, 65536)
                except OSError:
                    break
        return wanted in self.output

    def line(self, text):
        os.write(self.master, text.encode() + b"\n")

    def end(self, sig=signal.SIGTERM, seconds=10):
        if self.process.poll() is None:
            self.process.send_signal(sig)
        try:
            code = self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            code = "hung"
        errors = self.process.stderr.read().decode(errors="replace")
        os.close(self.master)
        return code, errors


def place_of(state):
    try:
        return open(os.path.join(state, "dunmarrow", "place"), "rb").read()
    except FileNotFoundError:
        return None


def keep(state, record):
    os.makedirs(os.path.join(state, "dunmarrow"), exist_ok=True)
    with open(os.path.join(state, "dunmarrow", "place"), "wb") as f:
        f.write(record)


def fresh_state():
    return tempfile.mkdtemp(prefix="dunmarrow-kept-")


# What may stand where the place is kept: each is met with a new story and one line on
# standard error before the game's first screen.
def hostile(name, make, said):
    state = fresh_state()
    place = os.path.join(state, "dunmarrow", "place")
    os.makedirs(os.path.dirname(place))
    make(place)
    game = Game(state)
    began_anew = game.read_until(Introduction)
    code, errors = game.end()
    lines = errors.splitlines()
    check(f"{name}: a new story, exit 0", began_anew and code == 0, f"(exit {code})")
    check(f"{name}: one line says so", len(lines) == 1 and said in lines[0], repr(errors))


def write(data):
    return lambda place: open(place, "wb").write(data)


hostile("empty", write(b""), "it is empty")
hostile("truncated", write(b"dunmarrow place 1 1"), "not one this game knows")
hostile("garbage", write(b"\x1b]0;pwned\x07\x1b[2J"), "not one this game knows")
hostile("a later version", write(b"dunmarrow place 2 5\n"), "not one this game knows")
hostile("an unknown location", write(b"dunmarrow place 1 31\n"), "not one this game knows")
hostile("huge", write(b"x" * 1_000_000), "it is too large")
hostile("a directory", os.mkdir, "it is not a regular file")
hostile("a FIFO", os.mkfifo, "it is not a regular file")
hostile("a symbolic link", lambda place: os.symlink("/etc/passwd", place), "it is a symbolic link")

# A directory that takes no file: one line, and the game plays on keeping nothing.
game = Game("/proc/self")
began = game.read_until(Introduction)
game.line("")
moved = game.read_until(b"> ")
code, errors = game.end()
check("a directory that takes no file: the game plays", began and moved and code == 0, f"(exit {code})")
check("a directory that takes no file: one line says so",
      len(errors.splitlines()) == 1 and "cannot keep the player's place" in errors, repr(errors))


# The endings. Each game walks two steps from the start, then ends as the case says.
def walked_two_steps(state):
    game = Game(state)
    game.read_until(Introduction)
    game.line("")
    for step in walk[:2]:
        game.line(step)
    game.read_until(b"\n> ", 10)
    deadline = time.monotonic() + 10
    while place_of(state) != b"dunmarrow place 1 3\n" and time.monotonic() < deadline:
        game.read_until(b"never", 0.05)
    return game


for name, end, kept in (
        ("a hang-up", lambda game: game.end(signal.SIGHUP), True),
        ("SIGTERM", lambda game: game.end(signal.SIGTERM), True),
        ("a kill", lambda game: game.end(signal.SIGKILL), True),
        ("Ctrl+C", lambda game: (os.write(game.master, b"\x03"), game.end(signal.SIGCONT))[1], False),
        ("QUIT", lambda game: (game.line("quit"), game.read_until(b"continue"), game.line(""),
                               game.end(signal.SIGCONT))[-1], False),
):
    state = fresh_state()
    code, _ = end(walked_two_steps(state))
    again = Game(state)
    if kept:
        resumed = again.read_until(b"\n> ") and Introduction not in again.output
        check(f"{name}: the next start goes on at the place reached", resumed, repr(again.output[-300:]))
    else:
        check(f"{name}: exit 0, and the next start tells the story anew",
              code == 0 and again.read_until(Introduction), f"(exit {code})")
    again.end()

# --new drops the place kept unread.
state = fresh_state()
keep(state, b"dunmarrow place 1 17\n")
game = Game(state, "--new")
anew = game.read_until(Introduction)
# The place writer drops the file behind the start: it may go just after the screen.
deadline = time.monotonic() + 5
while place_of(state) is not None and time.monotonic() < deadline:
    time.sleep(0.02)
gone = place_of(state) is None
game.end()
check("--new: the story anew, the place dropped", anew and gone)

# Killed at random moments of a walk: every start takes up a place that was really
# reached (a location the walk had been told to reach), or tells the story anew only
# where no place had been kept yet.
state = fresh_state()
rng = random.Random(int(os.environ.get("DRILL_SEED", "0")) or random.randrange(1 << 30))
seed = rng.randrange(1 << 30)
rng.seed(seed)
print(f"kill drill seed: {seed}")
torn = resumed_wrong = 0
reached = None  # the last location the file held
for kill in range(kills):
    before = place_of(state)
    if before is not None and not Record.match(before):
        torn += 1
        print(f"FAIL: after kill {kill}: the place holds {before!r}")
        break
    start = int(Record.match(before).group(1)) if before else 1
    if start == 30:
        keep(state, b"dunmarrow place 1 1\n")  # the path's end: back to its start
        start = 1
    game = Game(state)
    if start == 1 and before is None:
        if not game.read_until(Introduction):
            resumed_wrong += 1
        game.line("")
    elif not game.read_until(b"\n> ") or Introduction in game.output:
        resumed_wrong += 1
        print(f"FAIL: kill {kill}: a start with {before!r} kept did not go on there")
    steps = walk[start - 1:]
    sent = 0
    killed_at = time.monotonic() + rng.uniform(0, 0.25)
    while time.monotonic() < killed_at and sent < len(steps):
        game.line(steps[sent])
        sent += 1
        game.read_until(b"never", rng.uniform(0, 0.02))
    game.end(signal.SIGKILL)
    after = place_of(state)
    match = Record.match(after) if after is not None else None
    if before is not None and match is None:
        torn += 1
        print(f"FAIL: kill {kill}: the place holds {after!r}")
        break
    if match and not start <= int(match.group(1)) <= start + sent:
        torn += 1
        print(f"FAIL: kill {kill}: the place {after!r} was never reached from {start} in {sent} steps")
        break
    left = os.listdir(os.path.join(state, "dunmarrow"))
    if len(left) > 2:
        torn += 1
        print(f"FAIL: kill {kill}: files pile up beside the place: {left}")
        break
check(f"{kills} kills: every place kept was whole and really reached", torn == 0)
check(f"{kills} kills: every start went on at the place kept", resumed_wrong == 0)

finish()
