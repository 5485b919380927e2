// The demo game in the real window, as a program would start it: for the end-to-end
// test before and beside the game itself.
#include "console/start/start_program.h"
#include "tests/window/demo_game.h"

int main() { console::start_program(console::run_demo_game); }
