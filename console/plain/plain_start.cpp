/*
 * Wires streams, presentation, pacing and console together on the calling thread, runs the game to
 * its end and turns the outcome into an exit code.
 */
#include "console/plain/plain_start.h"

#include <chrono>

#include "console/plain/plain_pacing.h"
#include "console/plain/plain_presentation.h"
#include "console/plain/plain_streams.h"

namespace console {

bool plain_input_is_terminal() { return standard_plain_streams()->input_interactive(); }

int play_as_plain_text(GameRoutine routine, KeptPlace& kept_place) {
  const std::unique_ptr<PlainStreams> streams = standard_plain_streams();
  PlainPresentation presentation(*streams);
  PlainPacing pacing([&] { presentation.settled(); }, [&] { presentation.stop(); });
  ConsoleOptions options;
  // A line is read whole: its keys are taken as fast as the game can.
  options.line_read_cadence = std::chrono::milliseconds(0);
  KeptPlace none(nullptr, {});
  options.kept_place = streams->input_interactive() ? &kept_place : &none;
  Console console(presentation, pacing, options);
  // Must come before run_game: settled() and stop() reach the console through the pointer set
  // here.
  presentation.attach(console);
  if (!presentation.open()) return ExitFailed;
  console.run_game(routine);
  presentation.close();
  // Asked after close(), whose last flush can itself fail; a failed stream outweighs the game's
  // own exit code.
  return presentation.failed() ? ExitFailed : console.exit_code();
}

}  // namespace console
