// The program start for a game played as plain text, on the calling thread alone.
#pragma once

#include "console/program/console.h"

namespace console {

// Main thread: runs `routine` as plain text on standard input, output and error until
// the program ends, and returns its exit code. The player's place is kept in
// `kept_place` only when standard input is interactive (a terminal, a console): a file
// of commands always gives the same transcript.
int play_as_plain_text(GameRoutine routine, KeptPlace& kept_place);

// Whether standard input is interactive, where plain text keeps the player's place.
bool plain_input_is_terminal();

}  // namespace console
