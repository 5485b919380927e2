#!/usr/bin/python3
"""Key press to echo as the X server sees it, the same way for any program's window: a
key pressed through XTEST, then the time until the server reports the first drawing
into the window or a window inside it (X DAMAGE, each rectangle reported). Prints one line per press, in
microseconds.

A window whose cursor blinks is damaged by the blink too: the damage seen while nobody
types tells the blink's phase, and each press falls well clear of its turns.

Presses come no faster than the game's line editor takes keys, about a hundred a second
(LineReadCadence in console/program/console.h): a key pressed sooner after the last one
waits in the key buffer for its turn, by design, and its time would be that wait. The
pause after each echo is that pace plus a random part, for every window measured alike.

    damage_echo.py WINDOW_ID PRESSES
"""
import random
import statistics
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import damage, xtest

BlinkPeriod = 0.256   # the console's blink phase; a window without a blink shows none
KeyPace = 0.010       # the line editor takes at most a key this often
ClearOfTurn = 0.060   # a press falls at least this far from a turn of the blink
EchoLimit = 2.0       # no echo within this is a failure


def windows_under(window):
    found = [window]
    for child in window.query_tree().children:
        found += windows_under(child)
    return found


def damages(dpy, until):
    """The times of the damage events that have come, and come before `until`
    (monotonic seconds)."""
    times = []
    while True:
        while dpy.pending_events() > 0:
            event = dpy.next_event()
            # The library gives each display a copy of the event's class: by name.
            if type(event).__name__ == "DamageNotify":
                times.append(time.monotonic())
        if time.monotonic() >= until:
            return times
        time.sleep(0.0002)


def main():
    dpy = display.Display()
    window = dpy.create_resource_object("window", int(sys.argv[1], 0))
    presses = int(sys.argv[2])
    dpy.damage_query_version()
    for part in windows_under(window):
        part.damage_create(damage.DamageReportRawRectangles)
    dpy.sync()
    keycode = dpy.keysym_to_keycode(XK.string_to_keysym("a"))

    # The blink's phase, from two seconds of nobody typing.
    idle = damages(dpy, time.monotonic() + 2.0)
    phase = statistics.median([t % BlinkPeriod for t in idle]) if len(idle) >= 4 else None

    for _ in range(presses):
        time.sleep(KeyPace + random.uniform(0.0, 0.064))
        if phase is not None:
            into = (time.monotonic() - phase) % BlinkPeriod
            if into < ClearOfTurn:
                time.sleep(ClearOfTurn - into)
            elif into > BlinkPeriod - 2 * ClearOfTurn:
                time.sleep(BlinkPeriod - into + ClearOfTurn)
        damages(dpy, time.monotonic())  # what came before the press does not count
        pressed = time.monotonic()
        xtest.fake_input(dpy, X.KeyPress, keycode)
        dpy.sync()
        shown = None
        while shown is None and time.monotonic() < pressed + EchoLimit:
            seen = damages(dpy, time.monotonic() + 0.0005)
            if seen:
                shown = seen[0]
        xtest.fake_input(dpy, X.KeyRelease, keycode)
        dpy.sync()
        if shown is None:
            sys.exit("no echo within %.1f s" % EchoLimit)
        print(round((shown - pressed) * 1e6))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
