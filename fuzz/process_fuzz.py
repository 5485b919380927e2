#!/usr/bin/env python3
"""The whole program fuzzed from outside, a seeded run at a time: the game in a terminal
(a pseudo-terminal of its own) or as plain text (pipes), sent random bytes, escape
sequences, commands, pastes, resizes, stops, stalls of its output and signals, then
ended by a signal, Ctrl+C or the end of its input. A run fails on a hang (no end within
EndLimit seconds of being told), a crash (death by a signal), a sanitizer's report, a
terminal left changed (its modes, the alternate screen, the cursor, autowrap) or an
exit code other than 0; each run prints its seed, and a failed one how to run it again
and the last of what it did, since a failure that came of timing may not come again
(PROCESS_FUZZ_TRACE=1 prints what every run does).

The fixed seeds run first, every time; then fresh ones until the time is spent.

    process_fuzz.py PROGRAM [--seconds 60] [--seed N]...
"""
import argparse
import fcntl
import os
import pty
import random
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

FixedSeeds = [1, 2, 3, 4]
EndLimit = 5.0  # seconds from being told to end to its exit: past it, a hang
Steps = 200  # at most, each a moment apart, chosen by the seed as everything else is
RunLength = 4.0  # seconds of them at most, before the end is asked for
TraceShownAtFailure = 30  # lines of what a failed run did

Commands = ["look", "north", "south", "east", "west", "help", "examine body", "xyzzy", "go w", ""]
Escapes = [
    b"\x1b[A", b"\x1b[B", b"\x1b[1;5D", b"\x1bOP", b"\x1b[15~", b"\x1b[200~", b"\x1b[201~", b"\x1b[I", b"\x1b[O",
    b"\x1b[<0;10;5M", b"\x1b[M !!", b"\x1b]11;rgb:0000/0000/0000\x07", b"\x1bP1$r0m\x1b\\", b"\x1b[97;5u",
    b"\x1b[?1;2c", b"\x1b[12;40R", b"\x1b[", b"\x1b", b"\x1b[999999999999;1H", b"\x9b1;2A",
]


def random_bytes(rng, size):
    return bytes(rng.getrandbits(8) for _ in range(size))


def escape_sequence(rng):
    if rng.random() < 0.3:  # one of any shape: parameters, intermediates, a final byte
        body = bytes(rng.choice(b"0123456789;:<=>? !\"#") for _ in range(rng.randrange(0, 40)))
        return b"\x1b[" + body + bytes([rng.randrange(0x40, 0x7F)])
    return rng.choice(Escapes)


def paste(rng):
    lines = [rng.choice(Commands).encode() for _ in range(rng.randrange(1, 200))]
    text = rng.choice([b"\r", b"\n", b"\r\n"]).join(lines)
    return b"\x1b[200~" + text + b"\x1b[201~" if rng.random() < 0.5 else text


def state_of(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return ""


def wait_for_exit(process, limit):
    try:
        return process.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        return None


class Run:
    def __init__(self, program, seed, workdir):
        self.program, self.seed, self.rng = program, seed, random.Random(seed)
        self.stderr_path = os.path.join(workdir, f"stderr.{seed}")
        self.problems = []
        self.events = []  # what the run did, each with its time
        self.output = bytearray()
        self.presentation = self.ending = "nothing"
        self.ended_by_itself = 0  # the signal that may end a game already ending

    def fail(self, text):
        self.problems.append(text)

    def environment(self):
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        environment.update(TERM="xterm-256color", LANG=self.rng.choice(["C.UTF-8", "C", "en_US.ISO-8859-15"]))
        return environment

    # ---- The terminal: a pseudo-terminal whose other end is ours ----

    def terminal(self):
        master, slave = pty.openpty()
        self.resize(master, 25, 80)
        before = termios.tcgetattr(slave)
        with open(self.stderr_path, "wb") as stderr:
            process = subprocess.Popen([self.program, "--terminal"], stdin=slave, stdout=slave, stderr=stderr,
                                       env=self.environment(), start_new_session=True,
                                       preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.set_blocking(master, False)
        # Input goes only to a game that holds the terminal: before, and while it stands
        # stopped, the terminal's own Ctrl+C and Ctrl+\ would end it, as they end any
        # program.
        holds = lambda: termios.tcgetattr(slave)[6][termios.VINTR] in (b"\0", 0)
        taken_by = time.monotonic() + 10
        while not holds() and process.poll() is None and time.monotonic() < taken_by:
            self.read_from(master)
            time.sleep(0.01)
        if not holds() and process.poll() is None:
            self.fail("the terminal never taken")
        self.ending = self.rng.choice(["SIGTERM", "SIGHUP", "SIGINT", "Ctrl+C"])
        end = time.monotonic() + RunLength
        reading = True
        for _ in range(self.rng.randrange(20, Steps)):
            if time.monotonic() > end or process.poll() is not None:
                break
            if reading:
                self.read_from(master)
            action = self.rng.random()
            if action < 0.25:
                self.type_in(master, random_bytes(self.rng, self.rng.randrange(1, 64)), holds)
            elif action < 0.45:
                self.type_in(master, escape_sequence(self.rng), holds)
            elif action < 0.60:
                self.type_in(master, self.rng.choice(Commands).encode() + b"\r", holds)
            elif action < 0.67:
                self.type_in(master, paste(self.rng), holds)
            elif action < 0.77:
                self.resize(master, self.rng.choice([1, 2, 10, 24, 25, 50, 300]),
                            self.rng.choice([1, 20, 79, 80, 132, 500]))
            elif action < 0.83:
                self.stop_and_continue(process)
            elif action < 0.90:
                reading = not reading  # a terminal that stops taking output, and takes it again
                self.trace("reading" if reading else "not reading")
            time.sleep(self.rng.choice([0, 0.001, 0.01, 0.05]))
        self.trace("ended by", self.ending, *([] if process.poll() is None else ["(the game had ended already)"]))
        self.read_from(master)
        if process.poll() is None:
            process.send_signal(signal.SIGCONT)
            if self.ending == "Ctrl+C":
                self.send(master, b"\x03")
            else:
                # A game that has given the terminal back is on its way out already (a
                # Ctrl+C among the bytes, say), its handlers gone: this signal may end it.
                if re.findall(rb"\x1b\[\?1049([hl])", bytes(self.output))[-1:] == [b"l"]:
                    self.ended_by_itself = getattr(signal, self.ending)
                    self.trace("the game gave the terminal back first")
                process.send_signal(getattr(signal, self.ending))
        code = self.await_end(process, lambda: self.read_from(master))
        after = termios.tcgetattr(slave)
        if code is not None and after != before:
            self.fail("the terminal's modes changed")
        if code is not None:
            self.check_screen_given_back()
        os.close(master)
        os.close(slave)
        return code

    def type_in(self, master, data, holds):
        if holds():
            self.trace("typed", data[:40])
            self.send(master, data)

    def trace(self, *what):
        line = " ".join([f"{time.monotonic():.3f}"] + [str(part) for part in what])
        self.events.append(line)
        if os.environ.get("PROCESS_FUZZ_TRACE"):
            print(f"  {line}", flush=True)

    def resize(self, master, rows, columns):
        self.trace("resized", rows, columns)
        fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def send(self, fd, data):
        try:
            os.write(fd, data[:4096])
        except (BlockingIOError, OSError):
            pass

    def read_from(self, fd):
        while select.select([fd], [], [], 0)[0]:
            try:
                data = os.read(fd, 65536)
            except OSError:
                return
            if not data:
                return
            self.output += data

    def stop_and_continue(self, process):
        self.trace("stopped and continued")
        process.send_signal(self.rng.choice([signal.SIGTSTP, signal.SIGSTOP]))
        time.sleep(self.rng.choice([0.01, 0.1]))
        process.send_signal(signal.SIGCONT)

    def check_screen_given_back(self):
        text = bytes(self.output)
        for mode, wanted, name in [(b"1049", b"l", "the alternate screen left"), (b"25", b"h", "the cursor shown"),
                                   (b"7", b"h", "autowrap on"), (b"2004", b"l", "bracketed paste off")]:
            switches = re.findall(rb"\x1b\[\?" + mode + rb"([hl])", text)
            if switches and switches[-1] != wanted:
                self.fail(f"not {name} at the end")

    # ---- Plain text: hostile standard input, a reader that stalls ----

    def plain(self):
        rng = self.rng
        pieces = []
        for _ in range(rng.randrange(1, 40)):
            kind = rng.random()
            if kind < 0.3:
                pieces.append(rng.choice(Commands).encode() + rng.choice([b"\n", b"\r\n"]))
            elif kind < 0.5:
                pieces.append(random_bytes(rng, rng.randrange(1, 512)))
            elif kind < 0.6:
                pieces.append(b"\x00" * rng.randrange(1, 100) + b"\n")
            elif kind < 0.7:
                pieces.append(b"x" * rng.randrange(1000, 200000))  # a line far past any the game takes
            elif kind < 0.75:
                pieces.append(b"\xff\xfe\xc3\x28\xe2\x82" * rng.randrange(1, 50) + b"\n")  # no UTF-8
            elif kind < 0.8:
                pieces.append(b"\x07" * rng.randrange(1, 400) + b"\n")  # bells, which no pause may follow
            else:
                pieces.append(paste(rng))
        data = b"".join(pieces)
        with open(self.stderr_path, "wb") as stderr:
            process = subprocess.Popen([self.program, "--plain"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=stderr, env=self.environment(), start_new_session=True)
        os.set_blocking(process.stdin.fileno(), False)
        os.set_blocking(process.stdout.fileno(), False)
        self.ending = rng.choice(["SIGTERM", "SIGHUP", "SIGINT", "the input's end"])
        sent, end, reading = 0, time.monotonic() + RunLength, True
        for _ in range(rng.randrange(20, Steps)):
            if time.monotonic() > end or process.poll() is not None:
                break
            if sent < len(data):
                try:
                    sent += os.write(process.stdin.fileno(), data[sent:sent + 65536])
                except (BlockingIOError, BrokenPipeError):
                    pass
            if reading:
                self.read_from(process.stdout.fileno())
            action = rng.random()
            if action < 0.1:
                reading = not reading
                self.trace("reading" if reading else "not reading")
            elif action < 0.15:
                self.stop_and_continue(process)
            time.sleep(rng.choice([0.001, 0.01, 0.05]))
        if process.poll() is None:
            process.send_signal(signal.SIGCONT)
            if self.ending == "the input's end":
                process.stdin.close()
            else:
                process.send_signal(getattr(signal, self.ending))
        return self.await_end(process, lambda: self.read_from(process.stdout.fileno()))

    # ---- The end ----

    def await_end(self, process, read):
        limit = time.monotonic() + EndLimit
        while process.poll() is None and time.monotonic() < limit:
            read()
            time.sleep(0.01)
        code = process.poll()
        self.trace("ended with", code)
        read()  # what it wrote last
        if code is None:
            self.fail(f"no end within {EndLimit:.0f} s of {self.ending} (state {state_of(process.pid)})")
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        elif code < 0 and -code != self.ended_by_itself:
            self.fail(f"ended by signal {signal.Signals(-code).name}")
        elif code != 0:
            self.fail(f"exit code {code}")
        return code

    def go(self):
        self.presentation = self.rng.choice(["terminal", "plain"])
        getattr(self, self.presentation)()
        with open(self.stderr_path, "rb") as stderr:
            said = stderr.read().decode(errors="replace")
        if re.search(r"Sanitizer|runtime error", said):
            self.fail("a sanitizer's report:\n" + said)
        return not self.problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--seed", type=int, action="append", help="run only these seeds")
    arguments = parser.parse_args()
    seeds = arguments.seed or FixedSeeds
    give_up = time.monotonic() + arguments.seconds
    failed = 0
    with tempfile.TemporaryDirectory() as workdir:
        runs = 0
        while True:
            if runs < len(seeds):
                seed = seeds[runs]
            elif arguments.seed or time.monotonic() + RunLength + EndLimit > give_up:
                break
            else:
                seed = random.SystemRandom().randrange(1, 2**32)
            runs += 1
            run = Run(arguments.program, seed, workdir)
            ok = run.go()
            print(f"seed {seed}: {run.presentation}, ended by {run.ending}: {'ok' if ok else 'FAIL'}", flush=True)
            for problem in run.problems:
                print(f"  {problem}", flush=True)
            if not ok:
                failed += 1
                print(f"  again: {sys.argv[0]} {arguments.program} --seed {seed}", flush=True)
                print("  what it did last:", flush=True)
                for line in run.events[-TraceShownAtFailure:]:
                    print(f"    {line}", flush=True)
    print(f"{runs} runs, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
