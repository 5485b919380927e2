/*
 * Reduces a frame to rows of text and picks out the paragraphs worth announcing. LiveNews::next
 * gathers the screens already heard, lets new_lines compare the new screen with them, and then
 * remembers it for the following call.
 */
#include "console/web/live_news.h"

#include "console/screen/cp437.h"

namespace console::web {

ScreenText text_of(const Frame& frame) {
  ScreenText text;
  for (int row = 1; row <= Rows; ++row) {
    std::string& line = text.rows[row - 1];
    int last = Columns;
    while (last > 0) {
      const std::uint8_t c = frame.at(row, last).character;
      // Character 0 counts as a blank too, so a row of zeros becomes empty and separates
      // paragraphs.
      if (c != ' ' && c != 0) break;
      --last;
    }
    for (int column = 1; column <= last; ++column) append_cp437(line, frame.at(row, column).character);
  }
  text.cursor_row = frame.cursor_row;
  text.cursor_visible = frame.cursor_visible;
  return text;
}

std::vector<std::string> new_lines(const std::vector<const ScreenText*>& seen, const ScreenText& next) {
  std::vector<std::string> lines;
  int row = 0;  // from 0 here
  while (row < Rows) {
    if (next.rows[row].empty()) {
      ++row;
      continue;
    }
    const int first = row;
    while (row < Rows && !next.rows[row].empty()) ++row;
    const int end = row;  // one past the paragraph's last row

    // The cursor row counts from 1, the paragraph's rows from 0.
    const bool typed = next.cursor_visible && next.cursor_row - 1 >= first && next.cursor_row - 1 < end;
    bool shown_before = false;
    for (const ScreenText* screen : seen) {
      bool same = true;
      // One screen must match on all of the paragraph's rows. A single changed row makes the whole
      // paragraph news.
      for (int r = first; r < end && same; ++r) same = screen->rows[r] == next.rows[r];
      shown_before = shown_before || same;
    }
    if (typed || shown_before) continue;
    for (int r = first; r < end; ++r) lines.push_back(next.rows[r]);
  }
  return lines;
}

std::vector<std::string> LiveNews::next(const ScreenText& screen) {
  std::vector<const ScreenText*> seen;
  if (previous_) seen.push_back(&*previous_);
  if (previous_ && !previous_->cursor_visible && last_command_screen_) seen.push_back(&*last_command_screen_);
  // Must come before the assignments below: `seen` points into the two remembered screens, and
  // overwriting previous_ first would compare the screen with itself.
  auto lines = new_lines(seen, screen);
  previous_ = screen;
  if (screen.cursor_visible) last_command_screen_ = screen;
  return lines;
}

}  // namespace console::web
