// A finished frame: what the display loop hands to a presentation to show.
#pragma once

#include <array>
#include <cstdint>

#include "console/text_screen.h"

namespace console {

struct Frame {
  std::array<TextCell, CellCount> cells{};
  Palette palette = CgaPalette;
  std::int16_t cursor_row = 1;
  std::int16_t cursor_column = 1;
  bool cursor_visible = false;
  std::uint8_t cursor_start_line = 4;
  std::uint8_t cursor_end_line = 4;
  // Counts frames from the start; its bit 3 is the blink phase: while it is set,
  // blinking cells show only their background and the cursor is drawn.
  std::uint32_t frame_count = 0;

  bool blink_phase() const { return (frame_count & 8) != 0; }
  const TextCell& at(int row, int column) const { return cells[(row - 1) * Columns + (column - 1)]; }
};

}  // namespace console

namespace console {

// Whether `next` looks different from `previous` on the screen: a cell, the palette,
// the cursor, or a blink phase that something on the screen shows.
bool looks_different(const Frame& previous, const Frame& next);

}  // namespace console
