// A finished frame: what the display hands to a presentation to show. It is made of the
// screen by frame_of, under the console's lock, with the blink phase of that moment.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "console/screen/text_screen.h"

namespace console {

struct Frame {
  std::array<TextCell, CellCount> cells{};
  std::int16_t cursor_row = 1;
  std::int16_t cursor_column = 1;
  bool cursor_visible = false;
  // The blink phase: while it is on, blinking cells show only their background and
  // the cursor is drawn.
  bool blink_on = false;

  const TextCell& at(int row, int column) const { return cells[(row - 1) * Columns + (column - 1)]; }
};

// The blink phase turns about every quarter second, by the clock: a full on-and-off
// cycle takes half a second.
inline constexpr std::chrono::milliseconds BlinkPhaseLength{256};

// The phase at a time since the display began.
constexpr bool blink_on_at(std::chrono::steady_clock::duration since_start) {
  return (since_start / BlinkPhaseLength) % 2 == 1;
}

// How long after `since_start` the phase next turns.
constexpr std::chrono::steady_clock::duration until_blink_turn(std::chrono::steady_clock::duration since_start) {
  return BlinkPhaseLength - since_start % BlinkPhaseLength;
}

// What the presentations show of a screen: its cells and cursor.
Frame frame_of(const TextScreen& screen, bool blink_on);
// The same, written into `frame`: for a frame kept off the stack of a thread, whose
// stack may be small.
void copy_to_frame(const TextScreen& screen, bool blink_on, Frame& frame);

// Whether something on the frame shows the blink phase: the cursor or a blinking cell.
bool shows_blink(const Frame& frame);

// Whether `next` looks different from `previous` on the screen: a cell, the cursor, or
// a blink phase that something on the screen shows.
bool looks_different(const Frame& previous, const Frame& next);

}  // namespace console
