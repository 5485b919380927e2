// A typed command brought into the one form the command table is written in.
#pragma once

#include <string>
#include <string_view>

namespace adventure {

// Upper-case, with no space at either end. Only a to z change case and only spaces are
// trimmed: every other byte, control characters included, stays part of the command,
// and the spaces inside it stay as typed.
using CommandLine = std::string;

CommandLine normalise_command(std::string_view line);

}  // namespace adventure
