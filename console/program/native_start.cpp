// The program start where the game runs natively: the window, the terminal or plain
// text. Apart from the rest of the console because it alone reaches for the real
// presentations; the page has its own start (console/web/web_start.cpp).
#include "console/program/start_program.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/plain/plain_start.h"
#include "console/program/choose_presentation.h"
#include "console/program/threaded_program.h"

namespace console {

void start_program(GameRoutine game_routine, PresentationChoice choice) {
  // NOLINTBEGIN(concurrency-mt-unsafe): no other thread has started
  if (choice == PresentationChoice::Plain) std::exit(play_as_plain_text(game_routine));
  std::string refusal;
  auto presentation = open_presentation(choice, refusal);
  if (!presentation) {
    // With nothing asked for, neither a window nor a terminal: plain text will do.
    if (choice == PresentationChoice::Any) std::exit(play_as_plain_text(game_routine));
    std::fprintf(stderr, "%s\n", refusal.c_str());
    std::exit(ExitFailed);
  }
  // NOLINTEND(concurrency-mt-unsafe)
  ThreadPacing pacing;
  // The console holds a whole screen: it lives off the main thread's stack, which may
  // be small (ulimit -s).
  const auto console = std::make_unique<Console>(*presentation, pacing);
  const int code = run_console(*console, pacing, *presentation, game_routine);
  std::exit(code);  // NOLINT(concurrency-mt-unsafe): every other thread has ended
}

}  // namespace console
