#include "console/plain/plain_presentation.h"

#include <algorithm>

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

PlainPresentation::PlainPresentation(PlainStreams& streams)
    : streams_(streams),
      characters_(streams.characters()),
      echo_lines_(!streams.input_interactive()),
      transcript_(characters_, !echo_lines_) {}

bool PlainPresentation::open() { return streams_.open(); }

void PlainPresentation::close() {
  write(transcript_.finish());
  flush(std::chrono::steady_clock::now() + CloseWait);
  streams_.close();
}

void PlainPresentation::restore_now() { flush(); }

void PlainPresentation::flush(std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::string_view rest = output_;
  while (!output_lost_ && !rest.empty()) {
    const PlainWrite result = streams_.write(rest, deadline);
    rest.remove_prefix(result.written);
    if (result.end == PlainWrite::End::Woken) {
      // A reader that stopped reading holds the rest: the end that an event asks for
      // does not wait for it.
      if (act_on_events()) output_lost_ = true;
    } else if (result.end == PlainWrite::End::TimedOut) {
      output_lost_ = true;
    } else if (result.end == PlainWrite::End::Failed) {
      report_failure("write", result.error);
      output_lost_ = true;
    }
  }
  output_.clear();
}

void PlainPresentation::report_failure(std::string_view what, const std::string& error) {
  if (failed_) return;
  failed_ = true;
  streams_.write_error("dunmarrow: " + std::string(what) + " error: " + error + "\n");
}

bool PlainPresentation::act_on_events() {
  const unsigned events = streams_.take_events();
  if ((events & PlainInterrupt) != 0) {
    console_->push_key({Key::Break});
    return true;
  }
  if ((events & PlainClose) != 0) {
    console_->cut_off();
    return true;
  }
  return false;
}

void PlainPresentation::stop() { console_->request_stop(); }

void PlainPresentation::settled() {
  if (console_->stop_requested() || act_on_events()) return;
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
    if (input_ended_ || act_on_events()) return std::nullopt;

    PlainRead read = streams_.read();
    switch (read.end) {
      case PlainRead::End::Data: input_ += read.bytes; break;
      case PlainRead::End::Ended: input_ended_ = true; break;
      case PlainRead::End::Failed:
        report_failure("read", read.error);
        input_ended_ = true;
        break;
      case PlainRead::End::Woken: break;  // the events are acted on above
    }
  }
}

void PlainPresentation::post_dialog(const DialogRequest& request) {
  flush();
  if (request.kind == DialogKind::Critical) {
    streams_.write_error(request.title + ": " + request.text + "\n");
    console_->answer_dialog(DialogAnswer::Ok);
    return;
  }
  // The question is asked with its answers, so it is not told twice.
  std::string_view text = request.text;
  if (text.ends_with(ContinueQuestion)) text.remove_suffix(ContinueQuestion.size());
  while (text.ends_with('\n')) text.remove_suffix(1);
  streams_.write_error(request.title + "\n" + std::string(text) + "\n");
  for (;;) {
    streams_.write_error("Continue? (y/n) ");
    const auto line = next_line();
    if (!line) {
      streams_.write_error("\n");
      console_->answer_dialog(DialogAnswer::No);
      return;
    }
    if (echo_lines_) streams_.write_error(*line + "\n");
    const char answer = line->empty() ? '\0' : (*line)[0];
    if (answer == 'y' || answer == 'Y' || answer == 'n' || answer == 'N') {
      console_->answer_dialog(answer == 'y' || answer == 'Y' ? DialogAnswer::Yes : DialogAnswer::No);
      return;
    }
  }
}

}  // namespace console
