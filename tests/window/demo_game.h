// A small game routine for the window's end-to-end test: colours, every code, a line
// read with its echo, the end prompt and the run-time error dialog on request.
#pragma once

namespace console {

// Prints the test screen, then reads lines for ever: "quit" ends the program through
// the end prompt, "error" raises error 5 (the run-time error dialog), anything else is
// echoed back.
[[noreturn]] void run_demo_game();

}  // namespace console
