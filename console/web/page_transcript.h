// The story so far as the page's player may save it: the same text as plain text
// writes for the same keys (plain_text.h), made from the news the page's live region
// is told and the lines the player typed, edited by the console's own key table and
// line editor. Pure, on the page's one thread: the web presentation feeds it, page.js
// downloads its text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/keyboard/key_event.h"
#include "console/keyboard/line_editor.h"
#include "console/picture/live_news.h"
#include "console/plain/plain_text.h"
#include "console/screen/text_screen.h"

namespace console {

class PageTranscript {
 public:
  PageTranscript() = default;
  PageTranscript(const PageTranscript&) = delete;
  PageTranscript& operator=(const PageTranscript&) = delete;

  // The game waits on a screen: the news the live region is told of it (none where the
  // screen is the one before), and whether a line is read there.
  void settled(const std::vector<Paragraph>& news, bool line_read);
  // A key the game has been handed, in the order handed.
  void key_taken(const KeyEvent& press);

  const std::string& text() const { return text_; }

 private:
  // What the keys handed since the last settle answer: a key wait takes its first key
  // alone; the keys of a line go to the line until its Enter.
  enum class Wait { KeyWait, LineRead, Unknown };

  void end_line();

  Transcript transcript_{CharacterSet::Utf8};
  std::string text_;
  // The line being typed, as the console edits it; the screens are only its room.
  TextScreen screen_;
  TextScreen snapshot_;
  TextScreen scratch_;
  std::optional<LineEditor> line_;
  Wait wait_ = Wait::Unknown;
  bool prompt_open_ = false;  // its prompt is written, its line not yet
};

// The page's one transcript.
PageTranscript& page_transcript();

}  // namespace console
