// The threaded program: a game thread, the display loop and the presentation's event
// loop around a game routine, for the window, the terminal and the tests.
#pragma once

#include "console/pacing/thread_pacing.h"
#include "console/program/console.h"
#include "console/program/threaded_presentation.h"

namespace console {

// Runs `routine` on a game thread of its own and the display loop on another, and the
// presentation's event loop on the calling thread, until the program ends. The
// presentation is open already, and `console` was made with `pacing`; the
// presentation is closed before this returns the exit code. A thread that cannot be
// started ends the process at once with ExitFailed, the cause on standard error.
int run_console(Console& console, ThreadPacing& pacing, ThreadedPresentation& presentation, GameRoutine routine);

// The same on a console and pacing of its own, made with `options`. The console holds
// a whole screen: it lives off the calling thread's stack, which may be small (the
// main thread's, under ulimit -s).
int run_console(ThreadedPresentation& presentation, const ConsoleOptions& options, GameRoutine routine);

}  // namespace console
