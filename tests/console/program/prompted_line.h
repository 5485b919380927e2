// A command line as the test games read one: the prompt "> ", then the line; where the
// program is being stopped the game thread halts there, as the game's command step does.
#pragma once

#include <string>
#include <utility>

#include "console/text_console.h"

namespace console {

inline std::string read_prompted_line() {
  print_text("> ");
  LineRead read = read_line(true);
  if (read.stopped) halt_game_thread();
  return std::move(read.line);
}

}  // namespace console
