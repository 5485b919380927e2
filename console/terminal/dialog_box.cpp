/*
 * Draws a framed message box into a frame's cells, over whatever they held. The request's kind
 * picks the colours and the button text; the message is split into lines, and the longest of
 * these, the buttons and the title sets the box's size. Border and blank interior go down first,
 * then the title and lines over them, so that order must stay.
 */
#include "console/terminal/dialog_box.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace console {
namespace {

// White on red for the critical error, white on blue for the question.
constexpr std::uint8_t CriticalAttribute = 0x4F;
constexpr std::uint8_t QuestionAttribute = 0x1F;

// Code page 437's double-line frame.
constexpr std::uint8_t TopLeft = 201, TopRight = 187, BottomLeft = 200, BottomRight = 188;
constexpr std::uint8_t Horizontal = 205, Vertical = 186;

// Gives views into `text`, which must outlive them. Empty text gives one empty line, and a final
// newline adds an empty one.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

void draw_dialog_box(Frame& frame, const DialogRequest& request) {
  const bool critical = request.kind == DialogKind::Critical;
  const std::uint8_t attribute = critical ? CriticalAttribute : QuestionAttribute;
  const std::string_view buttons = critical ? "OK (Enter)" : "Yes (Y)   No (N)";

  // The text is cut to what the box holds with its empty row and its buttons, which
  // always show.
  std::vector<std::string_view> lines = split_lines(request.text);
  // At most 21 lines stay: with the empty row, the buttons and two borders they fill all 25 rows.
  // Cutting after the buttons were added could lose them.
  lines.resize(std::min<std::size_t>(lines.size(), Rows - 2 - 2));
  lines.push_back("");
  lines.push_back(buttons);

  std::size_t inner = request.title.size() + 2;
  for (const auto line : lines) inner = std::max(inner, line.size());
  // The 4 extra columns are a border and a space on each side: a longest line of 30 makes a box 34
  // wide, with text from left + 2 to right - 2.
  const int width = static_cast<int>(std::min<std::size_t>(inner + 4, Columns));
  const int height = static_cast<int>(lines.size()) + 2;
  const int top = (Rows - height) / 2 + 1, left = (Columns - width) / 2 + 1;
  const int bottom = top + height - 1, right = left + width - 1;

  const auto put = [&](int row, int column, std::uint8_t character) {
    if (row < 1 || row > Rows || column < 1 || column > Columns) return;
    frame.cells[(row - 1) * Columns + (column - 1)] = {character, attribute};
  };
  const auto put_text = [&](int row, int column, std::string_view text, int last_column) {
    for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) <= last_column; ++i) {
      put(row, column + static_cast<int>(i), static_cast<std::uint8_t>(text[i]));
    }
  };

  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      const bool top_or_bottom = row == top || row == bottom;
      const bool side = column == left || column == right;
      std::uint8_t c = ' ';
      if (top_or_bottom && side) {
        c = row == top ? (column == left ? TopLeft : TopRight) : (column == left ? BottomLeft : BottomRight);
      } else if (top_or_bottom) {
        c = Horizontal;
      } else if (side) {
        c = Vertical;
      }
      put(row, column, c);
    }
  }
  // The title sits in the top border, framed by a space on each side.
  const int title_width = static_cast<int>(std::min<std::size_t>(request.title.size() + 2, width - 4));
  // A title too long for the box loses its end, closing space included, and the corners stay
  // intact.
  const int title_left = left + (width - title_width) / 2;
  put_text(top, title_left, " " + request.title + " ", title_left + title_width - 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = top + 1 + static_cast<int>(i);
    const bool button_row = i + 1 == lines.size();
    const int column = button_row ? left + (width - static_cast<int>(lines[i].size())) / 2 : left + 2;
    // A line wider than the 76 columns of the widest box is cut here, not wrapped.
    put_text(row, std::max(column, left + 2), lines[i], right - 2);
  }
  frame.cursor_visible = false;
}

}  // namespace console
