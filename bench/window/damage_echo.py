#!/usr/bin/python3
"""Key press to echo as the X server sees it, the same way for any program's window: a
key pressed through XTEST, then the X DAMAGE reports of drawing into the window (or a
window inside it, each rectangle reported), timed two ways:

  first   to the first report of any drawing at all, which may be a row drawn before
          the glyph is in it, or the cursor taken away;
  glyph   to the report after which a read of the window's pixels shows the typed
          glyph in its cell.

Prints one line per press, "FIRST GLYPH", in microseconds.

The glyph's cell is given as a column and a row of the window's text grid of COLUMNS x
ROWS cells, which fills the window but for an equal border on each side (xterm's inner
border; none in the game's window). What the cell shows with the glyph in it is read
once at the start: a press, then, once it has settled, the cell read. Each timed press
is followed by a BackSpace that takes the glyph away again, so that every press lands
in the same cell.

A read is made only after a report of drawing that touches the cell, and the time is
that report's: the read only confirms what the report says was drawn. Where the server
reported more drawing in the cell while the read was on its way, the glyph is timed at
the read's answer instead, which bounds it from above.

A window whose cursor blinks is damaged by the blink too: the damage seen while nobody
types tells the blink's phase, and each press falls well clear of its turns.

Presses come no faster than the game's line editor takes keys, about a hundred a second
(LineReadCadence in console/program/console.h): a key pressed sooner after the last one
waits in the key buffer for its turn, by design, and its time would be that wait. The
pause after each echo is that pace plus a random part, for every window measured alike.

    damage_echo.py WINDOW_ID PRESSES COLUMNS ROWS COLUMN ROW
"""
import random
import select
import statistics
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import damage, xtest

BlinkPeriod = 0.256   # the console's blink phase; a window without a blink shows none
KeyPace = 0.010       # the line editor takes at most a key this often
ClearOfTurn = 0.060   # a press falls at least this far from a turn of the blink
EchoLimit = 2.0       # no echo within this is a failure
Settle = 0.300        # an echo is surely drawn, whole, this long after its press


def windows_under(window, x=0, y=0):
    """The window and every window inside it, each with its offset in the window."""
    found = [(window, x, y)]
    for child in window.query_tree().children:
        geometry = child.get_geometry()
        found += windows_under(child, x + geometry.x, y + geometry.y)
    return found


class Cell:
    """The glyph's cell in the window, and a read of its pixels."""

    def __init__(self, window, columns, rows, column, row):
        geometry = window.get_geometry()
        width = geometry.width // columns
        height = geometry.height // rows
        self.window = window
        self.x = (geometry.width - columns * width) // 2 + column * width
        self.y = (geometry.height - rows * height) // 2 + row * height
        self.width = width
        self.height = height

    def touched_by(self, x, y, width, height):
        return (x < self.x + self.width and self.x < x + width and
                y < self.y + self.height and self.y < y + height)

    def read(self):
        return self.window.get_image(self.x, self.y, self.width, self.height, X.ZPixmap, 0xFFFFFFFF).data


class Reports:
    """The damage reports as they come, each batch timed when it was read off the
    connection."""

    def __init__(self, dpy, parts, cell):
        self.dpy = dpy
        self.offsets = {part.id: (x, y) for part, x, y in parts}
        self.cell = cell

    def batch(self):
        """(time, any drawing, drawing in the cell) for what has come by now."""
        count = self.dpy.pending_events()
        now = time.monotonic()
        drawn = in_cell = False
        for _ in range(count):
            event = self.dpy.next_event()
            # The library gives each display a copy of the event's class: by name.
            if type(event).__name__ != "DamageNotify":
                continue
            drawn = True
            x, y = self.offsets.get(event.drawable.id, (0, 0))
            area = event.area
            in_cell = in_cell or self.cell.touched_by(x + area.x, y + area.y, area.width, area.height)
        return now, drawn, in_cell

    def times_until(self, until):
        """The times of the batches with drawing in them, until `until` (monotonic)."""
        times = []
        while True:
            now, drawn, _ = self.batch()
            if drawn:
                times.append(now)
            if now >= until:
                return times
            self.wait(until - now)

    def wait(self, seconds):
        """Until the server sends something, or `seconds` pass: blocked on the
        connection, so that a report is timed the moment it comes."""
        select.select([self.dpy], [], [], max(0.0, seconds))


def press(dpy, keycode):
    xtest.fake_input(dpy, X.KeyPress, keycode)
    dpy.sync()


def release(dpy, keycode):
    xtest.fake_input(dpy, X.KeyRelease, keycode)
    dpy.sync()


def settled_read(dpy, reports, cell, keycode):
    """The cell as it shows once the key's echo has settled."""
    press(dpy, keycode)
    release(dpy, keycode)
    reports.times_until(time.monotonic() + Settle)
    return cell.read()


def time_echo(reports, cell, glyph, pressed):
    """(first, glyph) in seconds after `pressed`, or None past EchoLimit."""
    first = None
    while time.monotonic() < pressed + EchoLimit:
        seen, drawn, in_cell = reports.batch()
        if drawn and first is None:
            first = seen
        while in_cell:
            shows = cell.read() == glyph
            answered, _, in_cell_meanwhile = reports.batch()
            if shows:
                return first - pressed, (answered if in_cell_meanwhile else seen) - pressed
            seen, in_cell = answered, in_cell_meanwhile
        if not drawn:
            reports.wait(pressed + EchoLimit - time.monotonic())
    return None


def wait_until_gone(reports, cell, glyph):
    until = time.monotonic() + EchoLimit
    while cell.read() == glyph:
        if time.monotonic() >= until:
            sys.exit("the BackSpace took no glyph away within %.1f s" % EchoLimit)
        reports.times_until(time.monotonic() + 0.001)


def main():
    dpy = display.Display()
    window = dpy.create_resource_object("window", int(sys.argv[1], 0))
    presses = int(sys.argv[2])
    columns, rows, column, row = (int(value) for value in sys.argv[3:7])
    dpy.damage_query_version()
    parts = windows_under(window)
    for part, _, _ in parts:
        part.damage_create(damage.DamageReportRawRectangles)
    dpy.sync()
    cell = Cell(window, columns, rows, column, row)
    reports = Reports(dpy, parts, cell)
    key = dpy.keysym_to_keycode(XK.string_to_keysym("a"))
    backspace = dpy.keysym_to_keycode(XK.string_to_keysym("BackSpace"))

    # The blink's phase, from two seconds of nobody typing.
    idle = reports.times_until(time.monotonic() + 2.0)
    phase = statistics.median([t % BlinkPeriod for t in idle]) if len(idle) >= 4 else None

    # What the cell shows with the glyph in it, and that the BackSpace takes it away.
    glyph = settled_read(dpy, reports, cell, key)
    if settled_read(dpy, reports, cell, backspace) == glyph:
        sys.exit("the cell at column %d, row %d shows the same with the glyph and without" % (column, row))

    for _ in range(presses):
        time.sleep(KeyPace + random.uniform(0.0, 0.064))
        if phase is not None:
            into = (time.monotonic() - phase) % BlinkPeriod
            if into < ClearOfTurn:
                time.sleep(ClearOfTurn - into)
            elif into > BlinkPeriod - 2 * ClearOfTurn:
                time.sleep(BlinkPeriod - into + ClearOfTurn)
        reports.batch()  # what came before the press does not count
        pressed = time.monotonic()
        press(dpy, key)
        echo = time_echo(reports, cell, glyph, pressed)
        release(dpy, key)
        if echo is None:
            sys.exit("no echo within %.1f s" % EchoLimit)
        print("%d %d" % (round(echo[0] * 1e6), round(echo[1] * 1e6)))
        sys.stdout.flush()
        time.sleep(KeyPace)
        press(dpy, backspace)
        release(dpy, backspace)
        wait_until_gone(reports, cell, glyph)


if __name__ == "__main__":
    main()
