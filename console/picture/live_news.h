// What is new on the screen each time the game comes to wait, as text: what a screen
// reader is told (the page's live region) and what plain text writes. A new scene, the
// exits, the help screen, what the player meets; never the title box that every redraw
// repeats, nor the player's own typing. Beside the screen's own words, a cue in the
// presentation's words for what the eye sees and the news alone would not tell: a key
// wait that says nothing of a key, a screen left as it was, the way back to the prompt.
//
// Pure: text in, text out. Each presentation that tells the news owns a LiveNews, on
// the thread that shows its screens.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/picture/screen_text.h"

namespace console {

// The rows as one text, a line each, up to the last row that holds any: the screen's
// text copy, which a screen reader would otherwise walk down blank row by blank row.
std::string text_copy_of(const ScreenText& screen);

// What the eye sees of a screen that its news does not say. Each claims only what the
// screen shows: a screen left as it was says nothing of whether a move was made.
enum class Cue : std::uint8_t {
  None,
  KeyAwaited,    // a key wait whose screen says nothing of a key
  SameScreen,    // a command entered left the screen as it stood before it was typed
  BackAtPrompt,  // a line read again after a key wait, with nothing new on the screen
};

// The cue in words, as the page says it and plain text writes it; empty for None.
std::string_view words_of(Cue cue);

// A run of non-blank rows, top to bottom.
using Paragraph = std::vector<std::string>;

// The news of each screen the game waits on, against what the player has been told:
//  - a paragraph is news unless a screen already told shows it unchanged on the same
//    rows: the screen before, and, after a screen that only waits for a key (the exits,
//    the help), the last screen that waited for a command too, so that the way back to
//    it is not news again;
//  - where a line is read, only the paragraph just above the line can be news: what
//    the prompt asks about (the scene). Those above it (the title box) are the frame of
//    every such screen, never news, the first time included;
//  - the line being typed is the player's own, and so is the line they typed last as
//    long as the rows above it stand as they were (the end prompt is written below it).
class LiveNews {
 public:
  // `command_entered`: a line was entered at the line read that the screen before was;
  // where it is not known, no screen is told as the same.
  std::vector<Paragraph> next(const ScreenText& screen, bool command_entered = false);
  // The cue of the screen last given to next.
  Cue cue() const { return cue_; }

 private:
  struct Typing {
    int first_row;  // from 0
    ScreenText screen;
  };

  std::optional<ScreenText> previous_;
  std::optional<ScreenText> last_command_screen_;
  std::optional<Typing> typing_;          // where the last line read was typed
  std::optional<ScreenText> line_start_;  // the last line read as it stood before typing
  Cue cue_ = Cue::None;
};

// The lines of the paragraphs, one after another.
std::vector<std::string> lines_of(const std::vector<Paragraph>& paragraphs);

}  // namespace console
