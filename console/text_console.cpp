/*
 * Gives the game free functions that hold no state: each looks up the current Console anew and
 * forwards its arguments and result unchanged.
 */
#include "console/text_console.h"

#include <cassert>

#include "console/program/console.h"

namespace console {
namespace {
Console& game() {
  Console* console = game_console();
  // With NDEBUG the check is gone, so calling from the game thread is a firm precondition.
  assert(console != nullptr && "console operations belong to the game thread");
  return *console;
}
}  // namespace

void set_colors(long long foreground, long long background, int line) {
  // `line` is handed on explicitly, so that an error names the game's line, not this one.
  game().set_colors(foreground, background, line);
}
void set_scroll_region(long long top, long long bottom, int line) { game().set_scroll_region(top, bottom, line); }
void clear_screen() { game().clear_screen(); }
void new_line() { game().new_line(); }
void print_text(std::string_view text) { game().print_text(text); }
void print_line(std::string_view text) { game().print_line(text); }
std::string poll_key() { return game().poll_key(); }
void wait_for_key() { game().wait_for_key(); }
LineRead read_line(bool new_line_after) { return game().read_line(new_line_after); }
const std::string& kept_place() { return game().kept_place(); }
void keep_place(std::string_view record) { game().keep_place(record); }
// Declared [[noreturn]], like the two below: the Console's call must not come back.
void end_program() { game().end_program(); }
void halt_game_thread() { game().halt_game_thread(); }
void report_critical_error(std::string_view text, std::string_view title) { game().report_critical_error(text, title); }

}  // namespace console
