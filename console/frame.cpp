/*
 * Decides whether a new frame is worth showing, ignoring cursor details and blink phases that
 * would not be visible.
 */
#include "console/frame.h"

#include <algorithm>

namespace console {

static bool shows_blink(const Frame& frame) {
  return frame.cursor_visible || std::any_of(frame.cells.begin(), frame.cells.end(),
                                             [](TextCell cell) { return (cell.attribute & BlinkBit) != 0; });
}

bool looks_different(const Frame& previous, const Frame& next) {
  if (previous.cells != next.cells || previous.palette != next.palette ||
      previous.cursor_visible != next.cursor_visible) {
    return true;
  }
  if (next.cursor_visible &&
      (previous.cursor_row != next.cursor_row || previous.cursor_column != next.cursor_column ||
       previous.cursor_start_line != next.cursor_start_line ||
       previous.cursor_end_line != next.cursor_end_line)) {
    return true;
  }
  // The phase flips every 8 frames: 7 to 8 changes it, 8 to 9 does not. Checking next alone is
  // enough, as cells and cursor visibility are equal by now.
  return previous.blink_phase() != next.blink_phase() && shows_blink(next);
}

}  // namespace console
