// The terminal the program was started from, as a presentation.
#pragma once

#include <memory>
#include <string>

#include "console/program/threaded_presentation.h"

namespace console {

// Main thread, before other threads start: an opened terminal presentation when
// standard input and output are both terminals; null otherwise, or when it cannot
// show the game at all (TERM=dumb), each with a line for the player in `refusal`,
// where given. A terminal that is there but cannot be taken for want of what the
// machine gives (a file descriptor, memory) ends the process with ExitFailed, the
// cause on standard error.
std::unique_ptr<ThreadedPresentation> open_terminal_presentation(std::string* refusal = nullptr);

}  // namespace console
