// The program start, apart from the rest of the console because it alone reaches for
// the real presentations.
#include "console/start_program.h"

#include <cstdio>
#include <cstdlib>

#include "console/choose_presentation.h"
#include "console/program.h"

namespace console {

void start_program(GameRoutine game_routine) {
  auto presentation = open_presentation();
  if (!presentation) {
    std::fputs("Dunmarrow needs a window or a terminal to show itself in.\n", stderr);
    std::exit(0);  // NOLINT(concurrency-mt-unsafe): no other thread has started
  }
  ThreadPacing pacing;
  Console console(*presentation, pacing);
  const int code = run_console(console, pacing, *presentation, game_routine);
  std::exit(code);  // NOLINT(concurrency-mt-unsafe): every other thread has ended
}

}  // namespace console
