// How the game waits when it is played as plain text, on the program's one thread:
// each time the game comes to wait, the presentation writes what is new and reads what
// answers it from the input, a line or the end of it, before the game goes on.
//
// Game thread only: no other thread is started.
#pragma once

#include <cstdint>
#include <functional>

#include "console/pacing/pacing.h"

namespace console {

class PlainPacing final : public Pacing {
 public:
  // `settled` runs each time the game waits for a key with none waiting: it must hand
  // the console a key, an answer or the stop, or consume input trying. `end_requested`
  // runs when the program's end has been asked for.
  PlainPacing(std::function<void()> settled, std::function<void()> end_requested)
      : Pacing(steady_pacing_clock()), settled_(std::move(settled)), end_requested_(std::move(end_requested)) {}

  void wake() override { ++wake_count_; }
  void pause_until(TimePoint when) override;
  // The one thread has no one to give way to.
  void give_way() override {}
  void end_requested() override { end_requested_(); }

 protected:
  std::uint64_t wake_count() const override { return wake_count_; }
  void settle_until_woken(std::uint64_t seen) override;

 private:
  std::function<void()> settled_;
  std::function<void()> end_requested_;
  std::uint64_t wake_count_ = 0;
};

}  // namespace console
