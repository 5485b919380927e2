#!/usr/bin/env python3
"""The player's cursor shape given back, drilled on the real game in a pseudo-terminal
that plays the terminal: one that answers the game's DECRQSS query for its shape, as
xterm and urxvt can, and ones that do not. The game asks before its first screen and
never waits for the answer; the answer types no key; where it came, the game's
underline is asked for and that exact shape is given back at the end; in xterm and urxvt
without an answer the shape is never touched (DECSCUSR 0 is a blinking block there);
in the other families DECSCUSR 0, their reset to the user's own shape, ends the game;
the Linux console is asked nothing.

    cursor_shape_drill.py PROGRAM
"""
import fcntl
import os
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

from drill_checks import check, finish

program = sys.argv[1]
Query = b"\x1bP$q q\x1b\\"
Shape = re.compile(rb"\x1b\[([0-9]) q")
# Variables that place a terminal in a family; each case sets its own.
Placing = ("TMUX", "XTERM_VERSION", "VTE_VERSION", "KONSOLE_VERSION", "COLORTERM", "DISPLAY", "WAYLAND_DISPLAY")


class Game:
    """The game in a terminal of 80 x 25 cells of its own, its controlling terminal."""

    def __init__(self, state, names):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

        def own_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        env = {k: v for k, v in os.environ.items() if k not in Placing}
        env.update(XDG_STATE_HOME=state, LANG="C.UTF-8", **names)
        self.process = subprocess.Popen([program, "--terminal"], stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                                        preexec_fn=own_terminal, env=env)
        os.close(slave)
        self.output = b""

    def read_for(self, seconds, until=None):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and not (until and until in self.output):
            ready, _, _ = select.select([self.master], [], [], 0.02)
            if ready:
                try:
                    self.output += os.read(self.master, 65536)
                except OSError:
                    break
        return until is None or until in self.output

    def send(self, data):
        os.write(self.master, data)

    def end(self):
        try:
            code = self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            code = self.process.wait()
        self.read_for(0.2)
        os.close(self.master)
        return code, self.process.stderr.read().decode(errors="replace")


def shapes(output):
    return [int(n) for n in Shape.findall(output)]


def drill(what, names, answer, last_shape, underline):
    """Plays the introduction, one command and the end; `answer` is what the terminal
    answers the query with, half a second after the first screen (None: nothing)."""
    with tempfile.TemporaryDirectory() as state:
        game = Game(state, names)
        asked = game.read_for(5, Query)
        if last_shape is None:
            game.read_for(5, b"continue")
            check(f"{what}: no shape asked", not asked and Query not in game.output)
        else:
            check(f"{what}: the shape asked", asked)
            check(f"{what}: the first screen drawn, not held for an answer", game.read_for(5, b"continue"))
        if answer is not None:
            game.read_for(0.5)
            before = game.output
            check(f"{what}: no shape changed before the answer", shapes(before) == [], shapes(before))
            game.send(answer)
            game.read_for(0.5)
            check(f"{what}: the answer typed no key (the introduction still waits)", b"small town" not in game.output)
        game.send(b"\r")
        check(f"{what}: the first scene and its prompt", game.read_for(5, b"small town"))
        game.read_for(0.3)
        game.send(b"quit\r")
        check(f"{what}: the end prompt", game.read_for(5, b"Press any key to continue"))
        game.read_for(0.2)
        game.send(b"a")
        code, errors = game.end()
        check(f"{what}: exit code 0", code == 0, f"(got {code}) {errors}")
        seen = shapes(game.output)
        check(f"{what}: the underline asked for" if underline else f"{what}: no underline asked for",
              (3 in seen) == underline, seen)
        if last_shape in (None, "untouched"):
            check(f"{what}: the shape never changed", seen == [], seen)
        else:
            check(f"{what}: shape {last_shape} given back at the end", seen[-1:] == [last_shape], seen)
        check(f"{what}: no sanitizer report", "Sanitizer" not in errors, errors)


xterm = {"TERM": "xterm-256color", "XTERM_VERSION": "XTerm(379)"}
drill("xterm that answers a steady block", xterm, b"\x1bP1$r2 q\x1b\\", 2, True)
drill("xterm that does not answer", xterm, None, "untouched", False)
drill("urxvt that answers a steady underline", {"TERM": "rxvt-unicode-256color"}, b"\x1bP1$r4 q\x1b\\", 4, True)
drill("urxvt that does not answer", {"TERM": "rxvt-unicode-256color"}, None, "untouched", False)
drill("VTE that does not answer", {"TERM": "xterm-256color", "VTE_VERSION": "7600"}, None, 0, True)
drill("kitty that answers a steady bar", {"TERM": "xterm-kitty"}, b"\x1bP1$r6 q\x1b\\", 6, True)
drill("the Linux console", {"TERM": "linux"}, None, None, False)

finish()
