// The program start where the game runs natively: the window, the terminal or plain
// text. Apart from the rest of the console because it alone reaches for the real
// presentations; the page has its own start (web_start.cpp).
#include "console/start/start_program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "console/plain/plain_start.h"
#include "console/posix/descriptors.h"
#include "console/posix/place_file.h"
#include "console/program/threaded_program.h"
#include "console/start/choose_presentation.h"

namespace console {

namespace {

// Ends the process once the place has been kept or forgotten as the run left it.
[[noreturn]] void exit_with(int code, KeptPlace& kept_place) {
  kept_place.finish();
  std::exit(code);  // NOLINT(concurrency-mt-unsafe): every other thread has ended
}

// Plays as plain text, unless standard output was closed at the start: a transcript
// that cannot be written is said on standard error, and the game not begun.
[[noreturn]] void play_plain(GameRoutine routine, KeptPlace& kept_place, bool output_closed) {
  if (output_closed) {
    std::fprintf(stderr, "dunmarrow: write error: %s\n",
                 std::strerror(EBADF));  // NOLINT(concurrency-mt-unsafe): the one thread
    exit_with(ExitFailed, kept_place);
  }
  exit_with(play_as_plain_text(routine, kept_place), kept_place);
}

}  // namespace

void start_program(GameRoutine game_routine, const StartOptions& options) {
  // Before anything opens a descriptor: a closed standard stream is not to be taken
  // by the place file or a pipe. Closed input is the end of the input.
  const ClosedStreams closed = open_closed_standard_streams();
  const PresentationChoice choice = options.choice;
  // The place is read before the screen is taken, so that what is wrong with it can be
  // said on standard error. A file of commands read as plain text keeps none.
  PlaceAtStart place;
  const bool keeps =
      options.place_is_valid != nullptr && (choice != PresentationChoice::Plain || plain_input_is_terminal());
  if (keeps) place = open_place_at_start(options.new_story, options.place_is_valid);
  KeptPlace kept_place(place.file.get(), place.record);

  if (choice == PresentationChoice::Plain) play_plain(game_routine, kept_place, closed.output);
  std::string refusal;
  auto presentation = open_presentation(choice, refusal);
  if (!presentation) {
    // With nothing asked for, neither a window nor a terminal: plain text will do.
    if (choice == PresentationChoice::Any) play_plain(game_routine, kept_place, closed.output);
    std::fprintf(stderr, "%s\n", refusal.c_str());  // NOLINT(concurrency-mt-unsafe): no other thread writes there
    exit_with(ExitFailed, kept_place);
  }
  ConsoleOptions console_options;
  console_options.kept_place = &kept_place;
  exit_with(run_console(*presentation, console_options, game_routine), kept_place);
}

}  // namespace console
