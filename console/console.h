// The one console of a run: the text screen, the key buffer and the end flags, shared
// by the three threads of the program. Which thread calls what is said per section.
//
// The screen: the game thread is its only writer. Every operation holds screen_mutex_
// while it changes the screen, and the display loop holds it while it copies the
// screen into a frame, so a frame never shows a cell half written; it may still fall
// between two operations, and the next frame shows the second one. The bell's pause
// is taken without the lock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "console/frame.h"
#include "console/key_buffer.h"
#include "console/key_event.h"
#include "console/presentation.h"
#include "console/text_screen.h"

namespace console {

using GameRoutine = void (*)();

// Thrown by halt_game_thread: unwinds the game to the top of its thread, which then
// ends, so the game never gets control back. Not a std::exception, so that no handler
// for those can swallow it.
struct GameThreadHalted {};

struct LineRead {
  std::string line;
  bool stopped = false;
};

// Error 5, the only run-time error the console raises.
inline constexpr int IllegalFunctionCall = 5;

class Console {
 public:
  explicit Console(Presentation& presentation);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- Game thread ----

  // Runs the game routine on the calling thread, which becomes the game thread.
  // Returns once the game thread has halted (or the routine returned).
  void run_game(GameRoutine routine);

  // `line` names the place in the game, for the run-time error dialog.
  void set_colors(long long foreground, long long background, int line);
  void set_scroll_region(long long top, long long bottom, int line);
  void clear_screen();
  void new_line();
  void print_text(std::string_view text);
  void print_line(std::string_view text);

  std::string poll_key();
  void wait_for_key();
  LineRead read_line(bool new_line_after);

  [[noreturn]] void end_program();
  [[noreturn]] void halt_game_thread();
  [[noreturn]] void report_critical_error(std::string_view text, std::string_view title);

  // ---- Event loop thread (the presentation's main thread) ----

  void push_key(const KeyEvent& event);
  // Whether a key pushed now would be kept. When not, the presentation's
  // key_buffer_has_room is called once the game takes a key.
  bool key_buffer_has_room();
  void request_close();
  void answer_dialog(DialogAnswer answer);

  // ---- Display loop thread ----

  // Copies cells, palette and cursor into `frame` under the screen lock.
  void copy_screen(Frame& frame) const;
  void request_stop();

  // ---- Any thread ----

  TextScreen screen() const;
  bool close_requested() const { return close_requested_.load(std::memory_order_acquire); }
  bool program_finished() const { return program_finished_.load(std::memory_order_acquire); }
  bool stop_requested() const { return stop_requested_.load(std::memory_order_acquire); }
  bool game_thread_halted() const { return game_thread_halted_.load(std::memory_order_acquire); }
  bool key_buffer_empty() const { return keys_.empty(); }

  // Odd while the game thread is blocked waiting for a key with the key buffer empty;
  // it changes every time the thread blocks or wakes. Lets a test tell that the game
  // has taken and handled every key it was sent.
  std::uint64_t idle_marker() const { return idle_marker_.load(std::memory_order_acquire); }

  // How a critical error ends the process: at once, with the given exit code. Tests
  // replace it; set it before the game thread starts.
  std::function<void(int)> exit_now = [](int code) { std::_Exit(code); };

  // The least time between two of the line editor's polls, which holds typing to about
  // a hundred keys a second. Fuzzers shorten it; set it before the game thread starts.
  std::chrono::milliseconds line_read_cadence{10};

 private:
  std::uint32_t wake_count() const;
  // Blocks the game thread until push_key, a dialog answer or the stop request has
  // come since wake_count() gave `seen`.
  void block_until_woken(std::uint32_t seen);
  void wake_game_thread();
  void take_key_room_notice();
  std::optional<KeyEntry> take_key();
  void raise_error(int number, int line);
  DialogAnswer ask(const DialogRequest& request);
  [[noreturn]] void end_process_now();

  Presentation& presentation_;

  mutable std::mutex screen_mutex_;
  TextScreen screen_;

  KeyBuffer keys_;
  bool paused_ = false;  // event loop thread: the press after Pause only ends it
  std::atomic<bool> writer_waiting_for_room_{false};

  std::atomic<bool> close_requested_{false};
  std::atomic<bool> program_finished_{false};
  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> game_thread_halted_{false};

  // Wakes the game thread from a key wait or a dialog.
  mutable std::mutex wake_mutex_;
  std::condition_variable wake_;
  std::uint32_t wake_count_ = 0;                 // guarded by wake_mutex_
  std::optional<DialogAnswer> dialog_answer_;    // guarded by wake_mutex_
  std::atomic<std::uint64_t> idle_marker_{0};
};

// The console of the calling game thread, or null on any other thread.
Console* game_console();

}  // namespace console
