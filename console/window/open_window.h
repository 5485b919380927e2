// The window presentation as the program start asks for it, with no SDL in sight.
#pragma once

#include <memory>

#include "console/program/threaded_presentation.h"

namespace console {

// Main thread: the opened window, or null, quietly, when no display can be opened
// (then the terminal takes over).
std::unique_ptr<ThreadedPresentation> open_window_presentation();

// Main thread, before any other thread starts: whether DISPLAY or WAYLAND_DISPLAY names
// a display server that answers within the window's deadline (a second). Loads nothing
// and prints nothing; for a choice of presentation that must say why it has no window.
bool display_answers();

}  // namespace console
