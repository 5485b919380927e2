#include "console/picture/screen_text.h"

#include <cstdint>
#include <optional>

#include "console/text/latin_characters.h"

namespace console {
namespace {

// A row's characters up to its last that is not blank (a space, or code 0, which shows
// as one): as they are, or as glyphs in `characters`.
template <typename Cells>
std::string text_of_row(const Cells& cells, int row, std::optional<CharacterSet> characters) {
  int last = Columns;
  while (last > 0) {
    const std::uint8_t c = cells.at(row, last).character;
    if (c != ' ' && c != 0) break;
    --last;
  }
  std::string text;
  for (int column = 1; column <= last; ++column) {
    const std::uint8_t c = cells.at(row, column).character;
    if (characters) {
      append_glyph(text, c, *characters);
    } else {
      text.push_back(static_cast<char>(c));
    }
  }
  return text;
}

}  // namespace

std::string row_text(const TextScreen& screen, int row) { return text_of_row(screen, row, std::nullopt); }
std::string row_text(const Frame& frame, int row) { return text_of_row(frame, row, std::nullopt); }

ScreenText text_of(const Frame& frame, CharacterSet characters) {
  ScreenText text;
  for (int row = 1; row <= Rows; ++row) text.rows[row - 1] = text_of_row(frame, row, characters);
  text.cursor_row = frame.cursor_row;
  text.cursor_visible = frame.cursor_visible;
  return text;
}

}  // namespace console
