#include "console/program/threaded_program.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "console/program/display_frames.h"
#include "console/program/display_loop.h"

namespace console {

int run_console(Console& console, ThreadPacing& pacing, ThreadedPresentation& presentation, GameRoutine routine) {
  // The frames are shown by the game thread as it settles and by the display loop
  // (display_frames.h); the blink counts from here.
  DisplayFrames frames(console, pacing, presentation, pacing.now());
  pacing.show_settles_with([&frames](PacingClock::TimePoint now) { return frames.show_if_free(now); });
  std::thread game_thread;
  std::thread display_thread;
  try {
    game_thread = std::thread([&] {
      presentation.thread_started();
      console.run_game(routine);
    });
    display_thread = std::thread([&] {
      presentation.thread_started();
      run_display_loop(console, pacing, frames, presentation);
    });
  } catch (const std::system_error& error) {
    // No thread to be had (a limit on processes or memory): said, the player's display
    // put back, and the process ended at once, a game thread that did start with it.
    presentation.restore_now();
    std::fprintf(stderr, "dunmarrow: cannot start a thread: %s\n", error.code().message().c_str());
    std::_Exit(ExitFailed);
  }
  presentation.run_event_loop(console);
  // The display loop ends the event loop only after the game thread has halted.
  display_thread.join();
  game_thread.join();
  pacing.show_settles_with({});
  presentation.close();
  return console.exit_code();
}

int run_console(ThreadedPresentation& presentation, const ConsoleOptions& options, GameRoutine routine) {
  ThreadPacing pacing;
  const auto console = std::make_unique<Console>(presentation, pacing, options);
  return run_console(*console, pacing, presentation, routine);
}

}  // namespace console
