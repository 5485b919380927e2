// The program start for a game played as plain text, on the calling thread alone.
#pragma once

#include "console/program/console.h"

namespace console {

// Main thread: runs `routine` as plain text on standard input, output and error until
// the program ends, and returns its exit code.
int play_as_plain_text(GameRoutine routine);

}  // namespace console
