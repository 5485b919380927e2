// The end of the program: the flags that end it, each set once, the code the process
// ends with, the answer to a failure's dialog that the game thread waits on, and what
// the end prompt and the dialogs say. The console (console.h) shows the prompt and the
// dialogs, and wakes the game on what is set here.
//
// Threads: close_requested is set on the event loop thread; program_finished on the
// game thread (the end prompt, a failure) or the event loop thread (Ctrl+Break);
// stop_requested by the display; game_thread_halted by the game thread as it ends. Each
// is atomic, stored with release and loaded with acquire, and the exit code is stored
// before program_finished. A dialog's answer is written on the event loop thread and
// read on the game thread under one lock.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string_view>

#include "console/program/presentation.h"

namespace console {

// Thrown by halt_game_thread: unwinds the game to the top of its thread, which then
// ends, so the game never gets control back. Not a std::exception, so that no handler
// for those can swallow it.
struct GameThreadHalted {};

// Error 5, the only run-time error the console raises.
inline constexpr int IllegalFunctionCall = 5;

// The exit codes of the process: 0 for every ending the player chose, 1 for an ending
// forced by a failure (a critical error, a run-time error answered No).
inline constexpr int ExitPlayed = 0;
inline constexpr int ExitFailed = 1;

// What the end prompt says on row 25.
inline constexpr std::string_view EndPrompt = "Press any key to continue";

// The Yes/No dialog of run-time error `number`, raised at the game's `line`.
DialogRequest run_time_error_dialog(int number, int line);
// The OK dialog of a critical error, after which the process ends.
DialogRequest critical_error_dialog(std::string_view text, std::string_view title);

class ProgramEnd {
 public:
  // ---- Event loop thread ----

  void request_close() { close_requested_.store(true, std::memory_order_release); }
  void answer_dialog(DialogAnswer answer);

  // ---- Game thread, and the event loop thread for Ctrl+Break ----

  // The code the process is to end with, when not ExitPlayed: stored before finish.
  void set_exit_code(int code) { exit_code_.store(code, std::memory_order_release); }
  void finish() { program_finished_.store(true, std::memory_order_release); }

  // ---- Game thread ----

  // A dialog goes up: an answer to an earlier one is forgotten.
  void dialog_posted();
  std::optional<DialogAnswer> dialog_answer() const;
  void dialog_closed() { dialog_up_.store(false, std::memory_order_release); }
  void record_game_thread_halted() { game_thread_halted_.store(true, std::memory_order_release); }

  // ---- The display ----

  void request_stop() { stop_requested_.store(true, std::memory_order_release); }

  // ---- Any thread ----

  bool close_requested() const { return close_requested_.load(std::memory_order_acquire); }
  bool program_finished() const { return program_finished_.load(std::memory_order_acquire); }
  bool stop_requested() const { return stop_requested_.load(std::memory_order_acquire); }
  bool game_thread_halted() const { return game_thread_halted_.load(std::memory_order_acquire); }
  int exit_code() const { return exit_code_.load(std::memory_order_acquire); }
  bool dialog_up() const { return dialog_up_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> close_requested_{false};
  std::atomic<bool> program_finished_{false};
  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> game_thread_halted_{false};
  std::atomic<int> exit_code_{ExitPlayed};  // set before program_finished

  mutable std::mutex dialog_mutex_;
  std::optional<DialogAnswer> dialog_answer_;  // guarded by dialog_mutex_
  std::atomic<bool> dialog_up_{false};         // written by the game thread
};

}  // namespace console
