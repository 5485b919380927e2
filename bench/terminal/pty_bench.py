#!/usr/bin/env python3
"""Measures a program on the terminal presentation in a pseudo-terminal of 80 x 25 that
this script opens itself: start to first complete screen and the bytes written until
then, echo latency, idle CPU at the
prompt and at a key wait, peak resident memory, and the bytes of two redraws.

Usage: [PTY_BENCH_ECHOES=N] pty_bench.py PROGRAM [game|echo] [RAW_ECHO [EARLIER_PROGRAM]]
"game" is Dunmarrow (its introduction, a prompt, HELP for a key wait, NORTH for a move);
"echo" is the test program tests/terminal/terminal_echo.
With RAW_ECHO (bench/terminal/raw_echo), the echo is also measured, in the same run and
the same way, for that byte echo (the limit of the pseudo-terminal) and for Debian's
vim -u NONE -N in insert mode, and the game's echo is given as a ratio to each; with
EARLIER_PROGRAM (another build of the game), for that build too. The programs run side
by side and their samples are taken in rounds, one program after the other, so that a
load that comes and goes weighs on each alike.
"""
import fcntl
import os
import random
import select
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

program = sys.argv[1]
kind = sys.argv[2] if len(sys.argv) > 2 else "game"
raw_echo = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
earlier = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
FIRST_SCREEN = b"continue...." if kind == "game" else b"Echo ready"


class Run:
    def __init__(self, argv=None, cwd=None):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {"TERM": "xterm-256color", "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        self.started = time.monotonic()
        self.process = subprocess.Popen(
            argv or [program], cwd=cwd, stdin=slave, stdout=slave, stderr=slave, env=env, start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.output = b""

    def read(self, timeout):
        """Reads what arrives within `timeout` seconds; returns (bytes, arrival time)."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return b"", None
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return b"", None
        self.output += data
        return data, time.monotonic()

    def read_until(self, marker, timeout=5.0):
        """Reads until `marker` is in the output read since the call; the time it came."""
        seen = b""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            data, when = self.read(deadline - time.monotonic())
            seen += data
            if marker in seen:
                return when
        raise RuntimeError(f"never saw {marker!r}")

    def quiet(self, period=0.15):
        """Reads until nothing has come for `period` seconds; the bytes read."""
        total = 0
        while True:
            data, _ = self.read(period)
            if not data:
                return total
            total += len(data)

    def type(self, text):
        os.write(self.master, text)

    def cpu_seconds(self):
        total = 0
        for task in os.listdir(f"/proc/{self.process.pid}/task"):
            with open(f"/proc/{self.process.pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        return total / 1e9

    def peak_rss_kib(self):
        with open(f"/proc/{self.process.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def idle_cpu_percent(self, seconds=10.0):
        before = self.cpu_seconds()
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.read(end - time.monotonic())
        return 100.0 * (self.cpu_seconds() - before) / seconds

    def end(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
        os.close(self.master)


def to_prompt(run):
    run.read_until(FIRST_SCREEN)
    if kind == "game":
        run.quiet()
        run.type(b" ")  # past the introduction
        run.read_until(b"Dunmarrow")
    run.quiet()


def report(figure, target, value, unit):
    """One line: figure | target | median | command."""
    command = " ".join(["bench/terminal/pty_bench.py"] + sys.argv[1:])
    print(f"{figure} | {target} | {value:.2f} {unit} | {command}", flush=True)


# Start to the first complete screen, five runs, and the bytes written until the
# program is quiet there: the first screen alone, no other drawn before it.
starts = []
start_bytes = []
for _ in range(5):
    run = Run()
    seen = run.read_until(FIRST_SCREEN)
    starts.append(1000 * (seen - run.started))
    run.quiet()
    start_bytes.append(len(run.output))
    run.end()
report("start to first complete screen", "<= 100 ms", statistics.median(starts), "ms")
report("bytes written at start, to the first screen", "one screen", statistics.median(start_bytes), "bytes")

run = Run()
to_prompt(run)

# Echoes timed for each program, ten a round; PTY_BENCH_ECHOES=2000 for an A/B of two
# builds under load, where 200 leave the medians to chance.
Samples = int(os.environ.get("PTY_BENCH_ECHOES", "200"))
Rounds = max(1, Samples // 10)


def echo_latencies(run, samples, seed):
    """A byte written, its echo read back; Backspace between samples. The pause before
    each sample is random so the samples do not lock to any rhythm of the program."""
    latencies = []
    random.seed(seed)
    for _ in range(samples):
        time.sleep(random.uniform(0.0, 0.05))
        sent = time.monotonic()
        run.type(b"x")
        latencies.append(1000 * (run.read_until(b"x") - sent))
        run.type(b"\x7f")
        run.quiet(0.06)
    return latencies


def percentile_99(values):
    return sorted(values)[int(0.99 * len(values)) - 1]


# The same harness, in the same run, on the pty's own limit, a native editor and an
# earlier build of the game. Each runs in a folder of its own: vim leaves a swap file
# where it runs when it is ended.
peers = []
folders = []
if raw_echo:
    peers.append(("raw byte echo", [raw_echo], b"Echo ready", b""))
    peers.append(("vim -u NONE -N, insert mode", ["vim", "-u", "NONE", "-N"], b"~", b"i"))
if earlier:
    peers.append(("the earlier build", [earlier], None, None))
others = {}
for name, argv, ready, enter in peers:
    folder = tempfile.TemporaryDirectory()
    folders.append(folder)
    other = Run(argv, cwd=folder.name)
    if ready is None:
        to_prompt(other)
    else:
        other.read_until(ready)
        other.quiet()
        other.type(enter)
        other.quiet()
    others[name] = (other, [])

latencies = []
# The order turns each round, so that none is always first after the others' pauses:
# with a fixed order, two builds timed under load gave 0.48 x one way round and 1.59 x
# with their places swapped.
measured = [(run, latencies)] + list(others.values())
for round_number in range(Rounds):
    turn = round_number % len(measured)
    for program_run, values in measured[turn:] + measured[:turn]:
        values += echo_latencies(program_run, Samples // Rounds, round_number)
for other, _ in others.values():
    other.end()
for folder in folders:
    folder.cleanup()

report("echo latency", "<= 1 ms, and no slower than vim", statistics.median(latencies), "ms")
report("echo latency, 99th percentile", "<= 5 ms", percentile_99(latencies), "ms")
report("echo latency, fastest", "-", min(latencies), "ms")
# The game's echo beside the pty's own limit, and beside vim's (which reads and echoes on
# one thread): at most half as slow again as the first, and a fifth faster than the other.
RatioTargets = {"raw byte echo": "<= 1.5", "vim -u NONE -N, insert mode": "<= 0.8"}
for name, (_, values) in others.items():
    report(f"echo latency of {name}", "-", statistics.median(values), "ms")
    report(f"echo latency of {name}, 99th percentile", "-", percentile_99(values), "ms")
    report(f"echo latency, Dunmarrow / {name}, medians", RatioTargets.get(name, "-"),
           statistics.median(latencies) / statistics.median(values), "x")

report("idle CPU at the prompt, 10 s", "<= 0.5 %", run.idle_cpu_percent(), "% of a core")

# Bytes of redraws, counted from Enter until the terminal is quiet.
command = b"xyzzy" if kind == "game" else b""
run.type(command)
run.quiet()
run.type(b"\r")
report("bytes, redraw after a command that changes nothing", "<= 300", run.quiet(0.3), "bytes")
if kind == "game":
    run.type(b"north")
    run.quiet()
    run.type(b"\r")
    report("bytes, redraw after a move (typed echo apart)", "changed rows", run.quiet(0.3), "bytes")

run.type(b"help\r" if kind == "game" else b"wait\r")
run.quiet(0.3)
report("idle CPU at a key wait, 10 s", "<= 0.5 %", run.idle_cpu_percent(), "% of a core")
report("peak resident memory (VmHWM)", "<= 8 MB", run.peak_rss_kib() / 1024, "MiB")
run.end()
