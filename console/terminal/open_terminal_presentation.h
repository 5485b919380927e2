// The terminal the program was started from, as a presentation.
#pragma once

#include <memory>

#include "console/presentation.h"

namespace console {

// An opened terminal presentation when standard input and output are both terminals;
// null otherwise, or when the terminal cannot be taken.
std::unique_ptr<Presentation> open_terminal_presentation();

}  // namespace console
