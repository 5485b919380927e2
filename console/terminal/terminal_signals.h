// The signals a terminal program must answer, turned into bytes on a self-pipe that the
// event loop waits on, and the last-moment restore of the terminal when the process
// dies of a fatal signal. Process-wide: one terminal presentation at a time.
#pragma once

#include <termios.h>

#include <string_view>

namespace console {

// Bits of what take_signals returns.
inline constexpr unsigned ResizeSignal = 1;     // SIGWINCH
inline constexpr unsigned CloseSignal = 2;      // SIGTERM, SIGHUP
inline constexpr unsigned InterruptSignal = 4;  // SIGINT
inline constexpr unsigned ContinueSignal = 8;   // SIGCONT

// Main thread. Makes the self-pipe, installs the handlers, and keeps what a fatal
// signal's handler writes to `output_fd` (`restore`) and sets on `input_fd` (`modes`)
// before the process dies with the signal's default action. False when the pipe cannot
// be made.
bool install_terminal_signals(int input_fd, int output_fd, const termios& modes, std::string_view restore);
// Main thread: the handlers as they were before, the pipe closed.
void remove_terminal_signals();

// The pipe's end to poll for reading; drain_wakeups empties it.
int wakeup_fd();
void drain_wakeups();
// Any thread, or a signal handler: wake the event loop.
void wake_event_loop();

// Main thread: the signals that came since the last call.
unsigned take_signals();

// Any thread: what the fatal handler does, without dying: writes the restore bytes
// and sets the saved modes.
void restore_terminal_now();

}  // namespace console
