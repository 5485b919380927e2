// Measures the CPU that the whole console (game thread, display loop, event loop) uses
// while the game sits in a key wait or a line read with nobody typing.
//
//   console_idle_cpu [key-wait|line-read] [seconds]
//
// Prints the share of one core used over the interval, from getrusage.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "console/headless/headless_run.h"
#include "console/text_console.h"

namespace {

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void sit_in_key_wait() {
  console::set_colors(0, 10);
  console::clear_screen();
  console::print_line("Waiting for a key.");
  for (;;) console::wait_for_key();
}

void sit_at_prompt() {
  console::set_colors(0, 10);
  console::clear_screen();
  for (;;) {
    console::print_text("> ");
    if (console::read_line(true).stopped) console::halt_game_thread();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "key-wait";
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
  if (what != "key-wait" && what != "line-read") {
    std::fprintf(stderr, "usage: console_idle_cpu [key-wait|line-read] [seconds]\n");
    return 2;
  }
  console::HeadlessRun run(what == "key-wait" ? sit_in_key_wait : sit_at_prompt);
  if (!run.settle()) {
    std::fprintf(stderr, "the game never came to wait\n");
    return 1;
  }
  const double cpu_before = cpu_seconds();
  const auto wall_before = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double cpu = cpu_seconds() - cpu_before;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  std::printf("%s: %.3f%% of one core over %.1f s\n", what.c_str(), 100.0 * cpu / wall, wall);
  return 0;
}
