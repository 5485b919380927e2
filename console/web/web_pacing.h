// How the game waits on the page, which has one thread: the game runs on it until it
// waits, shows the screen it has finished, and Asyncify suspends it and hands the
// thread back to the page; a key, a dialog's answer or the stop resumes it. Pauses
// suspend it on a timer, and each key poll for a moment.
//
// Page thread only: the game runs there too, between the page's events.
#pragma once

#include "console/pacing/one_thread_pacing.h"

namespace console {

class WebPacing final : public OneThreadPacing {
 public:
  // `settled` runs each time the game comes to wait, before it is suspended: the
  // screen is complete then and is shown. `end_requested` runs when the program's end
  // has been asked for (Ctrl+Break, the end prompt's key).
  using OneThreadPacing::OneThreadPacing;

  void wake() override;
  void pause_until(TimePoint when) override;
  // A suspension of no length: the page handles what has come meanwhile, so a game
  // that polls for keys in a loop cannot freeze it.
  void give_way() override;

  // Whether the game waits for wake(): the screen is whole. False while it runs or
  // pauses in the middle of its work.
  bool settled() const { return settled_now_; }

  // Suspends the game for good: the page goes on without it.
  [[noreturn]] static void suspend_for_good();

 protected:
  void settle_until_woken(std::uint64_t seen) override;

 private:
  bool settled_now_ = false;
};

}  // namespace console
