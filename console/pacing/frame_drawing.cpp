/*
 * Compares each new frame with a kept copy of the last one drawn, which also decides whether a
 * blink turn matters.
 */
#include "console/pacing/frame_drawing.h"

namespace console {

bool FrameDrawing::to_draw(const Frame& next) {
  if (drawn_any_ && !looks_different(*drawn_, next)) return false;
  *drawn_ = next;
  drawn_any_ = true;
  return true;
}

std::optional<FrameDrawing::TimePoint> FrameDrawing::next_blink_turn(TimePoint now) const {
  if (!drawn_any_ || !shows_blink(*drawn_)) return std::nullopt;
  return now + until_blink_turn(now - start_);
}

}  // namespace console
