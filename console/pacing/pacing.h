// How the game thread waits, and how a screen it has finished reaches the player. The
// console's one seam between the threaded programs (terminal, window, tests), where a
// display loop thread builds the frames, and a program that runs the game on a single
// thread and shows each frame itself before the game is suspended (the browser).
#pragma once

#include <cstdint>

#include "console/pacing/pacing_clock.h"

namespace console {

class Pacing {
 public:
  using TimePoint = PacingClock::TimePoint;

  // The pacing goes by `clock`, which outlives it.
  explicit Pacing(PacingClock& clock) : clock_(clock) {}
  virtual ~Pacing() = default;
  Pacing(const Pacing&) = delete;
  Pacing& operator=(const Pacing&) = delete;

  // Any thread: the time by the pacing's clock.
  TimePoint now() const { return clock_.now(); }
  PacingClock& clock() const { return clock_; }

  // Any thread: what the game may be waiting for has come: a key, a dialog's answer,
  // the stop.
  virtual void wake() = 0;

  // Game thread: the console's one way to wait for something. Returns once `ready()`
  // holds; while it does not, the game has nothing to do until the next wake(), so
  // its screen is complete: the game settles, the screen is shown now, and `ready` is
  // asked again after each wake(). `ready` may halt the game thread.
  template <typename Ready>
  void settle_until(Ready&& ready) {
    for (;;) {
      // Counted before `ready` looks, so that a wake() between the two is not lost.
      const std::uint64_t seen = wake_count();
      if (ready()) return;
      settle_until_woken(seen);
    }
  }

  // Game thread: a pause in the middle of the game's work (the bell, the line
  // editor's pacing). The screen is not complete: frames keep their deadline.
  virtual void pause_until(TimePoint when) = 0;
  // Game thread: lets the other work of the process run a moment, without settling
  // (each key poll does, so that a game polling in a loop starves no one).
  virtual void give_way() = 0;
  // Any thread: close_requested or program_finished has just been set: whatever ends
  // the program must look now.
  virtual void end_requested() = 0;

 protected:
  // Game thread: how many times wake() has been called so far.
  virtual std::uint64_t wake_count() const = 0;
  // Game thread: settles until wake() has been called since wake_count() gave `seen`
  // (returns at once if it has been already).
  virtual void settle_until_woken(std::uint64_t seen) = 0;

 private:
  PacingClock& clock_;
};

}  // namespace console
