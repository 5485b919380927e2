// The frames of a threaded program: made of the console's screen and handed to the
// presentation by the game thread the moment it settles, and by the display loop thread
// for a game busy without settling, for the blink, and when the game thread could not.
//
// Threads: one lock, mutex_, guards the drawing decisions (FrameDrawing: the last frame
// drawn, the blink's start), the frame being made, and each hand-over to the
// presentation, so that frames reach it one at a time, in order, and only when they look
// different from the last, whichever thread made them. Order of locks: mutex_, then the
// console's screen lock and the presentation's own; never the pacing's lock while
// mutex_ is held.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "console/pacing/frame_drawing.h"
#include "console/pacing/thread_pacing.h"
#include "console/picture/frame.h"
#include "console/program/console.h"
#include "console/program/threaded_presentation.h"

namespace console {

class DisplayFrames {
 public:
  using TimePoint = PacingClock::TimePoint;

  // The blink phase counts from `start`. All three outlive this.
  DisplayFrames(Console& console, ThreadPacing& pacing, ThreadedPresentation& presentation, TimePoint start);
  DisplayFrames(const DisplayFrames&) = delete;
  DisplayFrames& operator=(const DisplayFrames&) = delete;

  // Display loop thread: a frame of the screen as it is `now`, handed over when it looks
  // different. Returns when the blink next turns, which the display loop waits for.
  std::optional<TimePoint> show(TimePoint now);

  // Game thread, as it settles: the same, unless the display loop is making a frame this
  // moment (it may have copied the screen before the game finished it). False then, and
  // nothing done: the display loop is to make another. Where the frame shown brings the
  // blink's next turn before the one the display loop waits for (a cursor shown), the
  // display loop is told to look again.
  bool show_if_free(TimePoint now);

  // Display loop thread, at the end of the program: no frame is made after this.
  void stop();

 private:
  // With mutex_ held.
  void show_locked(TimePoint now);

  Console& console_;
  ThreadPacing& pacing_;
  ThreadedPresentation& presentation_;

  std::mutex mutex_;  // guards everything below
  FrameDrawing drawing_;
  // The frame made now, kept off the threads' stacks, which may be small (ulimit -s).
  std::unique_ptr<Frame> next_ = std::make_unique<Frame>();
  // The blink's turn that the display loop waits for, as it last learnt it.
  std::optional<TimePoint> blink_awaited_;
  bool stopped_ = false;
};

}  // namespace console
