// The program start, apart from the rest of the console because it alone reaches for
// the real presentations.
#include "console/program/start_program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/program/choose_presentation.h"
#include "console/program/program.h"

namespace console {

void start_program(GameRoutine game_routine) {
  std::string refusal;
  auto presentation = open_presentation(refusal);
  if (!presentation) {
    if (refusal.empty()) refusal = "Dunmarrow needs a window or a terminal to show itself in.";
    std::fprintf(stderr, "%s\n", refusal.c_str());
    std::exit(0);  // NOLINT(concurrency-mt-unsafe): no other thread has started
  }
  ThreadPacing pacing;
  Console console(*presentation, pacing);
  const int code = run_console(console, pacing, *presentation, game_routine);
  std::exit(code);  // NOLINT(concurrency-mt-unsafe): every other thread has ended
}

}  // namespace console
