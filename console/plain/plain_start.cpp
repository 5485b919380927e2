#include "console/plain/plain_start.h"

#include <unistd.h>

#include <cstdlib>

#include "console/plain/plain_pacing.h"
#include "console/plain/plain_presentation.h"

namespace console {
namespace {

const char* environment(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): the program's one thread
  return value ? value : "";
}

}  // namespace

bool plain_input_is_terminal() { return isatty(STDIN_FILENO) != 0; }

int play_as_plain_text(GameRoutine routine, KeptPlace& kept_place) {
  const CharacterSet characters =
      character_set_from_locale(environment("LC_ALL"), environment("LC_CTYPE"), environment("LANG"));
  PlainPresentation presentation(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, characters, isatty(STDIN_FILENO) == 0);
  PlainPacing pacing([&] { presentation.settled(); }, [&] { presentation.stop(); });
  ConsoleOptions options;
  // A line is read whole: its keys are taken as fast as the game can.
  options.line_read_cadence = std::chrono::milliseconds(0);
  KeptPlace none(nullptr, {});
  options.kept_place = plain_input_is_terminal() ? &kept_place : &none;
  Console console(presentation, pacing, options);
  presentation.attach(console);
  if (!presentation.open()) return ExitFailed;
  console.run_game(routine);
  presentation.close();
  return presentation.failed() ? ExitFailed : console.exit_code();
}

}  // namespace console
