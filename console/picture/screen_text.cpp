#include "console/picture/screen_text.h"

namespace console {

namespace {

template <typename Cells>
std::string text_of_row(const Cells& cells, int row) {
  std::string text;
  for (int column = 1; column <= Columns; ++column) text.push_back(static_cast<char>(cells.at(row, column).character));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

std::string row_text(const TextScreen& screen, int row) { return text_of_row(screen, row); }
std::string row_text(const Frame& frame, int row) { return text_of_row(frame, row); }

}  // namespace console
