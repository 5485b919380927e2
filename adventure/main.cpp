// Dunmarrow: the program entry hands the game to the console. Its arguments: the way
// the game shows itself (--window, --terminal, --plain) and --new, which starts a new
// story, or one of the two that every command-line program answers without starting,
// --help and --version.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "adventure/game.h"
#include "adventure/place_record.h"
#include "adventure/quoted_argument.h"
#include "console/start/start_program.h"

namespace {

constexpr std::string_view Usage =
    "Usage: dunmarrow [--new] [--window | --terminal | --plain]\n"
    "       dunmarrow --help | --version\n"
    "\n"
    "A short ghost story told as a text adventure on an 80 x 25 text screen.\n"
    "Without an argument the game opens its window where a display can be opened,\n"
    "else it plays in this terminal where standard input and output are terminals,\n"
    "else as plain text. In the game, HELP lists the main commands and END ends it.\n"
    "A story cut off (a closed terminal, a lost connection, a signal) goes on where\n"
    "it stood at the next start; one the player ended starts anew.\n"
    "\n"
    "  --window    play in a window; exit status 1 where none can be opened\n"
    "  --terminal  play in this terminal, at least 80 x 25; exit status 1 where\n"
    "              standard input or output is no terminal\n"
    "  --plain     play as plain text, a line at a time, for screen readers and\n"
    "              scripts: dunmarrow --plain < my-commands.txt\n"
    "  --new       start a new story, dropping the place of one cut off before\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "See dunmarrow(6) for the commands, keys and what the terminal needs.\n";

// Exit code 0 when the text reached standard output whole, closed and all; else 1,
// with the cause on standard error (a full disk, a closed pipe).
int written(std::string_view text) {
  errno = 0;
  const bool whole = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  int error = errno;
  const bool closed = std::fclose(stdout) == 0;
  if (error == 0) error = errno;
  if (whole && closed) return 0;
  // NOLINTNEXTLINE(concurrency-mt-unsafe): no other thread has started
  std::fprintf(stderr, "dunmarrow: write error: %s\n", std::strerror(error != 0 ? error : EIO));
  return 1;
}

// The way of showing the game that an argument names, if it names one.
std::optional<console::PresentationChoice> choice_named(std::string_view argument) {
  if (argument == "--window") return console::PresentationChoice::Window;
  if (argument == "--terminal") return console::PresentationChoice::Terminal;
  if (argument == "--plain") return console::PresentationChoice::Plain;
  return std::nullopt;
}

// A program asked only for a text prints it and is done before any screen opens.
int answer(std::string_view argument, int argument_count) {
  if (argument_count == 1 && argument == "--help") return written(Usage);
  if (argument_count == 1 && argument == "--version")
    return written(std::string("dunmarrow ") + DUNMARROW_VERSION + "\n");
  std::fprintf(stderr, "dunmarrow: unexpected argument %s; try 'dunmarrow --help'\n",
               adventure::quoted_argument(argument).c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  console::StartOptions options;
  options.place_is_valid = adventure::place_is_valid;
  // A way of showing the game and --new, each once and in either order, start the game.
  bool chosen = false;
  int refused = 0;
  for (int i = 1; i < argc && refused == 0; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--new" && !options.new_story) {
      options.new_story = true;
    } else if (const auto choice = choice_named(argument); choice && !chosen) {
      options.choice = *choice;
      chosen = true;
    } else {
      refused = i;
    }
  }
  if (refused == 0) console::start_program(adventure::run_game, options);
  // With two or more, the one named is the first that is not a lone known argument.
  const std::string_view first = argv[refused];
  const bool first_known = first == "--help" || first == "--version";
  const bool alone = argc == 2;
  const std::string_view named =
      (!alone && first_known && refused + 1 < argc) ? std::string_view(argv[refused + 1]) : first;
  return answer(named, alone ? 1 : 2);
}
