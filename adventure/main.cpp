// Dunmarrow: the program entry hands the game to the console. The only arguments are
// the two that every command-line program answers without starting: --help and
// --version.
#include <cstdio>
#include <string_view>

#include "adventure/game.h"
#include "console/start_program.h"

namespace {

constexpr std::string_view Usage =
    "Usage: dunmarrow [--help | --version]\n"
    "\n"
    "A short ghost story told as a text adventure on an 80 x 25 text screen.\n"
    "Without an argument the game opens its window where a display is available,\n"
    "else it plays in this terminal, which must be at least 80 x 25.\n"
    "In the game, HELP lists the main commands and END ends it.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "See dunmarrow(6) for the commands, keys and what the terminal needs.\n";

// A program asked only for a text prints it and is done before any screen opens.
int answer(std::string_view argument, int argument_count) {
  if (argument_count == 1 && argument == "--help") {
    std::fwrite(Usage.data(), 1, Usage.size(), stdout);
    return 0;
  }
  if (argument_count == 1 && argument == "--version") {
    std::printf("dunmarrow %s\n", DUNMARROW_VERSION);
    return 0;
  }
  std::fprintf(stderr, "dunmarrow: unexpected argument '%.*s'; try 'dunmarrow --help'\n",
               static_cast<int>(argument.size()), argument.data());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    // With two or more, the one named is the first that is not a lone --help or --version.
    const std::string_view first = argv[1];
    const bool first_known = first == "--help" || first == "--version";
    const std::string_view named = (argc > 2 && first_known) ? std::string_view(argv[2]) : first;
    return answer(named, argc - 1);
  }
  console::start_program(adventure::run_game);
}
