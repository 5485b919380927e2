#include "console/program.h"

#include <thread>

#include "console/display_loop.h"

namespace console {

int run_console(Console& console, Presentation& presentation, GameRoutine routine) {
  std::thread game_thread([&] { console.run_game(routine); });
  std::thread display_thread([&] { run_display_loop(console, presentation); });
  presentation.run_event_loop(console);
  // The display loop ends the event loop only after the game thread has halted.
  display_thread.join();
  game_thread.join();
  presentation.close();
  return 0;
}

}  // namespace console
