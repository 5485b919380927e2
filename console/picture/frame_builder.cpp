/*
 * Paints frames into a pixel buffer, cell by cell. Each cell of a frame is reduced to the colours,
 * character and shape that decide its pixels, and is painted only when that differs from what the
 * buffer already holds there.
 */
#include "console/picture/frame_builder.h"

namespace console {

FrameBuilder::FrameBuilder() : pixels_(static_cast<std::size_t>(PictureWidth) * PictureHeight, 0xFF000000) { forget(); }

void FrameBuilder::forget() {
  // One field is enough: look_of yields shapes 0 to 3, so a cell marked Unknown never compares
  // equal.
  for (auto& look : drawn_) look.shape = Unknown;
}

FrameBuilder::CellLook FrameBuilder::look_of(const Frame& frame, int index, bool cursor_here) {
  const TextCell cell = frame.cells[index];
  const bool phase = frame.blink_on;
  CellLook look;
  look.foreground = CgaPalette[cell.attribute & 0x0F];
  // Attribute 0x1E gives palette entry 14 on entry 1; the mask leaves out bit 7, so backgrounds
  // stay within entries 0 to 7.
  look.background = CgaPalette[(cell.attribute >> 4) & 0x07];
  look.character = cell.character;
  const bool hidden = phase && (cell.attribute & BlinkBit) != 0;
  look.shape = static_cast<std::uint8_t>((hidden ? 0 : ShowsGlyph) | (cursor_here && phase ? ShowsCursor : 0));
  return look;
}

int FrameBuilder::build(const Frame& frame) {
  int cursor_index = -1;
  if (frame.cursor_visible && frame.cursor_row >= 1 && frame.cursor_row <= Rows && frame.cursor_column >= 1 &&
      frame.cursor_column <= Columns) {
    cursor_index = (frame.cursor_row - 1) * Columns + (frame.cursor_column - 1);
  }
  int redrawn = 0;
  // Starts as an empty range, so a build that redraws nothing reports first > last.
  first_changed_row_ = Rows;
  last_changed_row_ = -1;
  for (int index = 0; index < CellCount; ++index) {
    const CellLook look = look_of(frame, index, index == cursor_index);
    if (look == drawn_[index]) continue;
    draw_cell(index, look);
    drawn_[index] = look;
    ++redrawn;
    const int row = index / Columns;
    if (row < first_changed_row_) first_changed_row_ = row;
    // Cells run in row order, so the latest one redrawn is on the lowest row so far.
    last_changed_row_ = row;
  }
  return redrawn;
}

void FrameBuilder::draw_cell(int index, const CellLook& look) {
  const int row = index / Columns;
  const int column = index % Columns;
  std::uint32_t* line = pixels_.data() + static_cast<std::size_t>(row) * GlyphHeight * PictureWidth +
                        static_cast<std::size_t>(column) * GlyphWidth;
  const Glyph& glyph = Font8x16[look.character];
  for (int y = 0; y < GlyphHeight; ++y, line += PictureWidth) {
    std::uint8_t bits = (look.shape & ShowsGlyph) ? glyph[y] : 0;
    if ((look.shape & ShowsCursor) && y == CursorPixelRow) bits = 0xFF;
    for (int x = 0; x < GlyphWidth; ++x) {
      line[x] = (bits & (0x80 >> x)) ? look.foreground : look.background;
    }
  }
}

}  // namespace console
