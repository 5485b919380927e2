/*
 * Turns text into key presses, either whole (presses_for_text) or as the difference from the text
 * last followed (InputTyping::follow). Both use press_for to decide what the game can take. shown_
 * carries the current line from one follow to the next and never holds a line break.
 */
#include "console/web/input_typing.h"

#include <algorithm>

#include "console/text/cp437.h"
#include "console/text/utf8.h"

namespace console {
namespace {

constexpr KeyEvent EnterPress{Key::Enter, 0, 28, 0};
constexpr KeyEvent BackspacePress{Key::Backspace, 0, 14, 0};

bool is_line_break(char32_t c) { return c == '\n' || c == '\r'; }

// The press that types `c`, if the game can take it: a character of code page 437 that
// is not a control character.
std::optional<KeyEvent> press_for(char32_t c) {
  if (c == ' ') return KeyEvent{Key::Space, 0, 57, 0};
  if (c < 32 || c == 127) return std::nullopt;
  const auto code = cp437_from_unicode(c);
  if (!code) return std::nullopt;
  return KeyEvent{Key::Character, *code, 0, 0};
}

}  // namespace

std::vector<KeyEvent> presses_for_text(std::string_view utf8) {
  std::vector<KeyEvent> presses;
  const auto text = decode_utf8(utf8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The CR is dropped and the LF after it sends the one Enter.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF is one break
    if (is_line_break(text[i])) {
      presses.push_back(EnterPress);
    } else if (const auto press = press_for(text[i])) {
      presses.push_back(*press);
    }
  }
  return presses;
}

std::vector<KeyEvent> InputTyping::follow(std::string_view utf8) {
  const auto now = decode_utf8(utf8);
  const auto [old_end, new_end] = std::mismatch(shown_.begin(), shown_.end(), now.begin(), now.end());
  std::vector<KeyEvent> presses;
  // From "cat" to "car" this sends one Backspace, and the loop below then types "r".
  for (auto removed = old_end; removed != shown_.end(); ++removed) {
    if (press_for(*removed)) presses.push_back(BackspacePress);
  }
  // Counted before the assignment, which invalidates old_end.
  const auto common = static_cast<std::size_t>(old_end - shown_.begin());
  shown_.assign(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(common));
  for (auto added = new_end; added != now.end(); ++added) {
    if (is_line_break(*added)) {
      // A CR to pair with can only lie at new_end or later, as the shared start holds no breaks;
      // the first test also keeps added[-1] inside the text.
      if (*added == '\n' && added != new_end && added[-1] == '\r') continue;  // CR LF is one break
      presses.push_back(EnterPress);
      shown_.clear();
      continue;
    }
    if (const auto press = press_for(*added)) presses.push_back(*press);
    // Kept even if no press was sent, so that shown_ still matches the input; its later removal
    // then sends no Backspace.
    shown_.push_back(*added);
  }
  return presses;
}

std::string InputTyping::shown() const {
  std::string text;
  for (const char32_t c : shown_) append_utf8(text, c);
  return text;
}

}  // namespace console
