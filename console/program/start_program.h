// The program start: the game routine on the console, shown as its command line asks:
// in a window, in the terminal the program was started from, or as plain text. Defined
// natively by native_start.cpp and for the page by console/web/web_start.cpp.
#pragma once

#include "console/text_console.h"

namespace console {

enum class PresentationChoice {
  Any,       // the window where a display can be opened, else this terminal, else plain text
  Window,    // the window, or a refusal
  Terminal,  // this terminal, or a refusal
  Plain,     // plain text
};

// Shows the console as `choice` asks, runs `game_routine` and ends the process when the
// program ends: with exit code 0, or 1 after a failure or when the window or terminal
// asked for cannot be had (said on standard error).
[[noreturn]] void start_program(GameRoutine game_routine, PresentationChoice choice = PresentationChoice::Any);

}  // namespace console
