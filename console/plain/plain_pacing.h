// How the game waits when it is played as plain text, on the program's one thread:
// each time the game comes to wait, the presentation writes what is new and reads what
// answers it from the input, a line or the end of it, before the game goes on.
//
// Game thread only: no other thread is started.
#pragma once

#include "console/pacing/one_thread_pacing.h"

namespace console {

class PlainPacing final : public OneThreadPacing {
 public:
  // `settled` runs each time the game waits for a key with none waiting: it must hand
  // the console a key, an answer or the stop, or consume input trying. `end_requested`
  // runs when the program's end has been asked for.
  using OneThreadPacing::OneThreadPacing;

  // Returns at once: plain text has no screen to pace and no bell to ring.
  void pause_until(TimePoint when) override;
  // The one thread has no one to give way to.
  void give_way() override {}

 protected:
  void settle_until_woken(std::uint64_t seen) override;
};

}  // namespace console
