// The end of the program as the game thread meets it: the end prompt, the halt, and
// the two dialogs with which the console reports failures.

#include "console/program/console.h"

namespace console {

void Console::end_program() {
  set_scroll_region(Rows, Rows, 0);
  new_line();
  print_text("Press any key to continue");
  // Keys typed before the prompt was shown do not end the program: those the
  // presentation still holds, then those in the key buffer.
  presentation_.drop_keys_typed_ahead();
  while (!poll_key().empty()) {
  }
  wait_for_key();
  finish_program();
  halt_game_thread();
}

void Console::halt_game_thread() {
  throw GameThreadHalted{};
}

DialogAnswer Console::ask(const DialogRequest& request) {
  {
    std::lock_guard lock(dialog_mutex_);
    dialog_answer_.reset();
  }
  dialog_up_.store(true, std::memory_order_release);
  presentation_.post_dialog(request);
  std::optional<DialogAnswer> answer;
  pacing_.settle_until([&] {
    std::lock_guard lock(dialog_mutex_);
    answer = dialog_answer_;
    return answer || stop_requested();
  });
  dialog_up_.store(false, std::memory_order_release);
  // A stop while the dialog is up (the window closed) ends the program like No.
  return answer.value_or(DialogAnswer::No);
}

void Console::answer_dialog(DialogAnswer answer) {
  {
    std::lock_guard lock(dialog_mutex_);
    dialog_answer_ = answer;
  }
  pacing_.wake();
}

void Console::raise_error(int number, int line) {
  const std::string message = number == IllegalFunctionCall ? "Illegal function call" : "Unknown error";
  const DialogAnswer answer = ask({DialogKind::RunTime, "Unhandled Error #" + std::to_string(number),
                                   "Line:" + std::to_string(line) + "\n" + message + "\nContinue?"});
  if (answer == DialogAnswer::Yes) return;
  // The program ends as the end prompt ends it, but it did not end well.
  exit_code_.store(ExitFailed, std::memory_order_release);
  finish_program();
  halt_game_thread();
}

void Console::report_critical_error(std::string_view text, std::string_view title) {
  ask({DialogKind::Critical, std::string(title), std::string(text)});
  end_process_now(ExitFailed);
}

void Console::end_process_now(int code) {
  presentation_.restore_now();
  options_.exit_now(code);
  // A test's exit_now returns: then the game thread halts as at any other end.
  exit_code_.store(code, std::memory_order_release);
  finish_program();
  halt_game_thread();
}

}  // namespace console
