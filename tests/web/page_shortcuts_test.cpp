// The keys the page keeps for itself or leaves to the browser, from recorded keydowns.
#include "console/web/page_shortcuts.h"

#include <gtest/gtest.h>

#include <vector>

namespace console {
namespace {

// One row of the table: page_shortcut is given the row's keydown and must answer with the expected
// shortcut. Many rows differ from a neighbour by a single modifier, so they pin down exact
// combinations: Ctrl+Alt+S is SaveTranscript, while Ctrl+S, Alt+S and Ctrl+Alt+Shift+S are all
// None.
struct Case {
  const char* label;
  BrowserKey key;
  // None means the page claims nothing and the key goes to the game.
  PageShortcut expected;
};

// Builds a keydown from the physical key's code and the character the layout gives it. The two can
// disagree: KeyV with a Cyrillic letter must still paste. The flags go by position, shift, ctrl,
// alt, so false, true, true is Ctrl+Alt.
BrowserKey with(std::string_view code, std::string_view key, bool shift, bool ctrl, bool alt, bool alt_graph = false) {
  BrowserKey event{code, key};
  event.shift = shift;
  event.ctrl = ctrl;
  event.alt = alt;
  // The AltGr rows set ctrl and alt as well, so this flag alone separates them from real Ctrl+Alt:
  // Escape with both is LeaveGame without it and None with it.
  event.alt_graph = alt_graph;
  return event;
}

// clang-format off
const std::vector<Case> Cases = {
  {"Ctrl+V pastes", with("KeyV", "v", false, true, false), PageShortcut::Paste},
  {"Ctrl+Shift+V pastes", with("KeyV", "V", true, true, false), PageShortcut::Paste},
  {"Ctrl+V on a Cyrillic layout", with("KeyV", "\xd0\xbc", false, true, false), PageShortcut::Paste},
  {"Shift+Insert pastes", with("Insert", "Insert", true, false, false), PageShortcut::Paste},
  {"Insert is the game's", with("Insert", "Insert", false, false, false), PageShortcut::None},
  {"Ctrl+Insert is the game's", with("Insert", "Insert", false, true, false), PageShortcut::None},
  {"Alt+V is the game's", with("KeyV", "v", false, false, true), PageShortcut::None},
  {"V is the game's", with("KeyV", "v", false, false, false), PageShortcut::None},
  {"Ctrl+plus zooms", with("Equal", "+", true, true, false), PageShortcut::Zoom},
  {"Ctrl+= zooms", with("Equal", "=", false, true, false), PageShortcut::Zoom},
  {"Ctrl+minus zooms out", with("Minus", "-", false, true, false), PageShortcut::Zoom},
  {"Ctrl+0 sets the zoom back", with("Digit0", "0", false, true, false), PageShortcut::Zoom},
  {"the keypad's Ctrl+plus", with("NumpadAdd", "+", false, true, false), PageShortcut::Zoom},
  {"minus is the game's", with("Minus", "-", false, false, false), PageShortcut::None},
  {"Alt+minus is the game's", with("Minus", "-", false, false, true), PageShortcut::None},
  {"Ctrl+2 is the game's", with("Digit2", "2", false, true, false), PageShortcut::None},
  {"Ctrl+Alt+Escape leaves the game", with("Escape", "Escape", false, true, true), PageShortcut::LeaveGame},
  {"Escape is the game's", with("Escape", "Escape", false, false, false), PageShortcut::None},
  {"Shift+Escape is the game's", with("Escape", "Escape", true, false, false), PageShortcut::None},
  {"Ctrl+Escape is the game's", with("Escape", "Escape", false, true, false), PageShortcut::None},
  {"Tab is the game's", with("Tab", "Tab", false, false, false), PageShortcut::None},
  {"AltGr+Escape is no Ctrl+Alt", with("Escape", "Escape", false, true, true, true), PageShortcut::None},
  {"Ctrl+Alt+S saves the transcript", with("KeyS", "s", false, true, true), PageShortcut::SaveTranscript},
  {"Ctrl+S is the game's", with("KeyS", "s", false, true, false), PageShortcut::None},
  {"Alt+S is the game's", with("KeyS", "s", false, false, true), PageShortcut::None},
  {"Ctrl+Alt+Shift+S is the game's", with("KeyS", "S", true, true, true), PageShortcut::None},
  {"AltGr+S types a letter (Polish)", with("KeyS", "\xc5\x9b", false, true, true, true), PageShortcut::None},
};
// clang-format on

TEST(PageShortcuts, PasteZoomTheWayOutTheTranscriptAndNothingElse) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.label);
    // EXPECT lets the loop go on after a mismatch, so one run reports each failing row under its
    // label.
    EXPECT_EQ(page_shortcut(c.key), c.expected);
  }
}

}  // namespace
}  // namespace console
