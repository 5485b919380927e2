// The signals a terminal program must answer, caught through the platform layer
// (console/posix/process_signals.h), whose wake pipe the event loop waits on; whether
// job control can stop the game; and the last-moment restore of the terminal when the
// process dies of a signal. Process-wide: one terminal presentation at a time.
#pragma once

#include <termios.h>

#include <string_view>

#include "console/posix/process_signals.h"

namespace console {

// Main thread. Catches the process signals (a signal ignored at start stays ignored),
// ignores SIGPIPE (a terminal that went away is the hang-up's business), and keeps what
// the handler of a signal that ends the process writes to `output_fd` (`restore`) and
// sets on `input_fd` (`modes`) before the process dies with the signal's default
// action, while the terminal is taken. False when the pipe cannot be made.
bool install_terminal_signals(int input_fd, int output_fd, const termios& modes, std::string_view restore);
// Any thread, first of all: a stack of its own for the signal handlers, freed when the
// thread ends, so that the restore runs even when the thread's stack has overflowed.
// The main thread gets one from install_terminal_signals.
void give_thread_a_signal_stack();

// Any thread, even one that holds the output lock, as the process is about to end at
// once: what the handler of an ending signal does, the restore written and the modes
// set, where the terminal is taken.
void restore_terminal_at_once();

// Main thread: the handlers as they were before, the pipe closed.
void remove_terminal_signals();

// Whether the terminal is in the program's modes and screen, so that a dying process
// must give it back. Any thread, with the output lock held.
void set_terminal_taken(bool taken);

// The event loop waits on the process signals' wake pipe, which other threads wake too.
inline int wakeup_fd() { return process_signal_pipe().wait_fd(); }
inline void drain_wakeups() { process_signal_pipe().drain(); }
// Any thread, or a signal handler: wake the event loop.
inline void wake_event_loop() { process_signal_pipe().wake(); }

// Main thread: the signals that came since the last call.
inline unsigned take_signals() { return take_process_signals(); }

// Main thread, before install_terminal_signals: whether the suspend key can stop the
// game. Not when the stop was ignored at start (a shell without job control wants no
// stopped child it could not continue), nor when no shell is there to continue it: an
// orphaned process group, which the game's own is when its parent is not a shell of
// its session (the game as a terminal window's or a tmux pane's own command).
bool suspend_can_stop();

// Main thread, before the terminal is touched: returns once the process is in the
// terminal's foreground. A game started in the background is stopped, as any program
// is that sets a terminal's modes from there, and goes on when the shell brings it to
// the front. Returns at once where it is not on `fd`'s job control or cannot be stopped.
void wait_until_in_front(int fd);

}  // namespace console
