/*
 * Builds the two failure dialogs and keeps the answer slot: dialog_posted empties it,
 * answer_dialog fills it, and dialog_answer returns a copy, or nothing until an answer has come.
 */
#include "console/program/program_end.h"

#include <string>

namespace console {

DialogRequest run_time_error_dialog(int number, int line) {
  const std::string message = number == IllegalFunctionCall ? "Illegal function call" : "Unknown error";
  return {DialogKind::RunTime, "Unhandled Error #" + std::to_string(number),
          "Line:" + std::to_string(line) + "\n" + message + "\nContinue?"};
}

DialogRequest critical_error_dialog(std::string_view text, std::string_view title) {
  return {DialogKind::Critical, std::string(title), std::string(text)};
}

void ProgramEnd::answer_dialog(DialogAnswer answer) {
  std::lock_guard lock(dialog_mutex_);
  dialog_answer_ = answer;
}

void ProgramEnd::dialog_posted() {
  {
    std::lock_guard lock(dialog_mutex_);
    dialog_answer_.reset();
  }
  // Raised after the old answer is gone, so an answer given on seeing the flag is not wiped by the
  // reset.
  dialog_up_.store(true, std::memory_order_release);
}

std::optional<DialogAnswer> ProgramEnd::dialog_answer() const {
  std::lock_guard lock(dialog_mutex_);
  return dialog_answer_;
}

}  // namespace console
