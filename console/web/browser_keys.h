// Turns the page's keyboard events into the console's key presses, by the window's
// decision (pc_key_press.h): the physical key (KeyboardEvent.code) gives the PC key,
// the character typed (KeyboardEvent.key) the layout's character. Ctrl and Alt
// combinations are decided from the key; AltGr is no Alt for what it types.
//
// Pure: no browser calls, so tests feed it recorded events natively. The page calls it
// on its one thread (web_presentation.cpp).
#pragma once

#include <optional>
#include <string_view>

#include "console/keyboard/key_event.h"
#include "console/keyboard/pc_key.h"

namespace console {

// One keydown as the browser reports it.
struct BrowserKey {
  std::string_view code;  // the physical key: "KeyA", "Digit2", "Enter", "Numpad7", ...
  std::string_view key;   // the character typed, or the key's name: "a", "@", "Enter", "Dead", ...
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_graph = false;  // getModifierState("AltGraph"): the layout's third level, not Alt
  bool caps_lock = false;  // getModifierState("CapsLock")
  // A phone's keyboard and an input method: keyCode 229 while an input method works,
  // isComposing during a composition. Such a keydown, and one with no `code`, types
  // nothing here; its text arrives as input events (input_typing.h).
  int key_code = 0;        // KeyboardEvent.keyCode
  bool composing = false;  // KeyboardEvent.isComposing
};

// The browser's name for a key of the PC (KeyboardEvent.code).
std::string_view browser_code(PcKey key);

// The press one keydown makes, or none: a dead key, a key the console has no use for,
// or one whose text arrives as an input event instead (an input method, a phone's
// keyboard, which sends even Enter with an empty `code`).
std::optional<KeyEvent> key_from_browser(const BrowserKey& key);

// Whether the page keeps a press from the browser: every key the game can take, so that
// Backspace, Tab, F1, the arrows and Ctrl+letters do nothing else. Lone modifiers and
// lock keys are left to the browser.
bool page_keeps(const KeyEvent& press);

}  // namespace console
