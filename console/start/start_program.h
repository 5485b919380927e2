// The program start: the game routine on the console, shown as its command line asks:
// in a window, in the terminal the program was started from, or as plain text. Defined
// by native_start.cpp, windows_start.cpp and, for the page, web_start.cpp beside it.
#pragma once

#include <string_view>

#include "console/text_console.h"

namespace console {

enum class PresentationChoice {
  Any,       // the window where a display can be opened, else this terminal, else plain text
  Window,    // the window, or a refusal
  Terminal,  // this terminal, or a refusal
  Plain,     // plain text
};

// How the program starts, from its command line.
struct StartOptions {
  PresentationChoice choice = PresentationChoice::Any;
  // A new story: the place kept from an earlier run is dropped unread.
  bool new_story = false;
  // Whether a record that keep_place kept in an earlier run is one the game can take up
  // again. Without it no place is kept.
  bool (*place_is_valid)(std::string_view record) = nullptr;
};

// Shows the console as `options.choice` asks, runs `game_routine` and ends the process when the
// program ends: with exit code 0, or 1 after a failure or when the window or terminal
// asked for cannot be had (said on standard error).
[[noreturn]] void start_program(GameRoutine game_routine, const StartOptions& options = {});

}  // namespace console
