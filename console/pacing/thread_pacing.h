// The pacing of the threaded console: the game thread blocks on a condition variable,
// and the display loop thread is woken when the game settles, when a busy game is due
// a frame, and when the program ends.
//
// Threads: the game thread calls the Pacing side; the display loop thread calls
// wait_for_display; the event loop thread and the display loop call wake and
// poke_display. Everything here is guarded by mutex_.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "console/pacing/pacing.h"

namespace console {

// Frames for a game that works without waiting come at least this often.
inline constexpr std::chrono::milliseconds BusyFramePeriod{32};

class ThreadPacing final : public Pacing {
 public:
  explicit ThreadPacing(PacingClock& clock = steady_pacing_clock());

  void wake() override;
  void pause_until(TimePoint when) override;
  void give_way() override;
  void end_requested() override { poke_display(); }

  // Display loop thread: blocks until the game has settled since the last return,
  // until the game has been busy for a frame period since `last_frame` without
  // settling, until `deadline` (the blink), or until poke_display. Never returns
  // early otherwise, so an idle game with nothing blinking costs nothing.
  void wait_for_display(TimePoint last_frame, std::optional<TimePoint> deadline);
  // Any thread: have wait_for_display return now.
  void poke_display();

  // Any thread: whether the game thread is settled now and `still()` holds; `still`
  // is asked under the pacing's lock, so no wake() comes between the two. Lets a test
  // tell that the game has handled everything it was sent.
  template <typename Still>
  bool settled_with(Still&& still) const {
    std::lock_guard lock(mutex_);
    return settled_ && still();
  }

 protected:
  std::uint64_t wake_count() const override;
  void settle_until_woken(std::uint64_t seen) override;

 private:
  mutable std::mutex mutex_;
  std::condition_variable game_wake_;
  std::condition_variable display_wake_;
  std::uint64_t wake_count_ = 0;
  bool settled_ = false;           // the game thread waits in settle_until_woken
  std::uint64_t settles_ = 0;       // how often it has begun to
  std::uint64_t settles_seen_ = 0;  // of those, the ones the display loop has seen
  TimePoint busy_since_;
  bool poked_ = false;
};

}  // namespace console
