// What the page's live region says when the game comes to wait: the text that is new
// on the screen, so that a screen reader speaks a new scene, the exits or the help
// screen, and not the title box that every redraw repeats, nor the player's own typing.
//
// Pure: text in, text out. The page's thread owns a LiveNews (web_presentation.cpp).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/picture/frame.h"

namespace console::web {

// The screen as text: each row in UTF-8 (code page 437's glyphs), trailing blanks
// removed, and the cursor.
struct ScreenText {
  std::array<std::string, Rows> rows;
  int cursor_row = 1;
  bool cursor_visible = false;  // a line read waits: the cursor's paragraph is being typed
  friend bool operator==(const ScreenText&, const ScreenText&) = default;
};

ScreenText text_of(const Frame& frame);

// The paragraphs (runs of non-blank rows) of `next` that no screen of `seen` shows
// unchanged on the same rows, top to bottom, their rows in order. The paragraph that
// holds a visible cursor is the line being typed, which the player's keys echo: never
// news.
std::vector<std::string> new_lines(const std::vector<const ScreenText*>& seen, const ScreenText& next);

// The news of each screen the game waits on, against what the player has heard: the
// screen before it, and, after a screen that only waits for a key (the exits, the help),
// the last screen that waited for a command too, so that the way back to it is not
// news again.
class LiveNews {
 public:
  std::vector<std::string> next(const ScreenText& screen);

 private:
  std::optional<ScreenText> previous_;
  std::optional<ScreenText> last_command_screen_;
};

}  // namespace console::web
