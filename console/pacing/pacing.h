// How the game thread waits, and how a screen it has finished reaches the player. The
// console's one seam between the threaded programs (terminal, window, tests), where a
// display loop thread builds the frames, and a program that runs the game on a single
// thread and shows each frame itself before the game is suspended (the browser).
#pragma once

#include <chrono>
#include <cstdint>

namespace console {

class Pacing {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~Pacing() = default;

  // Any thread: what the game may be waiting for has come: a key, a dialog's answer,
  // the stop.
  virtual void wake() = 0;
  // Game thread: how many times wake() has been called so far.
  virtual std::uint64_t wake_count() const = 0;
  // Game thread: the game has nothing to do until the next wake(), so the screen is
  // complete: it is shown now. Returns once wake() has been called since wake_count()
  // gave `seen` (at once if it has been already).
  virtual void settle_until_woken(std::uint64_t seen) = 0;
  // Game thread: a pause in the middle of the game's work (the bell, the line
  // editor's pacing). The screen is not complete: frames keep their deadline.
  virtual void pause_until(Clock::time_point when) = 0;
  // Any thread: close_requested or program_finished has just been set: whatever ends
  // the program must look now.
  virtual void end_requested() = 0;
};

}  // namespace console
