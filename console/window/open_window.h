// The window presentation as the program start asks for it, with no SDL in sight.
#pragma once

#include <memory>

#include "console/program/threaded_presentation.h"

namespace console {

// Main thread: the opened window, or null, quietly, when no display can be opened
// (then the terminal takes over).
std::unique_ptr<ThreadedPresentation> open_window_presentation();

}  // namespace console
