// The display loop: turns the text screen into frames for the presentation when the
// game settles, while it works without waiting and for the blink, and watches for the
// end of the program.
#pragma once

#include "console/pacing/thread_pacing.h"
#include "console/program/console.h"
#include "console/program/threaded_presentation.h"

namespace console {

// Display loop thread. Returns once the game thread has halted after a close request
// or the end of the program, having asked the presentation to end its event loop.
void run_display_loop(Console& console, ThreadPacing& pacing, ThreadedPresentation& presentation);

}  // namespace console
