// The page's key translation, from recorded browser keydowns and input events through
// the real console's push_key to the entries the game reads with poll_key.
#include "console/web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/keyboard/polled_keys.h"

namespace console {
namespace {

// A keydown with the modifiers named by letters: s Shift, c Ctrl, a Alt, g AltGr,
// l Caps Lock.
BrowserKey down(std::string_view code, std::string_view key, std::string_view held = "") {
  BrowserKey event{code, key};
  event.shift = held.find('s') != std::string_view::npos;
  event.ctrl = held.find('c') != std::string_view::npos;
  event.alt = held.find('a') != std::string_view::npos;
  event.alt_graph = held.find('g') != std::string_view::npos;
  event.caps_lock = held.find('l') != std::string_view::npos;
  return event;
}

// Keydowns, and the keys the game reads.
// clang-format off
const std::vector<KeyCase<BrowserKey>> Cases = {
  // The character typed, Shift and Caps Lock already applied by the layout.
  {"letters", {down("KeyN", "n"), down("KeyN", "N", "s"), down("KeyN", "N", "l")}, keys({"n", "N", "N"})},
  {"symbols of the layout", {down("Digit2", "@", "s"), down("Digit2", "\"", "s"), down("Quote", "\xc3\xa4")},
   keys({"@", "\"", "\x84"})},
  {"a character code page 437 lacks", {down("KeyE", "\xe2\x82\xac", "g")}, keys({})},
  {"dead key, then its composed character", {down("BracketLeft", "Dead"), down("KeyE", "\xc3\xa9")}, keys({"\x82"})},
  {"an input method's key gives nothing", {down("KeyA", "Process")}, keys({})},
  {"a keyboard the browser cannot name", {down("KeyA", "Unidentified", "s"), down("Digit1", "Unidentified", "s"),
                                          down("KeyB", "Unidentified", "sl")}, keys({"A", "!", "b"})},

  // Ctrl and Alt combinations come from the key.
  {"Ctrl+letter", {down("KeyC", "c", "c"), down("KeyC", "C", "cs"), down("KeyC", "C", "cl")}, keys({"\x03", "\x03", "\x03"})},
  {"Ctrl+letter on a Cyrillic layout", {down("KeyC", "\xd1\x81", "c")}, keys({"\x03"})},
  {"Ctrl+2, Ctrl+6, Ctrl+minus, Ctrl+1", {down("Digit2", "2", "c"), down("Digit6", "6", "c"), down("Minus", "-", "c"),
                                         down("Digit1", "1", "c")}, keys({ext(3), "\x1e", "\x1f"})},
  {"Alt+letter and Alt+digit", {down("KeyX", "x", "a"), down("Digit1", "1", "a"), down("Digit0", "0", "a")},
   keys({ext(45), ext(120), ext(129)})},
  {"Alt with a Mac's special character", {down("KeyA", "\xc3\xa5", "a")}, keys({ext(30)})},

  // AltGr is the layout's third level, not Ctrl+Alt, even where it reports both.
  {"AltGr on Linux", {down("KeyQ", "@", "g")}, keys({"@"})},
  {"AltGr reported as Ctrl+Alt", {down("KeyQ", "@", "cag"), down("Digit7", "{", "cag")}, keys({"@", "{"})},

  // Keys without a character, by the physical key.
  {"named keys", {down("Enter", "Enter"), down("Backspace", "Backspace"), down("Tab", "Tab"), down("Escape", "Escape"),
                  down("Space", " ")}, keys({"\r", "\b", "\t", "\x1b", " "})},
  {"Shift+Tab, Ctrl+Enter, Ctrl+Backspace", {down("Tab", "Tab", "s"), down("Enter", "Enter", "c"),
                                             down("Backspace", "Backspace", "c")}, keys({ext(15), "\n", ext(147)})},
  {"function keys", {down("F1", "F1"), down("F10", "F10", "s"), down("F11", "F11"), down("F12", "F12", "c")},
   keys({ext(59), ext(93), ext(133), ext(138)})},
  {"arrows and the editing keys", {down("ArrowUp", "ArrowUp"), down("ArrowLeft", "ArrowLeft", "c"), down("Home", "Home"),
                                   down("PageDown", "PageDown"), down("Insert", "Insert"), down("Delete", "Delete", "a")},
   keys({ext(72), ext(115), ext(71), ext(81), ext(82), ext(163)})},

  // The keypad: digits while Num Lock is on, the editing keys while it is off.
  {"keypad with Num Lock", {down("Numpad7", "7"), down("NumpadDecimal", "."), down("NumpadAdd", "+"),
                            down("NumpadEnter", "Enter")}, keys({"7", ".", "+", "\r"})},
  {"keypad without Num Lock", {down("Numpad7", "Home"), down("Numpad8", "ArrowUp"), down("Numpad5", "Clear"),
                               down("Numpad0", "Insert"), down("NumpadDecimal", "Delete")},
   keys({ext(71), ext(72), ext(82), ext(83)})},

  // Modifier and lock keys alone give nothing; Meta is no key of the PC.
  {"lone modifiers", {down("ShiftLeft", "Shift", "s"), down("ControlRight", "Control", "c"), down("AltLeft", "Alt", "a"),
                      down("AltRight", "AltGraph", "g"), down("CapsLock", "CapsLock", "l"), down("NumLock", "NumLock"),
                      down("ScrollLock", "ScrollLock"), down("MetaLeft", "Meta")}, keys({})},

  // Pause and Ctrl+Break.
  {"Pause eats the next press", {down("Pause", "Pause"), down("KeyA", "a"), down("KeyB", "b")}, keys({"b"})},
  {"Ctrl+Pause is Ctrl+Break", {down("Pause", "Cancel", "c")}, keys({}), true},
  {"Ctrl+Scroll Lock is Ctrl+Break", {down("ScrollLock", "Cancel", "c")}, keys({}), true},
};
// clang-format on

TEST(BrowserKeys, RecordedKeydownsGiveTheTableEntries) {
  expect_keys_read(Cases, [](const std::vector<BrowserKey>& downs) {
    std::vector<KeyEvent> presses;
    for (const BrowserKey& event : downs) {
      if (const auto press = key_from_browser(event)) presses.push_back(*press);
    }
    return presses;
  });
}

// What poll_key does not show: the scan code that goes with a character.
TEST(BrowserKeys, CharactersCarryTheirKeysScanCode) {
  EXPECT_EQ(key_from_browser(down("KeyA", "A", "s")), (KeyEvent{Key::Character, 'A', 30, ShiftDown}));
  EXPECT_EQ(key_from_browser(down("KeyQ", "@", "cag")), (KeyEvent{Key::Character, '@', 16, 0}));
  EXPECT_EQ(key_from_browser(down("Numpad7", "7")), (KeyEvent{Key::Character, '7', 71, 0}));
  EXPECT_EQ(key_from_browser(down("KeyZ", "z", "c")), (KeyEvent{Key::Character, 'z', 44, CtrlDown}));
  // A key the table does not know still types its character.
  EXPECT_EQ(key_from_browser(down("IntlRo", "/")), (KeyEvent{Key::Character, '/', 0, 0}));
}

// A phone's keyboard sends its keydowns with no `code` (Enter included), an input
// method with keyCode 229 or while composing: their text comes as input events, so the
// keydown itself types nothing (input_typing.h).
TEST(BrowserKeys, KeydownsOfPhonesAndInputMethodsTypeNothing) {
  BrowserKey enter = down("", "Enter");
  enter.key_code = 13;
  BrowserKey phone_letter = down("", "Unidentified");
  phone_letter.key_code = 229;
  BrowserKey composing_letter = down("KeyN", "n");
  composing_letter.key_code = 229;
  BrowserKey composing_enter = down("Enter", "Enter");
  composing_enter.composing = true;
  BrowserKey phone_backspace = down("", "Backspace");
  phone_backspace.key_code = 8;
  for (const auto& event : {enter, phone_letter, composing_letter, composing_enter, phone_backspace}) {
    SCOPED_TRACE(std::string(event.key) + " " + std::to_string(event.key_code));
    EXPECT_EQ(key_from_browser(event), std::nullopt);
  }
  // Ctrl+Break still breaks.
  BrowserKey cancel = down("", "Cancel", "c");
  EXPECT_EQ(polled_after({*key_from_browser(cancel)}), keys({}));
}

// The keys the game takes must not also act on the browser; lone modifiers may.
TEST(BrowserKeys, PageKeepsEveryKeyTheGameTakes) {
  for (const auto& event :
       {down("Backspace", "Backspace"), down("Tab", "Tab"), down("F1", "F1"), down("ArrowLeft", "ArrowLeft"),
        down("KeyF", "f", "c"), down("Pause", "Cancel", "c"), down("KeyA", "a"), down("Space", " ")}) {
    SCOPED_TRACE(std::string(event.code));
    const auto press = key_from_browser(event);
    ASSERT_TRUE(press);
    EXPECT_TRUE(page_keeps(*press));
  }
  for (const auto& event :
       {down("ShiftLeft", "Shift", "s"), down("ControlLeft", "Control", "c"), down("CapsLock", "CapsLock", "l")}) {
    SCOPED_TRACE(std::string(event.code));
    const auto press = key_from_browser(event);
    ASSERT_TRUE(press);
    EXPECT_FALSE(page_keeps(*press));
  }
}

}  // namespace
}  // namespace console
