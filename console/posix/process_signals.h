// The signals that ask the program to end, to stop or to look at its terminal again,
// taken as bits by the program's own loop: a handler only records its signal in an
// atomic and wakes the loop through a wake pipe, and the loop turns the bits into a
// close request, a Ctrl+Break or a stop. A signal that the program was started with
// ignored stays ignored (nohup's SIGHUP; a shell's `trap ''`; SIGINT and SIGQUIT for a
// background job of a shell without job control), as the stop always was.
//
// Process-wide, one set of handlers at a time. The main thread catches and releases
// them while no other thread of the program runs; a handler runs on whichever thread
// the kernel picks; the bits and the pipe's read end belong to the one thread that
// waits on them (the terminal's event loop, plain text's only thread). The Windows
// twin of this file turns the console's control events (Ctrl+C, Ctrl+Break, the
// console closed, log-off) into the same bits and sets an event in place of the pipe.
#pragma once

#include "console/posix/wake_pipe.h"

namespace console {

// Bits of what take_process_signals returns, and of what catch_process_signals catches.
inline constexpr unsigned ResizeSignal = 1;     // SIGWINCH
inline constexpr unsigned CloseSignal = 2;      // SIGTERM, SIGHUP
inline constexpr unsigned InterruptSignal = 4;  // SIGINT
inline constexpr unsigned ContinueSignal = 8;   // SIGCONT
inline constexpr unsigned SuspendSignal = 16;   // SIGTSTP: a terminal's suspend key, or kill -TSTP

// Main thread, no other thread running: catches the signals that `wanted` names, but
// any of SIGTERM, SIGHUP, SIGINT and SIGTSTP that is ignored now stays ignored (SIGWINCH
// and SIGCONT only inform, and are caught whatever they were). SIGPIPE is ignored
// meanwhile, so that a reader gone is a write that fails with EPIPE. False, with
// nothing changed, where no wake pipe can be made.
bool catch_process_signals(unsigned wanted);

// Main thread, no other thread running: the actions there were before back, the pipe
// closed, the bits not yet taken forgotten.
void release_process_signals();

// The pipe that the handlers wake. The waiting thread polls its wait_fd() and drains
// it; any other thread may wake() it too, to have the waiting thread look again.
const WakePipe& process_signal_pipe();

// The waiting thread: the signals that came since the last call, as bits.
unsigned take_process_signals();

// Main thread, with whatever the program took of a terminal given back: stops the whole
// process as SIGTSTP does by default, and returns once it is continued (at once, where
// job control has no one to continue it: an orphaned process group is not stopped).
void stop_process();

}  // namespace console
