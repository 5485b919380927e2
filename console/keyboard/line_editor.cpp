// read_line: the console's line editor. Echoes the typed line at the cursor and hands
// it back on Enter; Backspace redraws the line from the screen as it was when the read
// began, so a removed character undoes its wrap and its scroll too.
#include <chrono>
#include <memory>
#include <new>

#include "console/program/console.h"

namespace console {
namespace {

constexpr std::size_t MaxLineLength = 255;
constexpr int TabWidth = 8;

struct Origin {
  std::int16_t row;
  std::int16_t column;
  bool wrap_pending;
};

bool is_ignored(std::uint8_t byte) {
  return byte == 0 || byte == 10 || byte == 11 || byte == 12 || (byte >= 28 && byte <= 31);
}

}  // namespace

LineRead Console::read_line(bool new_line_after) {
  // The two copies live for this read only. Without memory for them the game cannot go on.
  std::unique_ptr<TextScreen> snapshot(new (std::nothrow) TextScreen);
  if (!snapshot) report_critical_error("Out of memory", "Critical Error #16");
  std::unique_ptr<TextScreen> scratch(new (std::nothrow) TextScreen);
  if (!scratch) report_critical_error("Out of memory", "Critical Error #17");

  Origin origin{};
  bool cursor_was_visible = false;
  {
    std::lock_guard lock(screen_mutex_);
    *snapshot = screen_;
    *scratch = screen_;
    origin = {screen_.cursor_row, screen_.cursor_column, screen_.wrap_pending};
    cursor_was_visible = screen_.cursor_visible;
    screen_.cursor_visible = true;
  }

  std::string line;
  line.reserve(MaxLineLength);
  int spaces_owed = 0;
  auto next_poll = pacing_.now();

  auto redraw = [&] {
    scratch->cells = snapshot->cells;
    scratch->cursor_row = origin.row;
    scratch->cursor_column = origin.column;
    scratch->wrap_pending = origin.wrap_pending;
    for (const char c : line) console::print_text(*scratch, std::string_view(&c, 1));
    std::lock_guard lock(screen_mutex_);
    screen_.cells = scratch->cells;
    screen_.cursor_row = scratch->cursor_row;
    screen_.cursor_column = scratch->cursor_column;
    screen_.wrap_pending = scratch->wrap_pending;
  };

  for (;;) {
    std::optional<KeyEntry> key;
    if (spaces_owed > 0) {
      --spaces_owed;
      key = KeyEntry{32, 0};
    } else {
      // With nothing typed the game settles, and its screen, the echo included, is
      // shown at once. Polls are at least a cadence apart: about a hundred keys a
      // second at most, faster typing waits in the buffer; a key after a pause is
      // taken at once.
      settle_until_key_or_stop();
      if (pacing_.now() < next_poll) pacing_.pause_until(next_poll);
      key = take_key();
      next_poll = pacing_.now() + options_.line_read_cadence;
    }
    if (stop_requested()) return {std::string(), true};
    // Only one-byte keys edit the line: a key without a character does nothing.
    if (!key || (key->character == 0 && key->scan_code != 0)) continue;

    const std::uint8_t byte = key->character;
    if (byte == 13) break;
    if (byte == 7) {
      print_text("\a");
    } else if (byte == 8) {
      if (!line.empty()) {
        line.pop_back();
        redraw();
      }
    } else if (byte == 9) {
      spaces_owed = TabWidth - static_cast<int>(line.size() % TabWidth);
    } else if (!is_ignored(byte) && line.size() < MaxLineLength) {
      line.push_back(static_cast<char>(byte));
      print_text(std::string_view(&line.back(), 1));
    }
  }

  if (new_line_after) new_line();
  {
    std::lock_guard lock(screen_mutex_);
    screen_.cursor_visible = cursor_was_visible;
  }
  return {std::move(line), false};
}

}  // namespace console
