#include "console/window/window_end.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "console/window/lost_display.h"

namespace console {
namespace {

// The window whose display a lost X connection ends: one window per process.
std::atomic<WindowEnd*> watched{nullptr};

}  // namespace

void WindowEnd::watch_display() {
  watched.store(this);
  watch_for_lost_display(&WindowEnd::on_display_lost, &WindowEnd::on_display_error);
}

void WindowEnd::stop_watching() { watched.store(nullptr); }

void WindowEnd::attach(Console& console) {
  console_.store(&console);
  if (display_failed_.load()) console.request_close();  // an error met before the loop began
}

void WindowEnd::on_display_lost() {
  if (auto* end = watched.load()) end->end_for_lost_display();
  std::_Exit(0);
}

void WindowEnd::on_display_error() {
  auto* end = watched.load();
  if (!end) return;
  end->display_failed_.store(true);
  if (auto* console = end->console_.load()) console->request_close();
}

void WindowEnd::end_for_lost_display() {
  // The window is gone, which is the close request. The display loop stops the game
  // and then ends the event loop; that end is this process's end, since the event loop
  // cannot go on without its display. A game that never halts is not waited for long.
  if (auto* console = console_.load()) console->request_close();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!ending() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
  }
  end_process_now();
}

void WindowEnd::end_process_now() const {
  std::fflush(nullptr);
  const Console* console = console_.load();
  std::_Exit(console ? console->exit_code() : 0);
}

}  // namespace console
