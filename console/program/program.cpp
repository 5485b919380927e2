#include "console/program/program.h"

#include <thread>

#include "console/pacing/display_loop.h"

namespace console {

int run_console(Console& console, ThreadPacing& pacing, Presentation& presentation, GameRoutine routine) {
  std::thread game_thread([&] { console.run_game(routine); });
  std::thread display_thread([&] { run_display_loop(console, pacing, presentation); });
  presentation.run_event_loop(console);
  // The display loop ends the event loop only after the game thread has halted.
  display_thread.join();
  game_thread.join();
  presentation.close();
  return console.exit_code();
}

}  // namespace console
