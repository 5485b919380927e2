// Dunmarrow: the program entry hands the game to the console.
#include "adventure/game.h"
#include "console/start_program.h"

int main() { console::start_program(adventure::run_game); }
