#include "console/pacing/display_loop.h"

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace console {
namespace {

// How often the stop looks whether the game thread has halted yet.
constexpr auto HaltCheckPeriod = std::chrono::milliseconds(16);

}  // namespace

void run_display_loop(Console& console, ThreadPacing& pacing, Presentation& presentation) {
  const auto start = pacing.now();
  auto last_frame = start;
  // The last frame handed to the presentation, and the one made now: kept off the
  // thread's stack, which may be small (ulimit -s).
  auto shown = std::make_unique<Frame>();
  auto next = std::make_unique<Frame>();
  bool shown_any = false;
  for (;;) {
    // The blink wakes the loop only while something on the screen blinks: a hidden
    // cursor and a still screen cost nothing.
    std::optional<Pacing::TimePoint> blink_turn;
    if (shown_any && shows_blink(*shown)) {
      const auto now = pacing.now();
      blink_turn = now + until_blink_turn(now - start);
    }
    pacing.wait_for_display(last_frame, blink_turn);
    if (console.close_requested() || console.program_finished()) break;

    last_frame = pacing.now();
    console.frame(blink_on_at(last_frame - start), *next);
    if (!shown_any || looks_different(*shown, *next)) {
      presentation.show_frame(*next);
      std::swap(shown, next);
      shown_any = true;
    }
  }

  // The stop: no more frames; the game thread halts at its next key poll or line read.
  console.request_stop();
  while (!console.game_thread_halted()) std::this_thread::sleep_for(HaltCheckPeriod);
  presentation.end_event_loop();
}

}  // namespace console
