// Which presentation this run shows itself in, among those with threads of their own:
// the window or the terminal. Plain text has a start of its own (console/plain).
#pragma once

#include <memory>
#include <string>

#include "console/program/threaded_presentation.h"
#include "console/start/start_program.h"

namespace console {

// The opened presentation for `choice` (Any, Window or Terminal): for Any, the window
// where a display can be opened, else the terminal. Null when there is none; then
// `refusal` says why, for the player.
std::unique_ptr<ThreadedPresentation> open_presentation(PresentationChoice choice, std::string& refusal);

}  // namespace console
