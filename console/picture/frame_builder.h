// Turns frames into the console's 640 x 400 picture, one 8 x 16 glyph per cell, redrawing
// only the cells whose look changed since the last frame it built; the window and the
// page show it.
//
// Owned by the thread that builds into it: the window's display loop thread, which
// copies the picture out for the main thread (window_presentation.h), or the page's one
// thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/picture/font_8x16.h"
#include "console/picture/frame.h"

namespace console {

inline constexpr int PictureWidth = Columns * GlyphWidth;  // 640
inline constexpr int PictureHeight = Rows * GlyphHeight;   // 400
// Pixel row of a cell on which the cursor line lies.
inline constexpr int CursorPixelRow = 14;

class FrameBuilder {
 public:
  FrameBuilder();

  // Brings the picture up to `frame`. Returns the number of cells redrawn.
  int build(const Frame& frame);

  // ARGB pixels, row by row from the top-left, PictureWidth to a row.
  const std::uint32_t* pixels() const { return pixels_.data(); }
  // The cell rows (from 0) redrawn by the last build: [first_changed_row, last_changed_row],
  // empty when first > last.
  int first_changed_row() const { return first_changed_row_; }
  int last_changed_row() const { return last_changed_row_; }

  // Forgets what the picture shows, so the next build draws every cell.
  void forget();

 private:
  // Everything that decides a cell's pixels.
  struct CellLook {
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    std::uint8_t character = 0;
    std::uint8_t shape = 0;  // ShowsGlyph, ShowsCursor bits; Unknown before any build
    friend bool operator==(const CellLook&, const CellLook&) = default;
  };
  static constexpr std::uint8_t ShowsGlyph = 1;
  static constexpr std::uint8_t ShowsCursor = 2;
  static constexpr std::uint8_t Unknown = 0xFF;  // no cell looks like this

  static CellLook look_of(const Frame& frame, int index, bool cursor_here);
  void draw_cell(int index, const CellLook& look);

  std::vector<std::uint32_t> pixels_;
  std::array<CellLook, CellCount> drawn_{};
  int first_changed_row_ = 0;
  int last_changed_row_ = -1;
};

}  // namespace console
