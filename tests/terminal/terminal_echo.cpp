// A small game on the real console and the terminal presentation, driven by the tmux
// tests: it echoes every line it reads. "q" ends the program through the end prompt;
// "wait" waits for a key; "sleep" reads nothing for two seconds, so typed keys fill the
// key buffer; "flood" prints screens of text as fast as it can until a key comes;
// "error" and "critical" raise the console's two dialogs; "abort" dies of SIGABRT.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "console/program/threaded_program.h"
#include "console/terminal/open_terminal_presentation.h"
#include "console/text_console.h"
#include "tests/console/program/prompted_line.h"

namespace {

void echo_game() {
  using namespace console;
  set_colors(0, 10);
  clear_screen();
  print_line("Echo ready");
  for (;;) {
    const std::string line = read_prompted_line();
    if (line == "q") end_program();
    if (line == "wait") {
      print_line("waiting for a key");
      wait_for_key();
    } else if (line == "keys") {
      for (std::string key; key != "\r";) {
        key = poll_key();
        if (key.empty()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
        std::string codes = "key:";
        for (const char c : key) {
          codes += ' ';
          codes += std::to_string(static_cast<unsigned char>(c));
        }
        print_line(codes);
      }
    } else if (line == "flood") {
      for (unsigned n = 0; poll_key().empty(); ++n) print_line("flood " + std::to_string(n) + std::string(60, '#'));
    } else if (line == "sleep") {
      std::this_thread::sleep_for(std::chrono::seconds(2));
    } else if (line == "error") {
      set_colors(99, 0);
    } else if (line == "critical") {
      report_critical_error("Out of memory", "Critical Error #16");
    } else if (line == "abort") {
      std::abort();
    }
    std::string echoed = "echo: ";
    echoed += line;
    print_line(echoed);
  }
}

}  // namespace

int main() {
  auto presentation = console::open_terminal_presentation();
  if (!presentation) {
    std::fputs("terminal_echo needs a terminal\n", stderr);
    return 0;
  }
  console::ThreadPacing pacing;
  console::Console console(*presentation, pacing);
  return console::run_console(console, pacing, *presentation, echo_game);
}
