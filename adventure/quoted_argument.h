// A command-line argument made safe to show on a terminal, quoted as the GNU tools
// quote names in their messages, so that no byte of it acts on the terminal.
#pragma once

#include <string>
#include <string_view>

namespace adventure {

// `argument` in single quotes, as a shell would read it back: printable ASCII as it
// is, every other byte (controls, DEL, anything beyond ASCII) and the quote itself
// written as a shell's $'...' escape: 'a'$'\033''b', and '' for an empty argument.
std::string quoted_argument(std::string_view argument);

}  // namespace adventure
