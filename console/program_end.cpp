// The end of the program as the game thread meets it: the end prompt, the halt, and
// the two dialogs with which the console reports failures.
#include <thread>

#include "console/console.h"

namespace console {

void Console::end_program() {
  set_scroll_region(25, 25, 0);
  new_line();
  print_text("Press any key to continue");
  // Keys typed before the prompt was shown do not end the program.
  while (!poll_key().empty()) {
  }
  wait_for_key();
  program_finished_.store(true, std::memory_order_release);
  halt_game_thread();
}

void Console::halt_game_thread() {
  throw GameThreadHalted{};
}

DialogAnswer Console::ask(const DialogRequest& request) {
  {
    std::lock_guard lock(wake_mutex_);
    dialog_answer_.reset();
  }
  presentation_.post_dialog(request);
  std::unique_lock lock(wake_mutex_);
  wake_.wait(lock, [&] { return dialog_answer_.has_value() || stop_requested(); });
  // A stop while the dialog is up (the window closed) ends the program like No.
  return dialog_answer_.value_or(DialogAnswer::No);
}

void Console::answer_dialog(DialogAnswer answer) {
  {
    std::lock_guard lock(wake_mutex_);
    dialog_answer_ = answer;
  }
  wake_.notify_all();
}

void Console::raise_error(int number, int line) {
  const std::string message = number == IllegalFunctionCall ? "Illegal function call" : "Unknown error";
  const DialogAnswer answer = ask({DialogKind::RunTime, "Unhandled Error #" + std::to_string(number),
                                   "Line:" + std::to_string(line) + "\n" + message + "\nContinue?"});
  if (answer == DialogAnswer::Yes) return;
  program_finished_.store(true, std::memory_order_release);
  halt_game_thread();
}

void Console::report_critical_error(std::string_view text, std::string_view title) {
  ask({DialogKind::Critical, std::string(title), std::string(text)});
  end_process_now();
}

void Console::end_process_now() {
  presentation_.restore_now();
  exit_now(0);
  // A test's exit_now returns: then the game thread halts as at any other end.
  program_finished_.store(true, std::memory_order_release);
  halt_game_thread();
}

}  // namespace console
