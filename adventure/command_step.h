// The command interpreter: one typed command read under the scene and carried out.
#pragma once

#include "adventure/game_state.h"

namespace adventure {

// Shows the prompt, reads a line and carries out the command it names, if any: a screen
// of its own, a move, or the end of the game, in which case it does not return. A line
// that names nothing is ignored; the redraw that follows is the only answer.
void run_command_step(GameState& state);

// The closing scene, then the end of the program.
[[noreturn]] void show_ending();

}  // namespace adventure
