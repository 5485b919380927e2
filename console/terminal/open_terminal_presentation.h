// The terminal the program was started from, as a presentation.
#pragma once

#include <memory>
#include <string>

#include "console/program/presentation.h"

namespace console {

// Main thread, before other threads start: an opened terminal presentation when
// standard input and output are both terminals; null otherwise, when the terminal
// cannot be taken, or when it cannot show the game at all (TERM=dumb), each with a line
// for the player in `refusal`, where given.
std::unique_ptr<Presentation> open_terminal_presentation(std::string* refusal = nullptr);

}  // namespace console
