// Typing that comes as text rather than keys: what a phone's keyboard, an input method
// or dictation puts into the page's input, and what is pasted. The game's line is kept
// in step with the input: each change to it is typed as exactly the difference, so that
// a correction, a committed composition or a word the keyboard replaced leaves the line
// as the input shows it.
//
// Pure: no browser calls, so tests feed it recorded input natively. The page's thread
// owns the one InputTyping (web_presentation.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard/key_event.h"

namespace console {

// The presses for pasted or dictated text: one per character that code page 437 has,
// with no scan code; a line break (CR, LF or both) is Enter. Other control characters,
// and characters the code page lacks, type nothing.
std::vector<KeyEvent> presses_for_text(std::string_view utf8);

class InputTyping {
 public:
  // The input now holds `utf8`. Returns the presses that take the game's line from the
  // input's last text to this one: after the start the two share, one Backspace for
  // each removed character that the game was sent, then the new characters it can
  // take. A character that code page 437 lacks is never sent, so nothing is deleted
  // for it either. A line break sends Enter and starts a new line: the input's text
  // is then what follows the last line break (shown()).
  std::vector<KeyEvent> follow(std::string_view utf8);

  // What the input should hold now, in UTF-8.
  std::string shown() const;

  // The line the input stood for is gone (the game waits for a single key, or the
  // input was emptied): the next text starts a line of its own.
  void clear() { shown_.clear(); }

 private:
  std::vector<char32_t> shown_;
};

}  // namespace console
