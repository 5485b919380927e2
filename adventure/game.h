// The game from its first screen to its last, as the console's game routine.
#pragma once

namespace adventure {

// The game routine that start_program runs on the game thread. Never returns: the game
// ends through the console's end of the program.
[[noreturn]] void run_game();

}  // namespace adventure
