/*
 * Edits one line of at most 255 bytes: edit() changes the text and its result says what to show,
 * an echo or a redraw. Tab adds nothing itself but leaves spaces owed, which owed_key() hands out
 * one by one to go through edit() like typed ones.
 */
#include "console/keyboard/line_editor.h"

#include <utility>

namespace console {
namespace {

constexpr std::size_t MaxLineLength = 255;
constexpr int TabWidth = 8;

bool is_ignored(std::uint8_t byte) {
  return byte == 0 || byte == 10 || byte == 11 || byte == 12 || (byte >= 28 && byte <= 31);
}

}  // namespace

LineEditor::LineEditor(const TextScreen& screen, TextScreen& snapshot, TextScreen& scratch)
    : snapshot_(snapshot),
      scratch_(scratch),
      origin_row_(screen.cursor_row),
      origin_column_(screen.cursor_column),
      origin_wrap_pending_(screen.wrap_pending) {
  snapshot_ = screen;
  // redraw() resets only cells, cursor and wrap, so the other fields of the scratch screen come
  // from this copy.
  scratch_ = screen;
  line_.reserve(MaxLineLength);
}

std::optional<KeyEntry> LineEditor::owed_key() {
  if (spaces_owed_ == 0) return std::nullopt;
  --spaces_owed_;
  return KeyEntry{32, 0};
}

LineEditor::Edit LineEditor::edit(KeyEntry key) {
  // Only one-byte keys edit the line: a key without a character does nothing.
  if (key.character == 0 && key.scan_code != 0) return Edit::Nothing;
  const std::uint8_t byte = key.character;
  if (byte == 13) return Edit::Entered;
  if (byte == 7) return Edit::Bell;
  if (byte == 8) {
    if (line_.empty()) return Edit::Nothing;
    line_.pop_back();
    return Edit::Erased;
  }
  if (byte == 9) {
    // Counted from the start of the line, not the screen column: after 5 bytes 3 spaces are owed,
    // after 8 bytes another 8.
    spaces_owed_ = TabWidth - static_cast<int>(line_.size() % TabWidth);
    return Edit::Nothing;
  }
  // Enter and Backspace are handled above, so a full line can still be ended or shortened.
  if (is_ignored(byte) || line_.size() >= MaxLineLength) return Edit::Nothing;
  line_.push_back(static_cast<char>(byte));
  return Edit::Typed;
}

void LineEditor::redraw() {
  scratch_.cells = snapshot_.cells;
  scratch_.cursor_row = origin_row_;
  scratch_.cursor_column = origin_column_;
  scratch_.wrap_pending = origin_wrap_pending_;
  for (const char c : line_) print_text(scratch_, std::string_view(&c, 1));
}

void LineEditor::show_redrawn(TextScreen& screen) const {
  screen.cells = scratch_.cells;
  screen.cursor_row = scratch_.cursor_row;
  screen.cursor_column = scratch_.cursor_column;
  screen.wrap_pending = scratch_.wrap_pending;
}

}  // namespace console
