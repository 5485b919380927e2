/*
 * Runs the game routine and puts its output on a text screen that other threads may copy, and lets
 * the game thread sleep until another thread wakes it. Drawing changes screen_ under
 * screen_mutex_, which copy_screen and screen also take. Waking goes through a counter under
 * wake_mutex_: request_stop sets its flag first and then raises the counter, which ends a wait in
 * block_until_woken.
 */
#include "console/console.h"

#include <chrono>
#include <thread>

namespace console {
namespace {
thread_local Console* this_game_console = nullptr;
}  // namespace

Console* game_console() { return this_game_console; }

Console::Console(Presentation& presentation) : presentation_(presentation) {}

void Console::run_game(GameRoutine routine) {
  this_game_console = this;
  try {
    routine();
  } catch (const GameThreadHalted&) {
    // halt_game_thread unwound the game; it never gets control back.
  }
  this_game_console = nullptr;
  // Release pairs with the acquire in game_thread_halted: a thread that sees true also sees all
  // the game thread wrote before. The display loop waits for this before it ends the event loop.
  game_thread_halted_.store(true, std::memory_order_release);
}

void Console::set_colors(long long foreground, long long background, int line) {
  bool ok = false;
  {
    std::lock_guard lock(screen_mutex_);
    ok = console::set_colors(screen_, foreground, background);
  }
  // Raised only once the block above has dropped the lock, so the display loop can still copy the
  // screen.
  if (!ok) raise_error(IllegalFunctionCall, line);
}

void Console::set_scroll_region(long long top, long long bottom, int line) {
  bool ok = false;
  {
    std::lock_guard lock(screen_mutex_);
    ok = console::set_scroll_region(screen_, top, bottom);
  }
  if (!ok) raise_error(IllegalFunctionCall, line);
}

void Console::clear_screen() {
  std::lock_guard lock(screen_mutex_);
  console::clear_screen(screen_);
}

void Console::new_line() {
  std::lock_guard lock(screen_mutex_);
  console::new_line(screen_);
}

void Console::print_text(std::string_view text) {
  if (text.empty()) return;
  std::unique_lock lock(screen_mutex_);
  begin_text(screen_);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte == 7) {
      // The bell: a quarter-second pause of this thread alone, the screen left free.
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      lock.lock();
    } else {
      // The last argument marks the final byte of the text: for "ab" it is false, then true.
      put_byte(screen_, byte, i + 1 == text.size());
    }
  }
}

void Console::print_line(std::string_view text) {
  {
    std::lock_guard lock(screen_mutex_);
    fit_line(screen_, text);
  }
  // print_text and new_line lock for themselves, and std::mutex is not recursive, so the lock must
  // be free by here.
  print_text(text);
  new_line();
}

void Console::copy_screen(Frame& frame) const {
  std::lock_guard lock(screen_mutex_);
  frame.cells = screen_.cells;
  frame.palette = screen_.palette;
  frame.cursor_row = screen_.cursor_row;
  frame.cursor_column = screen_.cursor_column;
  frame.cursor_visible = screen_.cursor_visible;
  frame.cursor_start_line = screen_.cursor_start_line;
  frame.cursor_end_line = screen_.cursor_end_line;
}

TextScreen Console::screen() const {
  std::lock_guard lock(screen_mutex_);
  return screen_;
}

void Console::request_close() {
  close_requested_.store(true, std::memory_order_release);
}

void Console::request_stop() {
  stop_requested_.store(true, std::memory_order_release);
  wake_game_thread();
}

std::uint32_t Console::wake_count() const {
  std::lock_guard lock(wake_mutex_);
  return wake_count_;
}

void Console::wake_game_thread() {
  {
    std::lock_guard lock(wake_mutex_);
    ++wake_count_;
  }
  wake_.notify_all();
}

void Console::block_until_woken(std::uint32_t seen) {
  std::unique_lock lock(wake_mutex_);
  // A wake that came after the caller read the counter is not lost: with seen at 5 and the counter
  // already at 6, this returns without sleeping and leaves idle_marker_ alone.
  if (wake_count_ != seen) return;
  idle_marker_.fetch_add(1, std::memory_order_acq_rel);  // odd: blocked
  wake_.wait(lock, [&] { return wake_count_ != seen; });
  idle_marker_.fetch_add(1, std::memory_order_acq_rel);  // even: awake
}

}  // namespace console
