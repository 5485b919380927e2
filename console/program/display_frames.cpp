#include "console/program/display_frames.h"

namespace console {

DisplayFrames::DisplayFrames(Console& console, ThreadPacing& pacing, ThreadedPresentation& presentation,
                             TimePoint start)
    : console_(console), pacing_(pacing), presentation_(presentation), drawing_(start) {}

std::optional<DisplayFrames::TimePoint> DisplayFrames::show(TimePoint now) {
  std::lock_guard lock(mutex_);
  if (stopped_) return std::nullopt;
  show_locked(now);
  blink_awaited_ = drawing_.next_blink_turn(now);
  return blink_awaited_;
}

bool DisplayFrames::show_if_free(TimePoint now) {
  bool look_again = false;
  {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    if (stopped_) return true;
    show_locked(now);
    const auto turn = drawing_.next_blink_turn(now);
    if (turn && (!blink_awaited_ || *turn < *blink_awaited_)) {
      blink_awaited_ = turn;
      look_again = true;
    }
  }
  // A blink that turns later than awaited, or not at all, costs the display loop one
  // look that draws nothing; only an earlier one is worth its waking now.
  if (look_again) pacing_.poke_display();
  return true;
}

void DisplayFrames::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
}

void DisplayFrames::show_locked(TimePoint now) {
  console_.frame(drawing_.blink_on_at(now), *next_);
  if (drawing_.to_draw(*next_)) presentation_.show_frame(*next_);
}

}  // namespace console
