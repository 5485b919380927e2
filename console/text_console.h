// The text console as the game sees it: an 80 x 25 colour text screen written at its
// cursor, and a keyboard read key by key or line by line. Every operation is called on
// the game thread that the program start (start_program.h) starts.
#pragma once

#include <string>
#include <string_view>

namespace console {

// The game's routine, which the program start runs on the game thread.
using GameRoutine = void (*)();

// What read_line gives: the line as typed, or `stopped` when the program is being
// stopped (the line then means nothing and the game halts).
struct LineRead {
  std::string line;
  bool stopped = false;
};

// Out-of-range numbers change nothing and raise error 5, "Illegal function call",
// reported with the caller's line. (__builtin_LINE as a default argument gives the
// caller's line in both g++ and clang 14, whose std::source_location is missing.)
void set_colors(long long foreground, long long background, int line = __builtin_LINE());
void set_scroll_region(long long top, long long bottom, int line = __builtin_LINE());
void clear_screen();
void new_line();
void print_text(std::string_view text);
void print_line(std::string_view text);

// "" when no key waits; else the key's character, or 0 and its code for a key without one.
std::string poll_key();
void wait_for_key();
LineRead read_line(bool new_line_after);

// The player's place between runs: a few bytes of the game's own making. kept_place
// gives the place the story was cut off at in an earlier run (a hang-up, a signal, a
// crash), or "" for a new story; keep_place keeps a new one. The player's own endings
// (end_program, Ctrl+Break, closing the window) forget it.
const std::string& kept_place();
void keep_place(std::string_view record);

[[noreturn]] void end_program();
[[noreturn]] void halt_game_thread();
[[noreturn]] void report_critical_error(std::string_view text, std::string_view title);

}  // namespace console
