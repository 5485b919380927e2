/*
 * Converts byte by byte, so the result can be longer than the input.
 */
#include "console/text/dialog_text.h"

#include <cstdint>

#include "console/text/cp437.h"

namespace console {

std::string utf8_from_cp437(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Tested first: code 10 has a picture.
    if (c == '\n') {
      out.push_back('\n');
    } else {
      append_cp437(out, static_cast<std::uint8_t>(c));
    }
  }
  return out;
}

}  // namespace console
