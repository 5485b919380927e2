#include "console/pacing/display_loop.h"

#include <chrono>
#include <memory>
#include <thread>

#include "console/picture/frame_drawing.h"

namespace console {
namespace {

// How often the stop looks whether the game thread has halted yet.
constexpr auto HaltCheckPeriod = std::chrono::milliseconds(16);

}  // namespace

void run_display_loop(Console& console, ThreadPacing& pacing, ThreadedPresentation& presentation) {
  auto last_frame = pacing.now();
  FrameDrawing drawing(last_frame);
  // The frame made now, kept off the thread's stack, which may be small (ulimit -s).
  auto next = std::make_unique<Frame>();
  for (;;) {
    pacing.wait_for_display(last_frame, drawing.next_blink_turn(pacing.now()));
    if (console.close_requested() || console.program_finished()) break;

    last_frame = pacing.now();
    console.frame(drawing.blink_on_at(last_frame), *next);
    if (drawing.to_draw(*next)) presentation.show_frame(*next);
  }

  // The stop: no more frames; the game thread halts at its next key poll or line read.
  console.request_stop();
  while (!console.game_thread_halted()) std::this_thread::sleep_for(HaltCheckPeriod);
  presentation.end_event_loop();
}

}  // namespace console
