/*
 * Splits the argument into runs of printable and other bytes and quotes each run in its own style,
 * so the pieces join into one shell word.
 */
#include "adventure/quoted_argument.h"

#include <cstdint>

namespace adventure {
namespace {

bool printable(std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F && byte != '\''; }

// One byte inside $'...': the C escapes a shell knows by name, else three octal digits.
void append_escaped(std::string& out, std::uint8_t byte) {
  switch (byte) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\v': out += "\\v"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    case '\'': out += "\\'"; return;
    default: break;
  }
  out += '\\';
  // The top two bits, then three and three: byte 27 gives 0, 3, 3 and is written \033.
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string quoted_argument(std::string_view argument) {
  // The loop below would add nothing, leaving the argument invisible in a message.
  if (argument.empty()) return "''";
  std::string out;
  std::size_t at = 0;
  while (at < argument.size()) {
    const bool plain = printable(static_cast<std::uint8_t>(argument[at]));
    out += plain ? "'" : "$'";
    // The first byte always passes this test, so each run takes at least one byte and the outer
    // loop ends.
    for (; at < argument.size() && printable(static_cast<std::uint8_t>(argument[at])) == plain; ++at) {
      if (plain) {
        out += argument[at];
      } else {
        append_escaped(out, static_cast<std::uint8_t>(argument[at]));
      }
    }
    out += '\'';
  }
  return out;
}

}  // namespace adventure
