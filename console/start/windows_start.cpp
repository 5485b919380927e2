// The program start on Windows: the game in plain text, in the console it was started
// from, or in a window of its own. Apart from the other starts because it alone reaches
// for the Windows presentations. It is the start of both of the program's files: the
// GUI program dunmarrow.exe and the console program dunmarrow.com (windows/CMakeLists.txt).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "console/plain/plain_start.h"
#include "console/program/threaded_program.h"
#include "console/start/start_program.h"
#include "console/win32/control_events.h"
#include "console/win32/place_file.h"
#include "console/win32/standard_streams.h"
#include "console/windows_console/windows_console_presentation.h"
#include "console/windows_window/windows_window_presentation.h"

namespace console {
namespace {

using win32::StandardStream;
using win32::StreamKind;

bool is_console(StandardStream stream) { return win32::stream_kind(stream) == StreamKind::Console; }

// A file or a pipe the shell put there: `dunmarrow < commands.txt`, `dunmarrow | more`.
bool is_redirected(StandardStream stream) {
  const StreamKind kind = win32::stream_kind(stream);
  return kind == StreamKind::File || kind == StreamKind::Pipe;
}

// Started from Explorer or the Start menu, the program was given a console of its own,
// which no other process shares.
bool console_of_its_own() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

// Ends the process once the place has been kept or forgotten as the run left it. A
// close of the console waits in its handler for the release, so that the writer is not
// cut off half way.
[[noreturn]] void exit_with(int code, KeptPlace& kept_place) {
  kept_place.finish();
  win32::control_events_released();
  std::exit(code);  // NOLINT(concurrency-mt-unsafe): every other thread has ended
}

[[noreturn]] void refuse(const std::string& why, KeptPlace& kept_place) {
  win32::write_all(StandardStream::Error, why + "\n");
  exit_with(ExitFailed, kept_place);
}

}  // namespace

void start_program(GameRoutine game_routine, const StartOptions& options) {
  const PresentationChoice choice = options.choice;
  const bool console_ends = is_console(StandardStream::Input) && is_console(StandardStream::Output);
  // With nothing asked for: plain text where input or output is redirected. The window
  // where the program has no console (dunmarrow.exe, a GUI program, from Explorer or the
  // Start menu) or one of its own (dunmarrow.com double-clicked).
  const bool redirected = is_redirected(StandardStream::Input) || is_redirected(StandardStream::Output);
  const bool plain =
      choice == PresentationChoice::Plain || (choice == PresentationChoice::Any && !console_ends && redirected);
  // The place is read before the screen is taken, so that what is wrong with it can be
  // said on standard error. A file of commands read as plain text keeps none.
  win32::PlaceAtStart place;
  const bool keeps = options.place_is_valid != nullptr && (!plain || is_console(StandardStream::Input));
  if (keeps) place = win32::open_place_at_start(options.new_story, options.place_is_valid);
  KeptPlace kept_place(place.file.get(), place.record);
  if (plain) exit_with(play_as_plain_text(game_routine, kept_place), kept_place);

  std::unique_ptr<ThreadedPresentation> presentation;
  if (choice == PresentationChoice::Window ||
      (choice == PresentationChoice::Any && (!console_ends || console_of_its_own()))) {
    auto window = std::make_unique<WindowsWindowPresentation>();
    if (window->open()) {
      // The console Windows gave the program is no use to the window.
      if (choice == PresentationChoice::Any && console_ends) FreeConsole();
      presentation = std::move(window);
    } else if (choice == PresentationChoice::Window) {
      refuse("Dunmarrow cannot open its window. Try --terminal or --plain.", kept_place);
    }
  }
  if (!presentation) {
    auto console = std::make_unique<WindowsConsolePresentation>();
    if (!console->open()) refuse(console->refusal(), kept_place);
    presentation = std::move(console);
  }
  ConsoleOptions console_options;
  console_options.kept_place = &kept_place;
  exit_with(run_console(*presentation, console_options, game_routine), kept_place);
}

}  // namespace console
