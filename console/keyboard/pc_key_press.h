// One key-down of a PC key as a presentation knows it, turned into the console's key
// press: the decision the window and the page share, whatever their platform calls
// the keys. Pure.
#pragma once

#include <optional>

#include "console/keyboard/key_event.h"
#include "console/keyboard/pc_key.h"

namespace console {

struct PcKeyPress {
  // The physical key; none for a key the PC lacks that types a character (a Brazilian
  // keyboard's extra slash key).
  std::optional<PcKey> key;
  // The character the layout gives the key, as the platform reports it; 0 for none.
  // With Ctrl or Alt held, the key's own character, shifted or not; otherwise what the
  // key typed, Shift, Caps Lock and AltGr applied.
  char32_t character = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_gr = false;    // the layout's third level: no Alt for a character, Alt for other keys
  bool num_lock = false;  // read for the keypad's digits and point alone
};

// The press, or none: a key that types nothing here (Ctrl+Shift on a key the US layout
// has no character for), the keypad's 5 without Num Lock, a character code page 437
// lacks. Keys without a character, and the keypad's, are decided from the key with
// every modifier held. With Ctrl or Alt a character key is decided from the key too:
// its letter, or its unshifted ASCII character, or the US layout's standing in. Other
// characters are the layout's, with Shift alone held.
std::optional<KeyEvent> key_event_for(const PcKeyPress& press);

}  // namespace console
