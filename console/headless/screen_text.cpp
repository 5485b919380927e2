/*
 * Copies a screen row's character codes, unconverted, into a string.
 */
#include "console/headless/screen_text.h"

namespace console {

std::string row_text(const TextScreen& screen, int row) {
  std::string text;
  for (int column = 1; column <= Columns; ++column) text.push_back(static_cast<char>(screen.at(row, column).character));
  // On an all-space row, npos + 1 wraps to 0 and everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace console
