// Plain text's program start on Windows: the same game loop on the one thread, over the
// standard handles.
#include <chrono>

#include "console/plain/plain_pacing.h"
#include "console/plain/plain_start.h"
#include "console/win32/standard_streams.h"
#include "console/windows_plain/windows_plain_presentation.h"

namespace console {

// The player's place is not kept on Windows yet: `kept_place` is left alone.
int play_as_plain_text(GameRoutine routine, KeptPlace& /*kept_place*/) {
  // Lines typed into a console are echoed by the console; any other input is not.
  const bool echo_lines = win32::stream_kind(win32::StandardStream::Input) != win32::StreamKind::Console;
  WindowsPlainPresentation presentation(echo_lines);
  PlainPacing pacing([&] { presentation.settled(); }, [&] { presentation.stop(); });
  ConsoleOptions options;
  // A line is read whole: its keys are taken as fast as the game can.
  options.line_read_cadence = std::chrono::milliseconds(0);
  Console console(presentation, pacing, options);
  presentation.attach(console);
  if (!presentation.open()) return ExitFailed;
  console.run_game(routine);
  presentation.close();
  return console.exit_code();
}

}  // namespace console
