#include "console/plain/plain_presentation.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "console/posix/descriptors.h"
#include "console/posix/process_signals.h"

namespace console {
namespace {

// A line longer than this is taken in pieces of it: the line editor keeps 255 bytes of
// a line anyway, and no input can make the program hold more.
constexpr std::size_t LongestLine = 4096;

constexpr std::string_view ContinueQuestion = "Continue?";

// How long the last writes, once the game has ended, wait for a reader that does not
// read; what it has not taken by then is dropped.
constexpr auto CloseWait = std::chrono::milliseconds(200);

}  // namespace

PlainPresentation::PlainPresentation(int input_fd, int output_fd, int error_fd, CharacterSet characters,
                                     bool echo_lines)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      error_fd_(error_fd),
      characters_(characters),
      echo_lines_(echo_lines),
      transcript_(characters, !echo_lines) {}

bool PlainPresentation::open() {
  if (!catch_process_signals(CloseSignal | InterruptSignal | SuspendSignal)) return false;
  writer_.open(output_fd_);
  return true;
}

void PlainPresentation::close() {
  write(transcript_.finish());
  flush(std::chrono::steady_clock::now() + CloseWait);
  writer_.close();
  release_process_signals();
}

void PlainPresentation::restore_now() { flush(); }

void PlainPresentation::flush(std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::string_view rest = output_;
  while (!output_lost_ && !rest.empty()) {
    const WriteResult result =
        write_all(writer_.fd(), rest, {.wake_fd = process_signal_pipe().wait_fd(), .deadline = deadline});
    rest.remove_prefix(result.written);
    if (result.end == WriteEnd::Woken) {
      process_signal_pipe().drain();
      // A reader that stopped reading holds the rest: the end that a signal asks for
      // does not wait for it.
      if (act_on_signals()) output_lost_ = true;
    } else if (result.end == WriteEnd::TimedOut) {
      output_lost_ = true;
    } else if (result.end == WriteEnd::Failed) {
      report_failure("write", result.error);
      output_lost_ = true;
    }
  }
  output_.clear();
}

void PlainPresentation::report_failure(std::string_view what, int error) {
  if (failed_) return;
  failed_ = true;
  // NOLINTNEXTLINE(concurrency-mt-unsafe): the program's one thread
  write_all(error_fd_, "dunmarrow: " + std::string(what) + " error: " + std::strerror(error) + "\n");
}

bool PlainPresentation::act_on_signals() {
  const unsigned signals = take_process_signals();
  if ((signals & SuspendSignal) != 0) stop_process();
  if ((signals & InterruptSignal) != 0) {
    console_->push_key({Key::Break});
    return true;
  }
  if ((signals & CloseSignal) != 0) {
    console_->cut_off();
    return true;
  }
  return false;
}

void PlainPresentation::stop() { console_->request_stop(); }

void PlainPresentation::settled() {
  if (console_->stop_requested() || act_on_signals()) return;
  const Frame frame = console_->frame(false);
  const auto news = news_.next(text_of(frame, characters_));
  write(transcript_.news(news, news_.cue()));
  // The cursor shows while a line is read, and only then.
  const bool line_read = frame.cursor_visible;
  if (line_read) write(transcript_.prompt());
  flush();
  if (output_lost_) {
    // No one is left to read the story, or a signal ended it.
    if (!console_->stop_requested()) console_->cut_off();
    return;
  }

  const auto line = next_line();
  if (!line) {
    if (!console_->stop_requested()) console_->cut_off();
    return;
  }
  if (line_read) {
    const auto keys = keys_of_line(*line, characters_);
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

std::optional<std::string> PlainPresentation::next_line() {
  for (;;) {
    const auto end = input_.find('\n');
    if (end != std::string::npos || input_.size() >= LongestLine || (input_ended_ && !input_.empty())) {
      const std::size_t length = end != std::string::npos ? end : std::min(input_.size(), LongestLine);
      std::string line = input_.substr(0, length);
      input_.erase(0, end != std::string::npos ? end + 1 : length);
      if (!line.empty() && line.back() == '\r') line.pop_back();  // a line that ends as on DOS
      return line;
    }
    if (input_ended_) return std::nullopt;

    std::array<pollfd, 2> fds = {pollfd{input_fd_, POLLIN, 0}, pollfd{process_signal_pipe().wait_fd(), POLLIN, 0}};
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
      input_ended_ = true;
      continue;
    }
    if (fds[1].revents != 0) process_signal_pipe().drain();
    if (act_on_signals()) return std::nullopt;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;

    std::array<char, 4096> bytes;
    const ssize_t n = ::read(input_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      input_.append(bytes.data(), static_cast<std::size_t>(n));
    } else if (n == 0) {
      input_ended_ = true;
    } else if (errno != EINTR && errno != EAGAIN) {
      report_failure("read", errno);
      input_ended_ = true;
    }
  }
}

void PlainPresentation::post_dialog(const DialogRequest& request) {
  flush();
  if (request.kind == DialogKind::Critical) {
    write_all(error_fd_, request.title + ": " + request.text + "\n");
    console_->answer_dialog(DialogAnswer::Ok);
    return;
  }
  // The question is asked with its answers, so it is not told twice.
  std::string_view text = request.text;
  if (text.ends_with(ContinueQuestion)) text.remove_suffix(ContinueQuestion.size());
  while (text.ends_with('\n')) text.remove_suffix(1);
  write_all(error_fd_, request.title + "\n" + std::string(text) + "\n");
  for (;;) {
    write_all(error_fd_, "Continue? (y/n) ");
    const auto line = next_line();
    if (!line) {
      write_all(error_fd_, "\n");
      console_->answer_dialog(DialogAnswer::No);
      return;
    }
    if (echo_lines_) write_all(error_fd_, *line + "\n");
    const char answer = line->empty() ? '\0' : (*line)[0];
    if (answer == 'y' || answer == 'Y' || answer == 'n' || answer == 'N') {
      console_->answer_dialog(answer == 'y' || answer == 'Y' ? DialogAnswer::Yes : DialogAnswer::No);
      return;
    }
  }
}

}  // namespace console
