#!/usr/bin/env python3
"""A display server that is none: listens on a local socket, as an X server or a Wayland
compositor would, accepts each connection and then stays silent, holding it open
(`silent`), or hangs up at once (`hangup`). Prints "accepted" for each connection, and
removes its socket when ended by SIGTERM.

    fake_display.py PATH silent|hangup
"""
import os
import signal
import socket
import sys

path, mode = sys.argv[1], sys.argv[2]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(16)


def end(*_):
    os.unlink(path)
    sys.exit(0)


signal.signal(signal.SIGTERM, end)
held = []
while True:
    connection, _ = server.accept()
    print("accepted", flush=True)
    if mode == "hangup":
        connection.close()
    else:
        held.append(connection)
