#!/usr/bin/env python3
"""A display server that is none: listens on a local socket, as an X server or a Wayland
compositor would, and on each connection it accepts

    silent          stays silent, holding it open
    hangup          hangs up at once
    x-stall         answers X's connection setup with a success whose length says
                    a quarter megabyte follows, then stays silent
    x-drip          answers X's connection setup with a success, a byte every 100 ms
    wayland-stall   answers the first round trip (wl_display.sync) with a compositor's
                    globals and its done event, then stays silent

Prints "accepted" for each connection, and removes its socket when ended by SIGTERM.

    fake_display.py PATH MODE
"""
import os
import signal
import socket
import struct
import sys
import threading
import time

path, mode = sys.argv[1], sys.argv[2]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(16)


def end(*_):
    os.unlink(path)
    os._exit(0)


def receive(connection, size):
    data = b""
    while len(data) < size:
        got = connection.recv(size - len(data))
        if not got:
            raise ConnectionError
        data += got
    return data


def hold(connection):
    while connection.recv(4096):
        pass


# The 8 bytes that begin an X server's answer: Success, protocol 11.0, and the length
# in 4-byte words of what follows.
def x_success(words):
    return struct.pack("<BBHHH", 1, 0, 11, 0, words)


def x_stall(connection):
    receive(connection, 12)
    connection.sendall(x_success(0xFFFF))
    hold(connection)


def x_drip(connection):
    receive(connection, 12)
    for byte in x_success(2000) + bytes(8000):
        connection.sendall(bytes([byte]))
        time.sleep(0.1)
    hold(connection)


def wayland_string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def wayland_event(object_id, opcode, payload):
    return struct.pack("=II", object_id, (8 + len(payload)) << 16 | opcode) + payload


def wayland_stall(connection):
    data, answered = b"", False
    while True:
        got = connection.recv(4096)
        if not got:
            return
        data += got
        while len(data) >= 8:
            object_id, word = struct.unpack("=II", data[:8])
            size, opcode = word >> 16, word & 0xFFFF
            if size < 8 or len(data) < size:
                break
            message, data = data[:size], data[size:]
            if object_id != 1 or answered:
                continue
            new_id = struct.unpack("=I", message[8:12])[0]
            if opcode == 1:  # get_registry: the globals of a compositor
                for name, (interface, version) in enumerate(
                        [("wl_compositor", 4), ("wl_shm", 1), ("xdg_wm_base", 2), ("wl_seat", 5)], 1):
                    connection.sendall(wayland_event(new_id, 0, struct.pack("=I", name) +
                                                     wayland_string(interface) + struct.pack("=I", version)))
            elif opcode == 0:  # sync: done, and then nothing more
                connection.sendall(wayland_event(new_id, 0, struct.pack("=I", 1)) +
                                   wayland_event(1, 1, struct.pack("=I", new_id)))
                answered = True


def serve(connection):
    try:
        {"x-stall": x_stall, "x-drip": x_drip, "wayland-stall": wayland_stall}[mode](connection)
    except (ConnectionError, OSError):
        pass
    connection.close()


signal.signal(signal.SIGTERM, end)
held = []
while True:
    connection, _ = server.accept()
    print("accepted", flush=True)
    if mode == "hangup":
        connection.close()
    elif mode == "silent":
        held.append(connection)
    else:
        threading.Thread(target=serve, args=(connection,), daemon=True).start()
