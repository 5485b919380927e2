// Dunmarrow: the program entry hands the game to the console.
#include "adventure/game.h"
#include "console/text_console.h"

int main() { console::start_program(adventure::run_game); }
