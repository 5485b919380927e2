#include "console/web/page_transcript.h"

#include "console/keyboard/key_table.h"

namespace console {

void PageTranscript::settled(const std::vector<Paragraph>& news, bool line_read) {
  text_ += transcript_.news(news);
  wait_ = line_read ? Wait::LineRead : Wait::KeyWait;
  // The same line read settles again after each key typed: its prompt is written once.
  if (line_read && !prompt_open_) {
    text_ += transcript_.prompt();
    prompt_open_ = true;
  }
  // A key wait's screen: what was typed ahead of it was no line.
  if (!line_read) line_.reset();
}

void PageTranscript::key_taken(const KeyEvent& press) {
  // Break, Pause and the lone modifiers put nothing in the key buffer.
  const auto entry = look_up_key(press);
  if (!entry) return;
  if (wait_ == Wait::KeyWait) {
    // The key that answers the wait; what follows it goes to the next wait.
    wait_ = Wait::Unknown;
    return;
  }
  if (!line_) line_.emplace(screen_, snapshot_, scratch_);
  if (line_->edit(*entry) == LineEditor::Edit::Entered) {
    end_line();
    return;
  }
  while (const auto owed = line_->owed_key()) line_->edit(*owed);
}

void PageTranscript::end_line() {
  // A line typed ahead of its screen still stands as a command.
  if (!prompt_open_) text_ += transcript_.prompt();
  std::vector<KeyEvent> typed;
  for (const char byte : line_->take_line()) typed.push_back({Key::Character, static_cast<std::uint8_t>(byte)});
  text_ += transcript_.echo(typed);
  line_.reset();
  prompt_open_ = false;
}

PageTranscript& page_transcript() {
  static PageTranscript transcript;
  return transcript;
}

}  // namespace console
