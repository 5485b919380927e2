#include "console/win32/windows_keys.h"

#include "console/keyboard/pc_key_press.h"

namespace console {
namespace {

// The keys that come with the E0 prefix on a PC keyboard: the second Enter, Ctrl and Alt,
// the keypad's slash and the cursor block. Every other key's code is its own.
bool has_prefix(PcKey key) {
  switch (key) {
    case PcKey::KeypadEnter:
    case PcKey::ControlRight:
    case PcKey::KeypadDivide:
    case PcKey::AltRight:
    case PcKey::Home:
    case PcKey::Up:
    case PcKey::PageUp:
    case PcKey::Left:
    case PcKey::Right:
    case PcKey::End:
    case PcKey::Down:
    case PcKey::PageDown:
    case PcKey::Insert:
    case PcKey::Delete: return true;
    default: return false;
  }
}

constexpr DWORD CtrlKeys = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD AltKeys = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

}  // namespace

std::optional<PcKey> pc_key_of_scan_code(unsigned scan_code, bool enhanced) {
  if (scan_code == 0) return std::nullopt;
  for (const PcKeyRow& row : PcKeys) {
    if (row.scan_code == scan_code && has_prefix(row.pc_key) == enhanced) return row.pc_key;
  }
  return std::nullopt;
}

std::vector<KeyEvent> key_events_of(const KEY_EVENT_RECORD& record) {
  if (!record.bKeyDown) return {};
  const DWORD state = record.dwControlKeyState;
  const char32_t typed = record.uChar.UnicodeChar;
  PcKeyPress press;
  press.shift = (state & SHIFT_PRESSED) != 0;
  press.ctrl = (state & CtrlKeys) != 0;
  press.alt = (state & AltKeys) != 0;
  press.num_lock = (state & NUMLOCK_ON) != 0;
  // Windows reports AltGr as the left Ctrl with the right Alt: with a character typed it
  // is the layout's third level, neither Ctrl nor Alt.
  if ((state & RIGHT_ALT_PRESSED) != 0 && (state & LEFT_CTRL_PRESSED) != 0 && typed >= 32) {
    press.alt_gr = true;
    press.ctrl = false;
    press.alt = false;
  }

  std::optional<KeyEvent> event;
  const WORD vk = record.wVirtualKeyCode;
  if (vk == VK_CANCEL || (press.ctrl && !press.alt && vk == 'C')) {
    event = KeyEvent{Key::Break};
  } else {
    // Pause and Num Lock share a scan code; their virtual keys tell them apart.
    if (vk == VK_PAUSE) {
      press.key = PcKey::Pause;
    } else if (vk == VK_NUMLOCK) {
      press.key = PcKey::NumLock;
    } else {
      press.key = pc_key_of_scan_code(record.wVirtualScanCode, (state & ENHANCED_KEY) != 0);
    }
    if ((press.ctrl || press.alt) && vk != 0) {
      // With Ctrl or Alt held the console gives a control code or nothing: the key's
      // own character is the layout's.
      const UINT own = MapVirtualKeyW(vk, MAPVK_VK_TO_CHAR) & 0x7fffU;
      press.character = own >= 'A' && own <= 'Z' ? own - 'A' + 'a' : own;
    } else if (typed >= 32 && typed != 127) {
      press.character = typed;
    }
    if (!press.key && press.character == 0) return {};
    event = key_event_for(press);
  }
  if (!event) return {};
  return std::vector<KeyEvent>(std::max<WORD>(record.wRepeatCount, 1), *event);
}

}  // namespace console
