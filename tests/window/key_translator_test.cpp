// The window's key translation, from recorded SDL event sequences through the real
// console's push_key to the entries the game reads with poll_key.
#include "console/window/key_translator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/console/keyboard/polled_keys.h"

namespace console {
namespace {

// One recorded event, or a pause in which the event loop's wait runs out.
struct Step {
  // For a pause only the common timestamp in here is filled in and read; the type stays 0.
  SDL_Event event{};
  // Chooses the call in translate: true sends the step's time to expire, false sends the event to
  // feed.
  bool wait = false;
};

// A key-down as SDL reports it: scancode is the key's position, sym what the layout puts there,
// mod the modifiers held at that moment. Rows such as Ctrl+6 send no key-down for Ctrl itself, so
// the translator has to take the modifier from mod.
Step down(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod, Uint32 at, bool repeat = false) {
  Step step;
  step.event.type = SDL_KEYDOWN;
  // SDL's event structures all begin with the type and the timestamp, so translate can read this
  // value back through event.common whatever the kind of event.
  step.event.key.timestamp = at;
  step.event.key.state = SDL_PRESSED;
  // SDL marks auto-repeat with a nonzero byte. The repeat row has one first press at 2 and repeats
  // at 500 and 533, and expects three letters.
  step.event.key.repeat = repeat ? 1 : 0;
  step.event.key.keysym.scancode = scancode;
  // May lie outside Latin: the row with scancode A and sym 0x0444 under Ctrl still expects code 1,
  // which can only come from the key's position.
  step.event.key.keysym.sym = sym;
  step.event.key.keysym.mod = mod;
  return step;
}

// A text event names neither a key nor modifiers, so the translator has to match it to a key-down
// by order and time. Most rows give both the same time; others put the text first (5, then 6) or
// late (5, then 25), and still expect one press.
Step text(const char* utf8, Uint32 at) {
  Step step;
  step.event.type = SDL_TEXTINPUT;
  step.event.text.timestamp = at;
  // strncpy fills what is left of its count with zeros, so the table's texts, at most three bytes
  // long, end in a nul.
  std::strncpy(step.event.text.text, utf8, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
  return step;
}

// Stands for the moment the loop's wait runs out with no event. It gives the translator a chance
// to let go of a waiting key between two events, as at 20 between a key-down at 5 and its text at
// 25.
Step wait_until(Uint32 at) {
  Step step;
  step.event.common.timestamp = at;
  step.wait = true;
  return step;
}

// Runs the steps through a translator as the window's event loop does, ending with the
// wait of an idle loop.
std::vector<KeyEvent> translate(const std::vector<Step>& steps) {
  // A new translator for each call, so a key still waiting at the end of one row cannot pair with
  // the text of the next.
  KeyTranslator translator;
  std::vector<KeyEvent> presses;
  Uint32 last = 0;
  for (const Step& step : steps) {
    // Either call can return presses. Feed cannot settle a right Alt key at its key-down, because
    // text may follow: Q with "@" is "@", while X with no text is Alt+X, which can come out only
    // through expire.
    const auto got = step.wait ? translator.expire(step.event.common.timestamp) : translator.feed(step.event);
    // Appending keeps the order in which the game would read the keys. One step may add none or
    // several: the text "ab" adds two.
    presses.insert(presses.end(), got.begin(), got.end());
    // Set for pauses too, so the closing wait is counted from the last step of either kind.
    last = step.event.common.timestamp;
  }
  // The steps run in time order, so by this moment the window of even the last key-down has run
  // out. Without this call a key still waiting for its text would be lost, and the row for right
  // Alt with no text would read nothing.
  const auto got = translator.expire(last + KeyTranslator::PairWindow);
  presses.insert(presses.end(), got.begin(), got.end());
  return presses;
}

// Recorded events, and the keys the game reads.
// clang-format off
const std::vector<KeyCase<Step>> Cases = {
  // Shift and Caps Lock reach the console through the text.
  {"Shift", {down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 1), down(SDL_SCANCODE_A, 'a', KMOD_LSHIFT, 2),
             text("A", 2)}, keys({"A"})},
  {"Caps Lock", {down(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS, 1), down(SDL_SCANCODE_A, 'a', KMOD_CAPS, 2),
                 text("A", 2)}, keys({"A"})},
  {"Shift with Caps Lock", {down(SDL_SCANCODE_A, 'a', KMOD_CAPS | KMOD_LSHIFT, 2), text("a", 2)}, keys({"a"})},
  {"Shift and a digit key", {down(SDL_SCANCODE_1, '1', KMOD_RSHIFT, 2), text("!", 2)}, keys({"!"})},
  {"Space sends its text too", {down(SDL_SCANCODE_SPACE, ' ', 0, 2), text(" ", 2)}, keys({" "})},

  // Ctrl and Alt combinations come from the key; SDL sends no text for control codes.
  {"Ctrl+letter", {down(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, 1), down(SDL_SCANCODE_C, 'c', KMOD_LCTRL, 2)},
   keys({"\x03"})},
  {"Ctrl+Shift+letter", {down(SDL_SCANCODE_C, 'c', KMOD_LCTRL | KMOD_LSHIFT, 2)}, keys({"\x03"})},
  {"Ctrl+letter, non-Latin layout", {down(SDL_SCANCODE_A, 0x0444, KMOD_RCTRL, 2)}, keys({"\x01"})},
  {"Ctrl+2", {down(SDL_SCANCODE_2, '2', KMOD_LCTRL, 2)}, keys({ext(3)})},
  {"Ctrl+6", {down(SDL_SCANCODE_6, '6', KMOD_LCTRL, 2)}, keys({"\x1e"})},
  {"Ctrl+1 gives nothing", {down(SDL_SCANCODE_1, '1', KMOD_LCTRL, 2)}, keys({})},
  {"Alt+letter, stray text dropped", {down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 1),
                                      down(SDL_SCANCODE_X, 'x', KMOD_LALT, 2), text("x", 2)}, keys({ext(45)})},
  {"Alt+digit, stray text dropped", {down(SDL_SCANCODE_1, '1', KMOD_LALT, 2), text("1", 2)}, keys({ext(120)})},

  // AltGr types what the layout puts there; a right Alt that types the key's own
  // character is Alt.
  {"AltGr with text", {down(SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, 1), down(SDL_SCANCODE_Q, 'q', KMOD_RALT, 2),
                       text("@", 2)}, keys({"@"})},
  {"AltGr (Mode) with text", {down(SDL_SCANCODE_E, 'e', KMOD_MODE, 2), text("\xc3\xa9", 2)}, keys({"\x82"})},
  {"Right Alt typing the key's own letter", {down(SDL_SCANCODE_X, 'x', KMOD_RALT, 2), text("x", 2)}, keys({ext(45)})},
  {"Right Alt with no text", {down(SDL_SCANCODE_X, 'x', KMOD_RALT, 2)}, keys({ext(45)})},

  // Text with no key-down: an input method.
  {"text alone", {text("k", 5)}, keys({"k"})},
  {"text alone, code page 437 letter", {text("\xc3\xa9", 5)}, keys({"\x82"})},
  {"text alone, box drawing", {text("\xe2\x95\x94", 5)}, keys({"\xc9"})},
  {"text alone, no code page 437 equivalent", {text("\xe2\x82\xac", 5)}, keys({})},
  {"text of two characters", {text("ab", 5)}, keys({"a", "b"})},
  {"text with an overlong form, as the terminal reads it", {text("\xc1\x81" "b", 5)}, keys({"b"})},
  {"text ahead of its key-down", {text("k", 5), down(SDL_SCANCODE_K, 'k', 0, 6)}, keys({"k"})},
  {"key-down whose text comes late", {down(SDL_SCANCODE_K, 'k', 0, 5), wait_until(20), text("k", 25)}, keys({"k"})},

  // Dead keys.
  {"dead key alone", {down(SDL_SCANCODE_APOSTROPHE, '\'', 0, 2)}, keys({})},
  {"dead key, then the composed letter", {down(SDL_SCANCODE_APOSTROPHE, '\'', 0, 2),
                                          down(SDL_SCANCODE_E, 'e', 0, 40), text("\xc3\xa9", 40)}, keys({"\x82"})},

  // Auto-repeat: every repeated key-down is a press.
  {"repeat", {down(SDL_SCANCODE_A, 'a', 0, 2), text("a", 2), down(SDL_SCANCODE_A, 'a', 0, 500, true), text("a", 500),
              down(SDL_SCANCODE_A, 'a', 0, 533, true), text("a", 533)}, keys({"a", "a", "a"})},
  {"repeat of a key without text", {down(SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 2),
                                    down(SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 500, true)}, keys({ext(75), ext(75)})},

  // Modifier and lock keys alone.
  {"lone modifiers", {down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 1),
                      down(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, 2),
                      down(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, 3),
                      down(SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, 4),
                      down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 5),
                      down(SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, 6),
                      down(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS, 7),
                      down(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM, 8),
                      down(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 0, 9)}, keys({})},

  // Function keys.
  {"F1", {down(SDL_SCANCODE_F1, SDLK_F1, 0, 2)}, keys({ext(59)})},
  {"Shift+F1", {down(SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, 2)}, keys({ext(84)})},
  {"Ctrl+F1", {down(SDL_SCANCODE_F1, SDLK_F1, KMOD_RCTRL, 2)}, keys({ext(94)})},
  {"Alt+F1", {down(SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, 2)}, keys({ext(104)})},
  {"F11, F12", {down(SDL_SCANCODE_F11, SDLK_F11, 0, 2), down(SDL_SCANCODE_F12, SDLK_F12, 0, 3)},
   keys({ext(133), ext(134)})},
  {"Ctrl+F12", {down(SDL_SCANCODE_F12, SDLK_F12, KMOD_LCTRL, 2)}, keys({ext(138)})},

  // Named keys.
  {"Enter, Backspace, Tab, Esc", {down(SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 2),
                                  down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 3),
                                  down(SDL_SCANCODE_TAB, SDLK_TAB, 0, 4),
                                  down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 5)}, keys({"\r", "\b", "\t", "\x1b"})},
  {"Ctrl+Enter", {down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, 2)}, keys({"\n"})},
  {"Shift+Tab", {down(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, 2)}, keys({ext(15)})},
  {"Delete, Ctrl+Home", {down(SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 2), down(SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, 3)},
   keys({ext(83), ext(119)})},

  // The keypad.
  {"keypad, Num Lock off", {down(SDL_SCANCODE_KP_7, SDLK_KP_7, 0, 2), down(SDL_SCANCODE_KP_8, SDLK_KP_8, 0, 3),
                            down(SDL_SCANCODE_KP_5, SDLK_KP_5, 0, 4), down(SDL_SCANCODE_KP_3, SDLK_KP_3, 0, 5),
                            down(SDL_SCANCODE_KP_0, SDLK_KP_0, 0, 6), down(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, 7)},
   keys({ext(71), ext(72), ext(81), ext(82), ext(83)})},
  {"keypad, Num Lock on", {down(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, 2), text("7", 2),
                           down(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, 3), text(".", 3)}, keys({"7", "."})},
  {"keypad signs and Enter", {down(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, 2), text("+", 2),
                              down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 3)}, keys({"+", "\r"})},

  // Pause, Break, Alt+Enter: the console's own business once the key arrives.
  {"Pause, then a key, then another", {down(SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, 2),
                                       down(SDL_SCANCODE_A, 'a', 0, 3), text("a", 3),
                                       down(SDL_SCANCODE_B, 'b', 0, 4), text("b", 4)}, keys({"b"})},
  {"Pause ended by a lone modifier", {down(SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, 2),
                                      down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 3),
                                      down(SDL_SCANCODE_B, 'b', 0, 4), text("b", 4)}, keys({"b"})},
  {"Ctrl+Pause", {down(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, 1),
                  down(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, 2)}, keys({}), true},
  {"Ctrl+Scroll Lock", {down(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_RCTRL, 2)}, keys({}), true},
  {"Alt+Enter", {down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, 2)}, keys({})},
  {"unknown key", {down(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 0, 2)}, keys({})},
};
// clang-format on

TEST(KeyTranslator, RecordedSequencesGiveTheTableEntries) { expect_keys_read(Cases, translate); }

// What poll_key does not show: the scan code that goes with a character.
TEST(KeyTranslator, CharactersCarryTheirKeysScanCode) {
  // Compares whole KeyEvents straight from translate, without passing them through the console, so
  // the scan code and modifier bits can be checked as well as the character.
  struct ScanCase {
    const char* label;
    std::vector<Step> steps;
    // In order: the kind of key, its character, the scan code and the modifiers. The first row
    // expects 'A' from scan code 30 with Shift held.
    KeyEvent expected;
  };
  // Text alone has no key behind it, so its scan code and modifiers are 0 even for a capital. The
  // AltGr row keeps Q's scan code 16 but drops Alt, or "@" would count as an Alt combination.
  // Ctrl+Z stays the letter 'z' with CtrlDown here; it is not yet a control code.
  const std::vector<ScanCase> cases = {
      {"key-down and its text",
       {down(SDL_SCANCODE_A, 'a', KMOD_LSHIFT, 2), text("A", 2)},
       {Key::Character, 'A', 30, ShiftDown}},
      {"text alone", {text("A", 2)}, {Key::Character, 'A', 0, 0}},
      {"AltGr text loses the Alt",
       {down(SDL_SCANCODE_Q, 'q', KMOD_RALT, 2), text("@", 2)},
       {Key::Character, '@', 16, 0}},
      {"keypad digit", {down(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, 2), text("7", 2)}, {Key::Character, '7', 71, 0}},
      {"Ctrl+letter", {down(SDL_SCANCODE_Z, 'z', KMOD_LCTRL, 2)}, {Key::Character, 'z', 44, CtrlDown}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto presses = translate(c.steps);
    // Has to stop the test on a wrong count, since indexing an empty vector below would be
    // undefined. It also catches a key-down and its text coming out as two presses.
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0], c.expected);
  }
}

// The event loop waits for a key's text only until the deadline; with nothing
// waiting it blocks without one.
TEST(KeyTranslator, DeadlineOnlyWhileAKeyWaitsForItsText) {
  // One translator serves the whole test, and each check depends on the state the calls before it
  // left, so the order of the lines matters.
  KeyTranslator translator;
  EXPECT_FALSE(translator.deadline());
  // The apostrophe key acts as a dead key here: its text never comes, so only expire can end the
  // wait.
  translator.feed(down(SDL_SCANCODE_APOSTROPHE, '\'', 0, 100).event);
  // ASSERT, because the next line dereferences the deadline.
  ASSERT_TRUE(translator.deadline());
  // The deadline counts from the event's own timestamp, not from a clock read when it is fed, so a
  // key-down at 100 gives exactly 100 + PairWindow.
  EXPECT_EQ(*translator.deadline(), 100 + KeyTranslator::PairWindow);
  // One tick early. An empty result alone proves little, because this key gives no press at the
  // deadline either; the check after it shows that the key is still waiting.
  EXPECT_TRUE(translator.expire(100 + KeyTranslator::PairWindow - 1).empty());
  EXPECT_TRUE(translator.deadline());
  // The limit is inclusive: at the deadline itself the key is given up, and with no text it yields
  // no press, as in the table's row for a dead key alone.
  EXPECT_TRUE(translator.expire(100 + KeyTranslator::PairWindow).empty());
  // A deadline left standing in the past would end each later wait of the loop at once, and an
  // idle window would spin.
  EXPECT_FALSE(translator.deadline());
  // F1 types no text, so there is nothing to wait for: its press is settled in feed and no
  // deadline is set.
  translator.feed(down(SDL_SCANCODE_F1, SDLK_F1, 0, 200).event);
  EXPECT_FALSE(translator.deadline());
}

}  // namespace
}  // namespace console
