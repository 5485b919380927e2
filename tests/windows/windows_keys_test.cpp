// The Windows console's key events as presses, from records as consoles give them: a
// real console host, and Wine's console in a Unix terminal, which leaves ENHANCED_KEY off
// the arrows and the virtual key off Home and End.
#include "console/win32/windows_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace console {
namespace {

KEY_EVENT_RECORD down(WORD vk, WORD scan, wchar_t typed, DWORD state = 0, WORD repeat = 1) {
  KEY_EVENT_RECORD record{};
  record.bKeyDown = TRUE;
  record.wRepeatCount = repeat;
  record.wVirtualKeyCode = vk;
  record.wVirtualScanCode = scan;
  record.uChar.UnicodeChar = typed;
  record.dwControlKeyState = state;
  return record;
}

struct Case {
  const char* what;
  KEY_EVENT_RECORD record;
  std::vector<KeyEvent> presses;
};

TEST(WindowsKeys, RecordsBecomeThePresses) {
  const Case cases[] = {
      {"a letter", down('E', 18, L'e'), {{Key::Character, 'e', 18, 0}}},
      {"a shifted letter", down('E', 18, L'E', SHIFT_PRESSED), {{Key::Character, 'E', 18, ShiftDown}}},
      {"a repeat of three",
       down('X', 45, L'x', 0, 3),
       {{Key::Character, 'x', 45, 0}, {Key::Character, 'x', 45, 0}, {Key::Character, 'x', 45, 0}}},
      {"Enter", down(VK_RETURN, 28, L'\r'), {{Key::Enter, 0, 28, 0}}},
      {"Backspace", down(VK_BACK, 14, L'\b'), {{Key::Backspace, 0, 14, 0}}},
      {"the arrow up", down(VK_UP, 72, 0, ENHANCED_KEY), {{Key::Up, 0, 72, 0}}},
      {"the arrow up without its prefix, as Wine gives it", down(VK_UP, 72, 0), {{Key::Up, 0, 72, 0}}},
      {"Home with no virtual key, as Wine gives it", down(0, 71, 0), {{Key::Home, 0, 71, 0}}},
      {"the keypad's 8 with Num Lock", down(VK_NUMPAD8, 72, L'8', NUMLOCK_ON), {{Key::Character, '8', 72, 0}}},
      {"the second Enter", down(VK_RETURN, 28, L'\r', ENHANCED_KEY), {{Key::Enter, 0, 28, 0}}},
      {"F10", down(VK_F10, 68, 0), {{Key::F10, 0, 68, 0}}},
      {"Ctrl+C, the interrupt", down('C', 46, 3, LEFT_CTRL_PRESSED), {{Key::Break}}},
      {"Ctrl+Break", down(VK_CANCEL, 70, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY), {{Key::Break}}},
      {"Ctrl+A, the key's own letter", down('A', 30, 1, RIGHT_CTRL_PRESSED), {{Key::Character, 'a', 30, CtrlDown}}},
      {"Alt+X", down('X', 45, L'x', LEFT_ALT_PRESSED), {{Key::Character, 'x', 45, AltDown}}},
      {"AltGr+Q typing @ on a German layout",
       down('Q', 16, L'@', LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED),
       {{Key::Character, '@', 16, 0}}},
      {"a character with no key, as Wine gives an accented one", down(0, 0, L'\u00e9'), {{Key::Character, 0x82, 0, 0}}},
      {"a character code page 437 lacks", down(0, 0, L'\u20ac'), {}},
      {"the Windows key, which the PC lacks", down(VK_LWIN, 91, 0, ENHANCED_KEY), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_events_of(c.record), c.presses) << c.what;
  }
}

TEST(WindowsKeys, AKeyUpIsNoPress) {
  KEY_EVENT_RECORD up = down('E', 18, L'e');
  up.bKeyDown = FALSE;
  EXPECT_TRUE(key_events_of(up).empty());
}

// Every key of the PC is found again from its scan code and prefix.
TEST(WindowsKeys, EveryPcKeyHasItsScanCode) {
  for (const PcKeyRow& row : PcKeys) {
    if (row.pc_key == PcKey::Pause) continue;  // no code of one byte; its virtual key names it
    const bool prefixed = row.pc_key >= PcKey::KeypadEnter;
    EXPECT_EQ(pc_key_of_scan_code(row.scan_code, prefixed), row.pc_key) << static_cast<int>(row.pc_key);
  }
}

}  // namespace
}  // namespace console
