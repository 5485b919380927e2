// Which presentation this run shows itself in: the window where a display can be
// opened, else the terminal it was started from.
#pragma once

#include <memory>

#include "console/presentation.h"

namespace console {

// The opened presentation, or null when there is neither a display nor a terminal.
std::unique_ptr<Presentation> open_presentation();

}  // namespace console
