/*
 * Writes text into the screen's cells and moves its cursor, scrolling a region of rows. Printing
 * goes from print_text through begin_text, which carries out a wrap left by earlier text, to
 * put_byte, which stores cells and calls advance_row. All state lives in the screen passed in.
 */
#include "console/screen/text_screen.h"

#include <algorithm>

namespace console {

// Foreground 20 on background 1 gives 0x94: bit 4 moves to bit 7 as blink (0x80), the background
// adds 0x10 and the low four bits 4.
std::uint8_t current_attribute(const TextScreen& screen) {
  const auto blink = static_cast<std::uint8_t>((screen.foreground & 16) << 3);
  const auto background = static_cast<std::uint8_t>((screen.background & 7) << 4);
  const auto foreground = static_cast<std::uint8_t>(screen.foreground & 15);
  return blink | background | foreground;
}

bool set_colors(TextScreen& screen, long long foreground, long long background) {
  // Compared unsigned, so a negative value is refused like one that is too large.
  if (static_cast<unsigned long long>(foreground) > 31 || static_cast<unsigned long long>(background) > 15) {
    return false;
  }
  screen.foreground = static_cast<std::int32_t>(foreground);
  // Backgrounds 8 to 15 are accepted but lose their top bit: 9 is stored as 1.
  screen.background = static_cast<std::uint32_t>(background) & 7;
  return true;
}

bool set_scroll_region(TextScreen& screen, long long top, long long bottom) {
  if (top < 1 || bottom < top || bottom > Rows) return false;
  screen.scroll_top = static_cast<std::int16_t>(top);
  screen.scroll_bottom = static_cast<std::int16_t>(bottom);
  screen.cursor_row = screen.scroll_top;
  screen.cursor_column = 1;
  screen.wrap_pending = false;
  return true;
}

static void blank_rows(TextScreen& screen, int first, int last) {
  const TextCell blank{32, current_attribute(screen)};
  std::fill(&screen.at(first, 1), &screen.at(last, Columns) + 1, blank);
}

void clear_screen(TextScreen& screen) {
  blank_rows(screen, screen.scroll_top, screen.scroll_bottom);
  // The bottom row is blanked even outside the region; other rows outside it keep their text.
  blank_rows(screen, Rows, Rows);
  screen.cursor_row = screen.scroll_top;
  screen.cursor_column = 1;
  // A wrap left pending would put the next text on the second row of a clean screen.
  screen.wrap_pending = false;
}

void advance_row(TextScreen& screen) {
  screen.cursor_column = 1;
  if (screen.cursor_row + 1 <= screen.scroll_bottom) {
    ++screen.cursor_row;
    return;
  }
  const int top = screen.scroll_top;
  const int bottom = screen.scroll_bottom;
  // The ranges overlap, which a forward copy allows because the destination starts first.
  std::copy(&screen.at(top + 1, 1), &screen.at(bottom, Columns) + 1, &screen.at(top, 1));
  blank_rows(screen, bottom, bottom);
  screen.cursor_row = static_cast<std::int16_t>(bottom);
}

void new_line(TextScreen& screen) {
  screen.wrap_pending = false;
  advance_row(screen);
}

void begin_text(TextScreen& screen) {
  if (screen.wrap_pending) {
    screen.wrap_pending = false;
    advance_row(screen);
  }
}

void put_byte(TextScreen& screen, std::uint8_t byte, bool last) {
  if (byte == 10 || byte == 13) {
    advance_row(screen);
    return;
  }
  screen.at(screen.cursor_row, screen.cursor_column) = TextCell{byte, current_attribute(screen)};
  if (++screen.cursor_column <= Columns) return;
  // Text that ends exactly in column 80 leaves the cursor there, so a full bottom row does not
  // scroll until more is printed. A new_line then drops the pending wrap and moves down once, not
  // twice.
  if (last) {
    screen.cursor_column = Columns;
    screen.wrap_pending = true;
  } else {
    advance_row(screen);
  }
}

void print_text(TextScreen& screen, std::string_view text) {
  if (text.empty()) return;
  begin_text(screen);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte != 7) put_byte(screen, byte, i + 1 == text.size());
  }
}

void fit_line(TextScreen& screen, std::string_view text) {
  const auto end_column = static_cast<long long>(screen.cursor_column) + static_cast<long long>(text.size()) - 1;
  // From column 70, 11 bytes end at column 80 and stay; 12 move down. With a wrap pending,
  // begin_text moves down itself, and moving here too would skip a row.
  if (!screen.wrap_pending && screen.cursor_column > 1 && end_column > Columns) {
    advance_row(screen);
  }
}

}  // namespace console
