// The program start: the game routine on the console, shown in a window where a display
// can be opened, else in the terminal the program was started from.
#pragma once

#include "console/program/console.h"

namespace console {

// Opens the window or the terminal, runs `game_routine` on a thread of its own and
// ends the process when the program ends: with exit code 0, or 1 after a failure.
[[noreturn]] void start_program(GameRoutine game_routine);

}  // namespace console
