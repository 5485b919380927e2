/*
 * Folds case byte by byte, then trims, so "  go North " becomes "GO NORTH".
 */
#include "adventure/command_line.h"

namespace adventure {

CommandLine normalise_command(std::string_view line) {
  CommandLine command(line);
  for (char& c : command) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const auto last = command.find_last_not_of(' ');
  // An empty or all-space line gives an empty command.
  if (last == CommandLine::npos) return {};
  command.erase(last + 1);
  command.erase(0, command.find_first_not_of(' '));
  return command;
}

}  // namespace adventure
