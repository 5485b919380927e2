#include "console/display_loop.h"

#include <chrono>
#include <thread>

namespace console {

void run_display_loop(Console& console, Presentation& presentation) {
  using std::chrono::milliseconds;
  Frame shown;  // the last frame handed to the presentation
  Frame next;
  bool shown_any = false;
  std::uint32_t frame_count = 0;
  for (bool frame_pass = false;; frame_pass = !frame_pass) {
    if (console.close_requested()) break;
    // One sleep for the pass's 15 and 1 ms: the same cadence with half the wake-ups.
    std::this_thread::sleep_for(milliseconds(16));
    if (frame_pass) {
      next.frame_count = ++frame_count;
      console.copy_screen(next);
      if (!shown_any || looks_different(shown, next)) {
        presentation.show_frame(next);
        shown = next;
        shown_any = true;
      }
    }
    if (console.program_finished()) break;
  }

  // The stop: no more frames; the game thread halts at its next key poll or line read.
  console.request_stop();
  while (!console.game_thread_halted()) std::this_thread::sleep_for(milliseconds(16));
  presentation.end_event_loop();
}

}  // namespace console
