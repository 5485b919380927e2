#!/usr/bin/env python3
"""The Windows console presentation under Wine on a pseudo-terminal of 80 x 25 that this
script opens itself (Wine's console on a Unix terminal): start to the first screen, the
introduction's last line written; and a typed key to its echo, the first bytes Wine's
console writes after the key, at the first location's prompt, the key a letter and a
Backspace by turns so that the line never fills.

    console_echo.py STARTS PRESSES COMMAND...

Prints "start MS" for each start and "echo US" for each key.
"""
import fcntl
import os
import random
import select
import struct
import subprocess
import sys
import termios
import time

starts, presses, command = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
EchoLimit = 2.0


class Run:
    def __init__(self):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color")
        env.pop("DISPLAY", None)
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave, env=env,
                                        start_new_session=True,
                                        preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.output = b""

    def read(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return b""
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return b""
        self.output += data
        return data

    def wait_for(self, text, limit=60.0):
        deadline = time.monotonic() + limit
        while text not in self.output:
            if time.monotonic() > deadline:
                sys.exit("never written: %r" % text)
            self.read(0.05)
        return time.monotonic()

    def drain(self, quiet):
        """Reads until nothing has come for `quiet` seconds."""
        while self.read(quiet):
            pass

    def end(self):
        os.write(self.master, b"\x03")
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.master)


for number in range(starts):
    run = Run()
    shown = run.wait_for(b"continue....")
    print("start %.1f" % ((shown - run.started) * 1000))
    if number == starts - 1 and presses:
        os.write(run.master, b"\r")
        run.wait_for(b"You stand on a road")
        run.drain(0.3)
        for press in range(presses):
            time.sleep(0.010 + random.uniform(0.0, 0.064))
            run.drain(0.0)
            key = b"a" if press % 2 == 0 else b"\x7f"
            pressed = time.monotonic()
            os.write(run.master, key)
            if not run.read(EchoLimit):
                sys.exit("no echo within %.1f s" % EchoLimit)
            print("echo %d" % round((time.monotonic() - pressed) * 1e6))
            run.drain(0.02)
    run.end()
    sys.stdout.flush()
