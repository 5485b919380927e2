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
  void wake() override;
  std::uint64_t wake_count() const override;
  void settle_until_woken(std::uint64_t seen) override;
  void pause_until(Clock::time_point when) override;
  void end_requested() override { poke_display(); }

  // Display loop thread: blocks until the game has settled since the last return,
  // until the game has been busy for a frame period since `last_frame` without
  // settling, until `deadline` (the blink), or until poke_display. Never returns
  // early otherwise, so an idle game with nothing blinking costs nothing.
  void wait_for_display(Clock::time_point last_frame, std::optional<Clock::time_point> deadline);
  // Any thread: have wait_for_display return now.
  void poke_display();

  // Odd while the game thread is blocked waiting to be woken; it changes every time
  // the thread blocks or wakes. Lets a test tell that the game has handled every key.
  std::uint64_t idle_marker() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable game_wake_;
  std::condition_variable display_wake_;
  // Whether the game thread waits in settle_until_woken, and how often it has: both
  // told by the idle marker, which each settle and each wake moves on by one.
  bool settled() const { return idle_marker_ % 2 == 1; }
  std::uint64_t settles() const { return (idle_marker_ + 1) / 2; }

  std::uint64_t wake_count_ = 0;
  std::uint64_t idle_marker_ = 0;
  std::uint64_t settles_seen_ = 0;  // of settles(), those the display loop has seen
  Clock::time_point busy_since_ = Clock::now();
  bool poked_ = false;
};

}  // namespace console
