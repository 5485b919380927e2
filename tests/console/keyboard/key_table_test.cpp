// The key table: every kind of row, in each modifier state.
#include "console/keyboard/key_table.h"

#include <gtest/gtest.h>

#include <optional>

namespace console {
namespace {

constexpr std::uint8_t None = 0;
constexpr std::uint8_t Shift = ShiftDown;
constexpr std::uint8_t Ctrl = CtrlDown;
constexpr std::uint8_t Alt = AltDown;

// The cast keeps bytes above 127 whole: where char is signed, '\xe9' is -23 and becomes 233. A
// scan code left out is 0, and the entry expected for 'A' then has 0 too.
KeyEvent chr(char c, std::uint8_t modifiers = None, std::uint8_t scan_code = 0) {
  return {Key::Character, static_cast<std::uint8_t>(c), scan_code, modifiers};
}
// A named key carries character 0 and scan code 0, so its entry can come only from the key and the
// modifiers.
KeyEvent key(Key k, std::uint8_t modifiers = None) { return {k, 0, 0, modifiers}; }
std::optional<KeyEntry> entry(std::uint8_t character, std::uint8_t scan_code = 0) {
  return KeyEntry{character, scan_code};
}
// Character 0 marks an entry without a character, and the code goes in the scan code's place:
// Alt+q is {0, 16}.
std::optional<KeyEntry> extended(std::uint8_t code) { return KeyEntry{0, code}; }
// No entry at all, which is not the same as entry(0): the character 0 is stored as {0, 0}, while
// Ctrl+1 stores nothing.
const std::optional<KeyEntry> nothing;

struct Case {
  const char* what;
  KeyEvent event;
  std::optional<KeyEntry> expected;
};

// Many rows test the ends of a run of codes, so that a shifted run shows. Alt with a letter
// follows the keyboard, not the alphabet: q to p are ten keys, 16 to 25, a to l nine, 30 to 38,
// and z to m seven, 44 to 50. F1 is 59 alone and 84, 94 and 104 with Shift, Ctrl and Alt, so
// Ctrl+F5 is 94 + 4 = 98 and Alt+F10 is 104 + 9 = 113.
const Case Cases[] = {
    // Letters: the character, Ctrl gives 1 to 26, Alt the letter key's scan code.
    {"a", chr('a', None, 30), entry('a', 30)},
    {"Shift+A", chr('A', Shift), entry('A')},
    {"Ctrl+a", chr('a', Ctrl), entry(1)},
    {"Ctrl+Z", chr('Z', Ctrl | Shift), entry(26)},
    {"Alt+q", chr('q', Alt), extended(16)},
    {"Alt+P", chr('P', Alt | Shift), extended(25)},
    {"Alt+a", chr('a', Alt), extended(30)},
    {"Alt+l", chr('l', Alt), extended(38)},
    {"Alt+z", chr('z', Alt), extended(44)},
    {"Alt+m", chr('m', Alt | Ctrl), extended(50)},
    // Digits and the symbols that share their keys.
    {"1", chr('1'), entry('1')},
    {"Shift+1 gives !", chr('!', Shift), entry('!')},
    {"Ctrl+1", chr('1', Ctrl), nothing},
    {"Alt+1", chr('1', Alt), extended(120)},
    {"Alt+0", chr('0', Alt), extended(129)},
    {"Alt+)", chr(')', Alt), extended(129)},
    {"Ctrl+2", chr('2', Ctrl), extended(3)},
    {"Ctrl+@", chr('@', Ctrl | Shift), extended(3)},
    {"Alt+2", chr('2', Alt), extended(121)},
    {"Ctrl+6", chr('6', Ctrl), entry(30)},
    {"Alt+^", chr('^', Alt), extended(125)},
    {"Ctrl+-", chr('-', Ctrl), entry(31)},
    {"Alt+_", chr('_', Alt), extended(130)},
    {"Ctrl+=", chr('=', Ctrl), nothing},
    {"Alt++", chr('+', Alt), extended(131)},
    {"Ctrl+[", chr('[', Ctrl), entry(27)},
    {"Ctrl+\\", chr('\\', Ctrl), entry(28)},
    {"Ctrl+}", chr('}', Ctrl), entry(29)},
    {"Alt+{", chr('{', Alt), extended(26)},
    {"Alt+|", chr('|', Alt), extended(43)},
    {"Alt+]", chr(']', Alt), extended(27)},
    {"Ctrl+;", chr(';', Ctrl), nothing},
    {"Alt+:", chr(':', Alt), extended(39)},
    {"Alt+\"", chr('"', Alt), extended(40)},
    {"Alt+~", chr('~', Alt), extended(41)},
    {"Alt+<", chr('<', Alt), extended(51)},
    {"Alt+.", chr('.', Alt), extended(52)},
    {"Alt+?", chr('?', Alt), extended(53)},
    // Characters with no row are stored as they come, whatever the modifiers.
    {"character 0", chr('\0'), entry(0)},
    {"character 0xE9 with Alt", chr('\xe9', Alt, 18), entry(0xE9)},
    {"character 0x1F with Ctrl", chr('\x1f', Ctrl), entry(0x1F)},
    // Named keys with a character.
    {"Space", key(Key::Space), entry(32)},
    {"Ctrl+Space", key(Key::Space, Ctrl), entry(32)},
    {"Alt+Space", key(Key::Space, Alt), nothing},
    {"Enter", key(Key::Enter), entry(13)},
    {"Ctrl+Enter", key(Key::Enter, Ctrl), entry(10)},
    {"Backspace", key(Key::Backspace), entry(8)},
    {"Ctrl+Backspace", key(Key::Backspace, Ctrl), extended(147)},
    {"Alt+Backspace", key(Key::Backspace, Alt), extended(14)},
    {"Tab", key(Key::Tab), entry(9)},
    {"Shift+Tab", key(Key::Tab, Shift), extended(15)},
    {"Ctrl+Tab", key(Key::Tab, Ctrl), extended(148)},
    {"Alt+Tab", key(Key::Tab, Alt), nothing},
    {"Esc", key(Key::Escape), entry(27)},
    {"Alt+Esc", key(Key::Escape, Alt), nothing},
    {"a layout's bare 13 is Enter", chr('\r', Ctrl), entry(10)},
    // Keys without a character.
    {"F1", key(Key::F1), extended(59)},
    {"F10", key(Key::F10), extended(68)},
    {"Shift+F1", key(Key::F1, Shift), extended(84)},
    {"Ctrl+F5", key(Key::F5, Ctrl), extended(98)},
    {"Alt+F10", key(Key::F10, Alt), extended(113)},
    {"F11", key(Key::F11), extended(133)},
    {"Shift+F12", key(Key::F12, Shift), extended(134)},
    {"Ctrl+F11", key(Key::F11, Ctrl), extended(137)},
    {"Alt+F12", key(Key::F12, Alt), extended(140)},
    {"Home", key(Key::Home), extended(71)},
    {"Ctrl+Up", key(Key::Up, Ctrl), extended(141)},
    {"Alt+Page Up", key(Key::PageUp, Alt), extended(153)},
    {"Shift+Left", key(Key::Left, Shift), extended(75)},
    {"Ctrl+Right", key(Key::Right, Ctrl), extended(116)},
    {"Ctrl+End", key(Key::End, Ctrl), extended(117)},
    {"Alt+Down", key(Key::Down, Alt), extended(160)},
    {"Ctrl+Page Down", key(Key::PageDown, Ctrl), extended(118)},
    {"Insert", key(Key::Insert), extended(82)},
    {"Ctrl+Delete", key(Key::Delete, Ctrl), extended(147)},
    {"Alt+Delete", key(Key::Delete, Alt), extended(163)},
    // Alt wins over Ctrl, Ctrl over Shift.
    {"Ctrl+Alt+F1", key(Key::F1, Ctrl | Alt), extended(104)},
    {"Ctrl+Shift+F1", key(Key::F1, Ctrl | Shift), extended(94)},
    // Keys that give nothing.
    {"Pause", key(Key::Pause), nothing},
    {"Scroll Lock", key(Key::ScrollLock), nothing},
    {"Shift alone", key(Key::Shift, Shift), nothing},
    {"Caps Lock", key(Key::CapsLock), nothing},
};

TEST(KeyTable, GivesEachKeyTheEntryOfItsRowAndModifierState) {
  // A mismatch does not stop the loop, so one run names every row that is wrong.
  for (const Case& c : Cases) {
    EXPECT_EQ(look_up_key(c.event), c.expected) << c.what;
  }
}

// The sweep ends at NumLock, so it covers every key only while NumLock has the highest value in
// Key; a key added after it would go untested.
TEST(KeyTable, EveryKeyCharacterAndModifierStateGivesACodeOfThePcRange) {
  // Run under the sanitizers, this also walks every row for out-of-bounds reads.
  for (int k = 0; k <= static_cast<int>(Key::NumLock); ++k) {
    // An int, because a std::uint8_t would wrap from 255 to 0 and the loop would never end.
    for (int c = 0; c < 256; ++c) {
      // Three modifiers, each up or down, make eight states.
      for (std::uint8_t modifiers = 0; modifiers < 8; ++modifiers) {
        // The event's scan code is 0, so any other scan code in the result comes from the table
        // and not from the event.
        const KeyEvent event{static_cast<Key>(k), static_cast<std::uint8_t>(c), 0, modifiers};
        const auto found = look_up_key(event);
        // Only extended codes are held to the range: entries with a character are left out, and so
        // is {0, 0}, the stored character 0.
        if (found && found->character == 0 && found->scan_code != 0) {
          // The limits are the lowest and highest extended codes in Cases, 3 for Ctrl+2 and 163
          // for Alt+Delete.
          EXPECT_TRUE(found->scan_code >= 3 && found->scan_code <= 163) << k << " " << c;
        }
      }
    }
  }
}

}  // namespace
}  // namespace console
