// The window with a small game routine, reporting on standard output when frames reach
// the screen, for bench/window/run:
//   first <ns>          the first frame of the game's screen is on the screen
//   echo <count> <ns>   a frame showing <count> typed 'a's is on the screen
// (ns: CLOCK_REALTIME). Arguments: keywait (a screen, then a key wait) or prompt (a
// screen, then a line read with its blinking cursor).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/program/threaded_program.h"
#include "console/text_console.h"
#include "console/window/window_presentation.h"

namespace {

bool prompt_mode = false;

void run_bench_game() {
  // No 'a' on this screen: the count of them is the count of keys echoed.
  console::set_colors(0, 10);
  console::clear_screen();
  for (int row = 1; row <= 20; ++row) {
    console::print_line("Eight tins of plums, ninety jugs of cider, two old men: 0123456789 ~!@#$%^&*()_+{}|:<>?");
  }
  for (;;) {
    if (prompt_mode) {
      console::print_text("> ");
      const console::LineRead read = console::read_line(true);
      if (read.stopped) console::halt_game_thread();
    } else {
      console::wait_for_key();
    }
  }
}

long long realtime_ns() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  prompt_mode = argc > 1 && std::strcmp(argv[1], "prompt") == 0;
  console::WindowPresentation window;
  if (!window.open()) {
    std::fputs("no display\n", stderr);
    return 1;
  }
  bool first_seen = false;
  int echoed = 0;
  window.set_present_observer([&](const console::Frame& frame) {
    // An expose before the first frame shows the blank screen the window starts with.
    if (std::all_of(frame.cells.begin(), frame.cells.end(),
                    [](console::TextCell cell) { return cell == console::TextCell{}; }))
      return;
    if (!first_seen) {
      first_seen = true;
      std::printf("first %lld\n", realtime_ns());
    }
    int count = 0;
    for (const auto& cell : frame.cells) count += cell.character == 'a';
    if (count != echoed) {
      echoed = count;
      std::printf("echo %d %lld\n", count, realtime_ns());
    }
    std::fflush(stdout);
  });
  console::ThreadPacing pacing;
  console::Console console(window, pacing);
  return console::run_console(console, pacing, window, run_bench_game);
}
