// When a frame is drawn and when the blink turns: the one drawing policy of the display
// loop and the page. Whoever shows frames keeps one, from the moment it starts showing,
// and asks it before drawing; it goes by the times it is given and reads no clock.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "console/picture/frame.h"

namespace console {

class FrameDrawing {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // `start`: when the display began; the blink phase counts from it.
  explicit FrameDrawing(TimePoint start) : start_(start), drawn_(std::make_unique<Frame>()) {}

  // The blink phase at `now`, for the frame made now.
  bool blink_on_at(TimePoint now) const { return console::blink_on_at(now - start_); }

  // Whether `next` is to be drawn: the first frame, and then only one that looks
  // different from the last drawn. When it is, it becomes the last drawn.
  bool to_draw(const Frame& next);

  // When the blink next turns, while something on the last frame drawn shows it (the
  // cursor or a blinking cell); else nothing, so that a hidden cursor and a still
  // screen wake no one.
  std::optional<TimePoint> next_blink_turn(TimePoint now) const;

 private:
  TimePoint start_;
  std::unique_ptr<Frame> drawn_;  // off the stack: a thread's stack may be small
  bool drawn_any_ = false;
};

}  // namespace console
