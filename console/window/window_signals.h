// SIGINT and SIGTERM for the program in a window: the console's own handling, with
// SDL's left off. Until the window's event loop runs, either ends the process at once
// with exit code 0: nothing is shown yet that would need putting back, and the display
// may still be being tried. From then on each is a byte on a pipe, which the window's
// end watch (window_end.h) reads as a close request: no wake-up of the main thread
// that could wait on the X server. A signal the program was started with ignored
// (`trap ''`, a background job of a shell without job control) stays ignored.
//
// Process-wide: one window per process. Installed and removed on the main thread; the
// handlers run on any thread.
#pragma once

namespace console {

// Before the display is probed. False, with nothing changed, when no pipe can be had.
bool install_window_signals();

// The handling there was before back, then the pipe closed: a window that did not
// open, or one closed.
void remove_window_signals();

// As the event loop starts, or a watch over the display's start (display_start_watch.h):
// from now on a signal is a byte on the pipe.
void send_window_signals_to_pipe();

// A start that gave no window: from now on a signal ends the process at once again.
void end_process_on_window_signals();

// The pipe's read end (non-blocking), -1 when not installed.
int window_signal_fd();

}  // namespace console
