/*
 * Copies a text screen into a frame and compares frames by what a viewer could tell apart.
 */
#include "console/picture/frame.h"

#include <algorithm>

namespace console {

Frame frame_of(const TextScreen& screen, bool blink_on) {
  Frame frame;
  copy_to_frame(screen, blink_on, frame);
  return frame;
}

void copy_to_frame(const TextScreen& screen, bool blink_on, Frame& frame) {
  frame.cells = screen.cells;
  frame.cursor_row = screen.cursor_row;
  frame.cursor_column = screen.cursor_column;
  frame.cursor_visible = screen.cursor_visible;
  frame.blink_on = blink_on;
}

bool shows_blink(const Frame& frame) {
  return frame.cursor_visible || std::any_of(frame.cells.begin(), frame.cells.end(),
                                             [](TextCell cell) { return (cell.attribute & BlinkBit) != 0; });
}

bool looks_different(const Frame& previous, const Frame& next) {
  if (previous.cells != next.cells || previous.cursor_visible != next.cursor_visible) {
    return true;
  }
  // Both frames agree on cursor visibility here, so a hidden cursor may move without counting as a
  // difference.
  if (next.cursor_visible && (previous.cursor_row != next.cursor_row || previous.cursor_column != next.cursor_column)) {
    return true;
  }
  // Cells and cursor visibility match by now, so what `next` shows of the blink holds for
  // `previous` too.
  return previous.blink_on != next.blink_on && shows_blink(next);
}

}  // namespace console
