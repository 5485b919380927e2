// The program start on Windows: the game in plain text, in the console it was started
// from, or in a window of its own. Apart from the other starts because it alone reaches
// for the Windows presentations.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "console/plain/plain_start.h"
#include "console/program/start_program.h"
#include "console/program/threaded_program.h"
#include "console/win32/standard_streams.h"
#include "console/windows_console/windows_console_presentation.h"

namespace console {
namespace {

using win32::StandardStream;
using win32::StreamKind;

bool is_console(StandardStream stream) { return win32::stream_kind(stream) == StreamKind::Console; }

[[noreturn]] void refuse(const std::string& why) {
  win32::write_all(StandardStream::Error, why + "\n");
  std::exit(ExitFailed);  // NOLINT(concurrency-mt-unsafe): no other thread has started
}

}  // namespace

void start_program(GameRoutine game_routine, PresentationChoice choice) {
  // NOLINTBEGIN(concurrency-mt-unsafe): no other thread has started
  if (choice == PresentationChoice::Plain) std::exit(play_as_plain_text(game_routine));
  if (choice == PresentationChoice::Window) {
    refuse("Dunmarrow cannot open its window on Windows yet. Try --terminal or --plain.");
  }
  // With nothing asked for: the console where both ends are one, else plain text.
  if (choice == PresentationChoice::Any &&
      (!is_console(StandardStream::Input) || !is_console(StandardStream::Output))) {
    std::exit(play_as_plain_text(game_routine));
  }
  auto presentation = std::make_unique<WindowsConsolePresentation>();
  if (!presentation->open()) refuse(presentation->refusal());
  // NOLINTEND(concurrency-mt-unsafe)
  ThreadPacing pacing;
  // The console holds a whole screen: it lives off the main thread's stack.
  const auto console = std::make_unique<Console>(*presentation, pacing);
  const int code = run_console(*console, pacing, *presentation, game_routine);
  std::exit(code);  // NOLINT(concurrency-mt-unsafe): every other thread has ended
}

}  // namespace console
