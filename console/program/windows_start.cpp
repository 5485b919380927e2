// The program start on Windows: the game in plain text, in the console it was started
// from, or in a window of its own. Apart from the other starts because it alone reaches
// for the Windows presentations.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "console/plain/plain_start.h"
#include "console/program/start_program.h"
#include "console/program/threaded_program.h"
#include "console/win32/standard_streams.h"
#include "console/windows_console/windows_console_presentation.h"
#include "console/windows_window/windows_window_presentation.h"

namespace console {
namespace {

using win32::StandardStream;
using win32::StreamKind;

bool is_console(StandardStream stream) { return win32::stream_kind(stream) == StreamKind::Console; }

// Started from Explorer or the Start menu, the program was given a console of its own,
// which no other process shares.
bool console_of_its_own() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

[[noreturn]] void refuse(const std::string& why) {
  win32::write_all(StandardStream::Error, why + "\n");
  std::exit(ExitFailed);  // NOLINT(concurrency-mt-unsafe): no other thread has started
}

}  // namespace

// The player's place is not kept on Windows yet: options.place_is_valid and new_story
// are not looked at, and every story starts anew.
void start_program(GameRoutine game_routine, const StartOptions& options) {
  const PresentationChoice choice = options.choice;
  KeptPlace no_place(nullptr, {});
  // NOLINTBEGIN(concurrency-mt-unsafe): no other thread has started
  if (choice == PresentationChoice::Plain) std::exit(play_as_plain_text(game_routine, no_place));
  const bool console_ends = is_console(StandardStream::Input) && is_console(StandardStream::Output);
  // With nothing asked for: plain text where input or output is redirected.
  if (choice == PresentationChoice::Any && !console_ends) std::exit(play_as_plain_text(game_routine, no_place));

  std::unique_ptr<ThreadedPresentation> presentation;
  if (choice == PresentationChoice::Window || (choice == PresentationChoice::Any && console_of_its_own())) {
    auto window = std::make_unique<WindowsWindowPresentation>();
    if (window->open()) {
      // The console Windows gave the program is no use to the window.
      if (choice == PresentationChoice::Any) FreeConsole();
      presentation = std::move(window);
    } else if (choice == PresentationChoice::Window) {
      refuse("Dunmarrow cannot open its window. Try --terminal or --plain.");
    }
  }
  if (!presentation) {
    auto console = std::make_unique<WindowsConsolePresentation>();
    if (!console->open()) refuse(console->refusal());
    presentation = std::move(console);
  }
  // NOLINTEND(concurrency-mt-unsafe)
  ThreadPacing pacing;
  // The console holds a whole screen: it lives off the main thread's stack.
  const auto console = std::make_unique<Console>(*presentation, pacing);
  const int code = run_console(*console, pacing, *presentation, game_routine);
  std::exit(code);  // NOLINT(concurrency-mt-unsafe): every other thread has ended
}

}  // namespace console
