// One PC keyboard behind every presentation: each key of the PC, with each modifier
// both platforms can deliver alike, gives the same press through the window's SDL
// translation and the page's browser translation, as the US layout types it.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/keyboard/pc_key.h"
#include "console/text/utf8.h"
#include "console/web/browser_keys.h"
#include "console/window/key_translator.h"

namespace console {
namespace {

// The modifiers and locks held for one press. AltGr is the layout's third level, which
// types 'é' (Shift: 'É') on every key that types; Ctrl with AltGr is left out, since
// one platform reports it as AltGr alone and the other as Ctrl+Alt.
struct Held {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_gr = false;
  bool caps_lock = false;
  bool num_lock = false;
};

std::string describe(const Held& held) {
  std::string text;
  if (held.shift) text += "Shift+";
  if (held.ctrl) text += "Ctrl+";
  if (held.alt) text += "Alt+";
  if (held.alt_gr) text += "AltGr+";
  if (held.caps_lock) text += "(Caps Lock)";
  if (held.num_lock) text += "(Num Lock)";
  return text;
}

std::vector<Held> every_held() {
  std::vector<Held> all;
  for (int bits = 0; bits < 64; ++bits) {
    Held held{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0, (bits & 32) != 0};
    if (held.alt_gr && (held.ctrl || held.alt)) continue;
    all.push_back(held);
  }
  return all;
}

// What the US layout, with AltGr as above, types on a key: nothing for a key without
// a character and for the keypad's digits without Num Lock.
std::string typed_text(PcKey key, const Held& held) {
  const PcKeyRow& row = pc_key_row(key);
  if (row.key == Key::Space) return " ";
  if (row.key != Key::Character) return "";
  if (row.keypad == Keypad::NumLocked && !held.num_lock) return "";
  if (row.keypad != Keypad::No) return std::string(1, row.us_character);
  if (held.alt_gr) return held.shift ? "\xc3\x89" : "\xc3\xa9";
  return std::string(1, us_character(key, held.shift, held.caps_lock));
}

// The window: a key-down, and the text SDL sends with it (none with Ctrl), through the
// translator until nothing waits.
std::vector<KeyEvent> through_window(PcKey key, const Held& held) {
  const PcKeyRow& row = pc_key_row(key);
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.timestamp = 100;
  down.key.state = SDL_PRESSED;
  down.key.keysym.scancode = sdl_scancode(key);
  // SDL's key code is the layout's unshifted character for a key that types, else the
  // key's own code.
  down.key.keysym.sym = row.key == Key::Character && row.keypad == Keypad::No
                            ? static_cast<SDL_Keycode>(row.us_character)
                            : SDL_SCANCODE_TO_KEYCODE(down.key.keysym.scancode);
  Uint16 mod = 0;
  if (held.shift) mod |= KMOD_LSHIFT;
  if (held.ctrl) mod |= KMOD_LCTRL;
  if (held.alt) mod |= KMOD_LALT;
  if (held.alt_gr) mod |= KMOD_RALT;
  if (held.caps_lock) mod |= KMOD_CAPS;
  if (held.num_lock) mod |= KMOD_NUM;
  down.key.keysym.mod = mod;

  KeyTranslator translator;
  std::vector<KeyEvent> presses = translator.feed(down);
  const std::string text = typed_text(key, held);
  if (!text.empty() && !held.ctrl) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.timestamp = 100;
    std::strncpy(typed.text.text, text.c_str(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    const auto more = translator.feed(typed);
    presses.insert(presses.end(), more.begin(), more.end());
  }
  const auto late = translator.expire(100 + KeyTranslator::PairWindow);
  presses.insert(presses.end(), late.begin(), late.end());
  return presses;
}

// The page: one keydown, its key value the character typed or, for a key without
// one, a name.
std::vector<KeyEvent> through_page(PcKey key, const Held& held) {
  const std::string text = typed_text(key, held);
  BrowserKey down{browser_code(key), text.empty() ? std::string_view("Named") : std::string_view(text)};
  down.shift = held.shift;
  down.ctrl = held.ctrl;
  down.alt = held.alt;
  down.alt_graph = held.alt_gr;
  down.caps_lock = held.caps_lock;
  std::vector<KeyEvent> presses;
  if (const auto press = key_from_browser(down)) presses.push_back(*press);
  return presses;
}

std::string describe(const std::vector<KeyEvent>& presses) {
  std::string text;
  for (const KeyEvent& press : presses) {
    text += "{key " + std::to_string(static_cast<int>(press.key)) + ", character " + std::to_string(press.character) +
            ", scan code " + std::to_string(press.scan_code) + ", modifiers " + std::to_string(press.modifiers) + "}";
  }
  return text.empty() ? "nothing" : text;
}

TEST(PcKeys, EveryKeyWithEveryModifierGivesTheSamePressInTheWindowAndOnThePage) {
  for (int k = 0; k < static_cast<int>(PcKey::Count); ++k) {
    const auto key = static_cast<PcKey>(k);
    for (const Held& held : every_held()) {
      SCOPED_TRACE("PcKey " + std::to_string(k) + " " + describe(held));
      const auto window = through_window(key, held);
      const auto page = through_page(key, held);
      EXPECT_EQ(describe(window), describe(page));
      ASSERT_LE(window.size(), 1u);
      if (!window.empty()) {
        EXPECT_EQ(window[0].scan_code, pc_key_row(key).scan_code);
      }
    }
  }
}

// The cases where the presentations used to differ, settled: each as both give it.
TEST(PcKeys, SettledCasesGiveOnePress) {
  const struct {
    const char* label;
    PcKey key;
    Held held;
    std::vector<KeyEvent> expected;
  } cases[] = {
      // The console's push_key makes Ctrl+Break of these.
      {"Ctrl+Pause", PcKey::Pause, {.ctrl = true}, {{Key::Pause, 0, 0, CtrlDown}}},
      {"Ctrl+Scroll Lock", PcKey::ScrollLock, {.ctrl = true}, {{Key::ScrollLock, 0, 70, CtrlDown}}},
      {"Num Lock", PcKey::NumLock, {}, {{Key::NumLock, 0, 69, 0}}},
      // The keypad's signs carry no other function: they type with Num Lock off too.
      {"keypad plus, Num Lock off", PcKey::KeypadPlus, {}, {{Key::Character, '+', 78, 0}}},
      {"keypad 5, Num Lock off", PcKey::Keypad5, {}, {}},
      {"keypad 7, Num Lock off", PcKey::Keypad7, {.shift = true}, {{Key::Home, 0, 71, ShiftDown}}},
      // A Ctrl or Alt combination carries the key's unshifted character.
      {"Ctrl+Shift+2", PcKey::Digit2, {.shift = true, .ctrl = true}, {{Key::Character, '2', 3, ShiftDown | CtrlDown}}},
      {"Alt+Shift+A", PcKey::A, {.shift = true, .alt = true}, {{Key::Character, 'a', 30, ShiftDown | AltDown}}},
      // AltGr is Alt for a key without a character, and no Alt for what it types.
      {"AltGr+F1", PcKey::F1, {.alt_gr = true}, {{Key::F1, 0, 59, AltDown}}},
      {"AltGr+E", PcKey::E, {.alt_gr = true}, {{Key::Character, 0x82, 18, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(describe(through_window(c.key, c.held)), describe(c.expected));
    EXPECT_EQ(describe(through_page(c.key, c.held)), describe(c.expected));
  }
}

}  // namespace
}  // namespace console
