// The pure half of the plain-text presentation: the keys that a line of input types,
// and the text written for the news of each screen the game waits on, for the prompt
// of a line read and for its echo. Nothing here is ever an escape sequence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard/key_event.h"
#include "console/picture/live_news.h"
#include "console/text/character_set.h"

namespace console {

// The keys that one line of input types, its line end left out. In a UTF-8 locale a
// character is typed as its code page 437 code, and one that the code page lacks, or
// bytes that are no character, type nothing; otherwise each byte is a code. Backspace,
// Tab, Esc and Space are their keys; every other code is typed as the character the
// layout delivers, which the key table stores as it is.
std::vector<KeyEvent> keys_of_line(std::string_view line, CharacterSet characters);

// The stream of text that a game in plain text writes: every paragraph of news and
// every prompt stands apart from what came before by one blank line, never more.
// With `key_cues`, for a player at a terminal, a key wait whose screen says nothing of
// a key is followed by the cue that one goes on, a paragraph of its own; input from a
// file or a pipe has its keys already, and its transcript stays the story's alone.
// Plain text's prompt is its own way back to the prompt, and what a screen left as it
// was shows is nothing: no other cue is written.
class Transcript {
 public:
  explicit Transcript(CharacterSet characters, bool key_cues = false) : characters_(characters), key_cues_(key_cues) {}

  // The lines of the news of a screen, already text in the character set, and its cue.
  std::string news(const std::vector<Paragraph>& paragraphs, Cue cue = Cue::None);
  // The prompt of a line read, its line left open for the line.
  std::string prompt();
  // The line read, written after the prompt as the game was typed it, and the end of
  // the prompt's line: for input that no terminal echoed.
  std::string echo(const std::vector<KeyEvent>& keys);
  // The player's terminal echoed the line and its end.
  void line_ended() { line_open_ = false; }
  // The end of the prompt's line where no line came to end it.
  std::string finish();

 private:
  std::string block();

  CharacterSet characters_;
  bool key_cues_;
  bool written_ = false;    // a block stands already: the next one needs its blank line
  bool line_open_ = false;  // the prompt's line waits for its end
};

}  // namespace console
