// Which presentation this run shows itself in: the window where a display can be
// opened, else the terminal it was started from.
#pragma once

#include <memory>
#include <string>

#include "console/program/presentation.h"

namespace console {

// The opened presentation, or null when there is neither a display nor a terminal that
// can show the game; then `refusal` says why when a terminal could not.
std::unique_ptr<Presentation> open_presentation(std::string& refusal);

}  // namespace console
