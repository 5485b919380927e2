// The console's line editor: the line being typed, echoed at the cursor, and what each
// key does to it. Backspace redraws the line from the screen as it was when the read
// began, so a removed character undoes its wrap and its scroll too. The console
// (console.h) takes the keys, echoes and shows the redrawn screen under its lock.
//
// Game thread only: one editor for each read of a line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/keyboard/key_buffer.h"
#include "console/screen/text_screen.h"

namespace console {

class LineEditor {
 public:
  // What a key did to the line.
  enum class Edit : std::uint8_t {
    Nothing,  // a key without a character, an ignored byte, a full line, or Backspace on an empty one
    Typed,    // a byte added at the end: echo typed()
    Erased,   // the last byte removed: redraw, then show it
    Bell,     // Ctrl+G: the bell, and nothing added
    Entered,  // Enter: the line is done
  };

  // Begins a line at the cursor of `screen`. `snapshot` and `scratch` are two screens'
  // room for the length of the read: the screen as it was, and the redrawn one.
  LineEditor(const TextScreen& screen, TextScreen& snapshot, TextScreen& scratch);
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // The key that comes next without being typed: a space while a tab is still owed one.
  std::optional<KeyEntry> owed_key();
  Edit edit(KeyEntry key);

  // The byte that the last Typed added.
  std::string_view typed() const { return std::string_view(line_).substr(line_.size() - 1); }
  // Prints the line as it is now on the screen as it was when the read began, in the
  // room given for it.
  void redraw();
  // Shows the last redraw on `screen`: its cells, cursor and wrap; the rest of `screen`
  // is left as it is.
  void show_redrawn(TextScreen& screen) const;

  std::string take_line() { return std::move(line_); }

 private:
  TextScreen& snapshot_;
  TextScreen& scratch_;
  std::int16_t origin_row_;
  std::int16_t origin_column_;
  bool origin_wrap_pending_;
  std::string line_;
  int spaces_owed_ = 0;
};

}  // namespace console
