#include "console/windows_plain/windows_plain_presentation.h"

#include <windows.h>

#include <string_view>

#include "console/win32/control_events.h"
#include "console/win32/standard_streams.h"

namespace console {
namespace {

using win32::StandardStream;

// A line longer than this is taken in pieces of it: the line editor keeps 255 bytes of
// a line anyway, and no input can make the program hold more.
constexpr std::size_t LongestLine = 4096;

// How long a read broken off by Ctrl+C waits for the control handler, which Windows runs
// on a thread of its own, to raise its flag.
constexpr DWORD ControlHandlerWaitMs = 500;

constexpr std::string_view ContinueQuestion = "Continue?";

void write_error(std::string_view text) { win32::write_all(StandardStream::Error, text); }

}  // namespace

WindowsPlainPresentation::WindowsPlainPresentation(bool echo_lines)
    : echo_lines_(echo_lines), transcript_(CharacterSet::Utf8) {}

bool WindowsPlainPresentation::open() { return win32::install_control_events(); }

void WindowsPlainPresentation::close() {
  write(transcript_.finish());
  flush();
  win32::control_events_released();
}

void WindowsPlainPresentation::restore_now() { flush(); }

void WindowsPlainPresentation::flush() {
  if (output_.empty()) return;
  if (!output_lost_ && !win32::write_all(StandardStream::Output, output_)) output_lost_ = true;
  output_.clear();
}

void WindowsPlainPresentation::stop() { console_->request_stop(); }

void WindowsPlainPresentation::settled() {
  if (console_->stop_requested()) return;
  const Frame frame = console_->frame(false);
  write(transcript_.news(news_.next(text_of(frame, CharacterSet::Utf8))));
  // The cursor shows while a line is read, and only then.
  const bool line_read = frame.cursor_visible;
  if (line_read) write(transcript_.prompt());
  flush();
  if (output_lost_) {
    console_->request_close();  // no one is left to read the story
    return;
  }

  const auto line = next_line();
  if (!line) {
    if (!console_->stop_requested()) console_->request_close();
    return;
  }
  if (line_read) {
    const auto keys = keys_of_line(*line, CharacterSet::Utf8);
    if (echo_lines_) {
      write(transcript_.echo(keys));
    } else {
      transcript_.line_ended();
    }
    for (const KeyEvent& key : keys) console_->type_key(key);
  }
  // Enter ends the line; at a key wait, the line of input is the key.
  console_->type_key({Key::Enter});
}

bool WindowsPlainPresentation::took_control_events() {
  const unsigned events = win32::take_control_events();
  if ((events & win32::CloseEvent) != 0) {
    console_->request_close();
    return true;
  }
  if ((events & win32::InterruptEvent) != 0) {
    console_->push_key({Key::Break});
    return true;
  }
  return false;
}

std::optional<std::string> WindowsPlainPresentation::next_line() {
  for (;;) {
    const auto end = input_.find('\n');
    if (end != std::string::npos || input_.size() >= LongestLine || (input_ended_ && !input_.empty())) {
      const std::size_t length = end != std::string::npos ? end : std::min(input_.size(), LongestLine);
      std::string line = input_.substr(0, length);
      input_.erase(0, end != std::string::npos ? end + 1 : length);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    if (input_ended_ || took_control_events()) return std::nullopt;

    const auto bytes = win32::read_some(StandardStream::Input);
    if (bytes) {
      input_ += *bytes;
      continue;
    }
    // A read that gives nothing is the end of the input, unless Ctrl+C broke it off: its
    // handler may still be on its way.
    if (win32::stream_kind(StandardStream::Input) == win32::StreamKind::Console) {
      WaitForSingleObject(win32::control_events_signal(), ControlHandlerWaitMs);
    }
    if (took_control_events()) return std::nullopt;
    input_ended_ = true;
  }
}

void WindowsPlainPresentation::post_dialog(const DialogRequest& request) {
  flush();
  if (request.kind == DialogKind::Critical) {
    write_error(request.title + ": " + request.text + "\n");
    console_->answer_dialog(DialogAnswer::Ok);
    return;
  }
  // The question is asked with its answers, so it is not told twice.
  std::string_view text = request.text;
  if (text.ends_with(ContinueQuestion)) text.remove_suffix(ContinueQuestion.size());
  while (text.ends_with('\n')) text.remove_suffix(1);
  write_error(request.title + "\n" + std::string(text) + "\n");
  for (;;) {
    write_error("Continue? (y/n) ");
    const auto line = next_line();
    if (!line) {
      write_error("\n");
      console_->answer_dialog(DialogAnswer::No);
      return;
    }
    if (echo_lines_) write_error(*line + "\n");
    const char answer = line->empty() ? '\0' : (*line)[0];
    if (answer == 'y' || answer == 'Y' || answer == 'n' || answer == 'N') {
      console_->answer_dialog(answer == 'y' || answer == 'Y' ? DialogAnswer::Yes : DialogAnswer::No);
      return;
    }
  }
}

}  // namespace console
