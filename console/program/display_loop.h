// The display loop: turns the text screen into frames for the presentation while the
// game works without waiting, for the blink, and for a settle the game thread left to
// it (display_frames.h), and watches for the end of the program.
#pragma once

#include "console/pacing/thread_pacing.h"
#include "console/program/console.h"
#include "console/program/display_frames.h"
#include "console/program/threaded_presentation.h"

namespace console {

// Display loop thread. Returns once the game thread has halted after a close request
// or the end of the program, having stopped the frames and asked the presentation to
// end its event loop.
void run_display_loop(Console& console, ThreadPacing& pacing, DisplayFrames& frames,
                      ThreadedPresentation& presentation);

}  // namespace console
