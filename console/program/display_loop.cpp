#include "console/program/display_loop.h"

#include <chrono>
#include <thread>

namespace console {
namespace {

// How often the stop looks whether the game thread has halted yet.
constexpr auto HaltCheckPeriod = std::chrono::milliseconds(16);

}  // namespace

void run_display_loop(Console& console, ThreadPacing& pacing, DisplayFrames& frames,
                      ThreadedPresentation& presentation) {
  auto last_frame = pacing.now();
  std::optional<PacingClock::TimePoint> blink_turn;
  for (;;) {
    pacing.wait_for_display(last_frame, blink_turn);
    if (console.close_requested() || console.program_finished()) break;
    last_frame = pacing.now();
    blink_turn = frames.show(last_frame);
  }

  // The stop: no more frames, from either thread; the game thread halts at its next key
  // poll or line read.
  frames.stop();
  console.request_stop();
  while (!console.game_thread_halted()) std::this_thread::sleep_for(HaltCheckPeriod);
  presentation.end_event_loop();
}

}  // namespace console
