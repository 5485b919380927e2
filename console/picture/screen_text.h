// The screen, or a frame of it, as text: a row's characters with its trailing blanks
// removed, as code page 437 bytes (for the tests and benchmarks that compare what it
// shows) or in a character set (ScreenText: what plain text and the page read out).
#pragma once

#include <array>
#include <string>

#include "console/picture/frame.h"
#include "console/screen/text_screen.h"
#include "console/text/character_set.h"

namespace console {

// One row's characters as code page 437 bytes, trailing blanks removed; rows count
// from 1.
std::string row_text(const TextScreen& screen, int row);
std::string row_text(const Frame& frame, int row);

// The screen as text: each row in the character set (code page 437's glyphs in UTF-8,
// in Latin-1 or Latin-9 where the set holds them, else their ASCII stand-ins), trailing
// blanks removed, and the cursor.
struct ScreenText {
  std::array<std::string, Rows> rows;
  int cursor_row = 1;
  bool cursor_visible = false;  // a line read waits: the cursor's paragraph is being typed
  friend bool operator==(const ScreenText&, const ScreenText&) = default;
};

ScreenText text_of(const Frame& frame, CharacterSet characters = CharacterSet::Utf8);

}  // namespace console
