// The program start on Windows: the game in plain text, in the console it was started
// from, or in a window of its own. Apart from the other starts because it alone reaches
// for the Windows presentations.
#include <windows.h>

#include <cstdlib>

#include "console/plain/plain_start.h"
#include "console/program/start_program.h"
#include "console/win32/standard_streams.h"

namespace console {

void start_program(GameRoutine game_routine, [[maybe_unused]] PresentationChoice choice) {
  // NOLINTBEGIN(concurrency-mt-unsafe): no other thread has started
  std::exit(play_as_plain_text(game_routine));
  // NOLINTEND(concurrency-mt-unsafe)
}

}  // namespace console
