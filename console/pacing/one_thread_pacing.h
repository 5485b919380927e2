// The pacing of a program that runs the game on its one thread (plain text, the page):
// nothing else runs at the same time, so a wake() is only counted, and the game, when it
// settles, hands the program's own work a turn through `settled`. Each program says how
// the game waits for the next wake and how it pauses.
//
// Program's one thread only: no lock, no atomics.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "console/pacing/pacing.h"

namespace console {

class OneThreadPacing : public Pacing {
 public:
  // `settled` is the program's turn when the game settles (each program's
  // settle_until_woken says when it runs). `end_requested` runs when the program's end
  // has been asked for.
  OneThreadPacing(std::function<void()> settled, std::function<void()> end_requested)
      : Pacing(steady_pacing_clock()), settled_(std::move(settled)), end_requested_(std::move(end_requested)) {}

  void wake() override { ++wake_count_; }
  void end_requested() final { end_requested_(); }

 protected:
  std::uint64_t wake_count() const final { return wake_count_; }
  // Runs the program's `settled`.
  void run_settled() { settled_(); }

 private:
  std::function<void()> settled_;
  std::function<void()> end_requested_;
  std::uint64_t wake_count_ = 0;
};

}  // namespace console
