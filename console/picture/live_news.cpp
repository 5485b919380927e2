/*
 * Splits a waiting screen into runs of non-blank rows and returns those the listener has not yet
 * been told. LiveNews::next compares them with the screens it remembers, then picks a cue, and
 * only afterwards updates what it remembers from the new screen. Both the news and the cue
 * therefore depend on next being called once for each screen, in order.
 */
#include "console/picture/live_news.h"

namespace console {
namespace {

struct Span {
  int first;  // from 0
  int end;    // one past the last row
};

std::vector<Span> paragraphs_of(const ScreenText& screen) {
  std::vector<Span> spans;
  int row = 0;
  while (row < Rows) {
    if (screen.rows[row].empty()) {
      ++row;
      continue;
    }
    const int first = row;
    while (row < Rows && !screen.rows[row].empty()) ++row;
    spans.push_back({first, row});
  }
  return spans;
}

bool same_rows(const ScreenText& a, const ScreenText& b, int first, int end) {
  for (int r = first; r < end; ++r) {
    if (a.rows[r] != b.rows[r]) return false;
  }
  return true;
}

// The cursor's row counts from 1 and spans count from 0: cursor row 5 lies in a span with first 3
// and end 5, since 5 - 1 = 4 is within it.
bool holds_cursor(const ScreenText& screen, Span span) {
  return screen.cursor_visible && screen.cursor_row - 1 >= span.first && screen.cursor_row - 1 < span.end;
}

// Whether the screen says that a key goes on: "key" as a word on any row, in any case.
bool mentions_a_key(const ScreenText& screen) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  for (const std::string& row : screen.rows) {
    for (std::size_t at = 0; at + 3 <= row.size(); ++at) {
      // The word must stand alone: "Key:" counts, "monkey" and "keys" do not. Digits and
      // punctuation end a word.
      const bool word = (at == 0 || !letter(row[at - 1])) && (at + 3 == row.size() || !letter(row[at + 3]));
      if (word && (row[at] | 0x20) == 'k' && (row[at + 1] | 0x20) == 'e' && (row[at + 2] | 0x20) == 'y') return true;
    }
  }
  return false;
}

}  // namespace

std::string text_copy_of(const ScreenText& screen) {
  int end = Rows;
  while (end > 0 && screen.rows[end - 1].empty()) --end;
  std::string text;
  for (int row = 0; row < end; ++row) {
    // Tested on the row, not on `text`, so a blank top row still yields its empty line.
    if (row > 0) text.push_back('\n');
    text += screen.rows[row];
  }
  return text;
}

std::string_view words_of(Cue cue) {
  switch (cue) {
    case Cue::KeyAwaited: return "(a key goes on)";
    case Cue::SameScreen: return "The screen is the same.";
    case Cue::BackAtPrompt: return "Back at the prompt.";
    case Cue::None: break;
  }
  return {};
}

std::vector<Paragraph> LiveNews::next(const ScreenText& screen, bool command_entered) {
  std::vector<const ScreenText*> seen;
  if (previous_) seen.push_back(&*previous_);
  if (previous_ && !previous_->cursor_visible && last_command_screen_) seen.push_back(&*last_command_screen_);

  const std::vector<Span> spans = paragraphs_of(screen);
  std::vector<Paragraph> news;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const Span span = spans[i];
    if (holds_cursor(screen, span)) continue;
    // Where a line is read, only the paragraph the line stands under.
    if (screen.cursor_visible && !(i + 1 < spans.size() && holds_cursor(screen, spans[i + 1]))) continue;
    // The line typed last, still under the rows it was typed under.
    if (typing_ && span.first == typing_->first_row && same_rows(screen, typing_->screen, 0, span.first)) continue;
    // Only the span's own rows are compared: if rows 3 to 5 held text before and row 5 is now
    // blank, the shortened paragraph still counts as shown.
    bool shown_before = false;
    for (const ScreenText* before : seen)
      shown_before = shown_before || same_rows(screen, *before, span.first, span.end);
    if (shown_before) continue;
    news.emplace_back(screen.rows.begin() + span.first, screen.rows.begin() + span.end);
  }

  cue_ = Cue::None;
  const bool after_key_wait = previous_ && !previous_->cursor_visible;
  if (!screen.cursor_visible) {
    if ((!previous_ || previous_->rows != screen.rows) && !mentions_a_key(screen)) cue_ = Cue::KeyAwaited;
  } else if (command_entered && line_start_ && line_start_->rows == screen.rows &&
             line_start_->cursor_row == screen.cursor_row) {
    cue_ = Cue::SameScreen;
  } else if (after_key_wait && news.empty()) {
    cue_ = Cue::BackAtPrompt;
  }
  // Must follow the choice of cue, which needs the old start. Screens seen while a line is being
  // typed leave it alone, so the later comparison is with the screen before typing.
  if (screen.cursor_visible && (!previous_ || !previous_->cursor_visible || command_entered)) line_start_ = screen;

  previous_ = screen;
  if (screen.cursor_visible) {
    last_command_screen_ = screen;
    // With the cursor on a blank row no span holds it, and typing_ keeps its earlier value.
    for (const Span span : spans) {
      if (holds_cursor(screen, span)) typing_ = Typing{span.first, screen};
    }
  }
  return news;
}

std::vector<std::string> lines_of(const std::vector<Paragraph>& paragraphs) {
  std::vector<std::string> lines;
  for (const Paragraph& paragraph : paragraphs) lines.insert(lines.end(), paragraph.begin(), paragraph.end());
  return lines;
}

}  // namespace console
