/*
 * Turns one row of a frame into console cells and compares two such rows, so that a caller can
 * skip writing a row that has not changed.
 */
#include "console/windows_console/console_cells.h"

#include "console/text/cp437.h"

namespace console {

ConsoleRow console_row(const Frame& frame, int row) {
  ConsoleRow out{};
  for (int column = 1; column <= Columns; ++column) {
    const TextCell cell = frame.at(row, column);
    const bool blinking = (cell.attribute & 0x80) != 0;
    CHAR_INFO& info = out[static_cast<std::size_t>(column - 1)];
    info.Char.UnicodeChar = blinking && frame.blink_on ? L' ' : static_cast<WCHAR>(Cp437ToUnicode[cell.character]);
    // Bit 7 is blink, not colour: attribute 0x9e leaves 0x1e here.
    info.Attributes = static_cast<WORD>(cell.attribute & 0x7f);
  }
  return out;
}

bool same_row(const ConsoleRow& a, const ConsoleRow& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].Char.UnicodeChar != b[i].Char.UnicodeChar || a[i].Attributes != b[i].Attributes) return false;
  }
  return true;
}

}  // namespace console
