/*
 * Paints a fixed test screen, a colour grid and then the character codes, and after it answers
 * typed lines in a loop that has no exit of its own.
 */
#include "tests/window/demo_game.h"

#include <string>

#include "console/text_console.h"
#include "tests/console/program/prompted_line.h"

namespace console {

void run_demo_game() {
  set_colors(15, 1);
  clear_screen();
  print_line("Window test: the 16 colours on the 8 backgrounds, and every code");
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      set_colors(foreground, background);
      print_text(foreground == 0 ? "#" : "*");
    }
    set_colors(15, 1);
    new_line();
  }
  // An int counter can reach 256 and end the loop, which an 8-bit one could not.
  for (int code = 0; code < 256; ++code) {
    // 7, 10 and 13 act instead of showing: a blank stands in for them.
    const bool acts = code == 7 || code == 10 || code == 13;
    // A string of length one keeps code 0 as a character.
    print_text(std::string(1, static_cast<char>(acts ? ' ' : code)));
  }
  new_line();
  set_colors(0, 10);
  for (;;) {
    const std::string line = read_prompted_line();
    if (line == "quit") end_program();
    if (line == "error") set_colors(99, 0);
    print_line("You typed: " + line);
  }
}

}  // namespace console
