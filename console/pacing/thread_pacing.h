// The pacing of the threaded console: the game thread blocks on a condition variable.
// When it settles, it shows its screen itself where it can (show_settles_with); the
// display loop thread is woken for a settle the game thread could not show, when a busy
// game is due a frame, and when the program ends.
//
// Threads: the game thread calls the Pacing side; the display loop thread calls
// wait_for_display; the event loop thread and the display loop call wake and
// poke_display; the game thread pokes too. Everything here is guarded by mutex_, which
// is never held while a settle is shown.
#pragma once

#include <condition_variable>
#include <functional>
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

  // Before the game thread starts: how the game thread shows its complete screen as it
  // settles, at the time given; false when it could not and leaves the settle to the
  // display loop. Without it, every settle is the display loop's to show.
  void show_settles_with(std::function<bool(TimePoint)> show) { show_settled_ = std::move(show); }

  // Display loop thread: blocks until the game has settled since the last return and
  // left its screen to be shown here (show_settles_with), until the game has been busy
  // for a frame period since `last_frame` without settling, until `deadline` (the
  // blink), or until poke_display. Never returns early otherwise, so an idle game with
  // nothing blinking costs nothing.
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
  std::function<bool(TimePoint)> show_settled_;  // set before the game thread starts

  mutable std::mutex mutex_;
  std::condition_variable game_wake_;
  std::condition_variable display_wake_;
  std::uint64_t wake_count_ = 0;
  bool settled_ = false;            // the game thread waits in settle_until_woken
  std::uint64_t settles_ = 0;       // how often it has begun to, its screen not shown
  std::uint64_t settles_seen_ = 0;  // of those, the ones the display loop has seen
  TimePoint busy_since_;
  bool poked_ = false;
};

}  // namespace console
