// Typing that comes as text: a phone's keyboard, an input method, dictation and pastes,
// from the input's successive texts through the real console's push_key to the keys
// the game reads with poll_key.
#include "console/web/input_typing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/keyboard/polled_keys.h"

namespace console {
namespace {

struct Case {
  const char* label;
  std::vector<std::string> inputs;  // the input's text after each input event; "" after a clear
  std::string expected;             // what poll_key yields, each key in brackets
  std::string shown;                // what the input holds at the end
};

const std::string Bs = "\b";
// "日本" and an emoji: characters code page 437 lacks.
const std::string Japanese = "\xe6\x97\xa5\xe6\x9c\xac";
const std::string Emoji = "\xf0\x9f\x98\x80";

// clang-format off
const std::vector<Case> Cases = {
  {"a letter at a time", {"n", "no", "nor"}, keys({"n", "o", "r"}), "nor"},
  {"a phone's Backspace", {"nort", "nor"}, keys({"n", "o", "r", "t", Bs}), "nor"},
  {"a word the keyboard replaced", {"nrth", "north"},
   keys({"n", "r", "t", "h", Bs, Bs, Bs, "o", "r", "t", "h"}), "north"},
  {"a correction in the middle", {"nirth", "north"}, keys({"n", "i", "r", "t", "h", Bs, Bs, Bs, Bs, "o", "r", "t", "h"}),
   "north"},
  {"a composition committed that code page 437 lacks", {"nort", "nort" + Japanese}, keys({"n", "o", "r", "t"}),
   "nort" + Japanese},
  {"deleting what was never sent deletes nothing", {"nort" + Japanese, "nort" + Japanese.substr(0, 3), "nort", "nor"},
   keys({"n", "o", "r", "t", Bs}), "nor"},
  {"a word replaced behind an emoji", {"a" + Emoji + "b", "a" + Emoji + "c"}, keys({"a", "b", Bs, "c"}), "a" + Emoji + "c"},
  {"an accented letter committed", {"caf", "caf\xc3\xa9"}, keys({"c", "a", "f", "\x82"}), "caf\xc3\xa9"},
  {"Enter from a phone's keyboard", {"look", "look\n"}, keys({"l", "o", "o", "k", "\r"}), ""},
  {"dictation with a line break", {"go n\nlook"}, keys({"g", "o", " ", "n", "\r", "l", "o", "o", "k"}), "look"},
  {"a line break as CR LF is one Enter", {"x\r\ny"}, keys({"x", "\r", "y"}), "y"},
  {"control characters type nothing", {"a\tb"}, keys({"a", "b"}), "a\tb"},
  {"a new line after a key wait", {"x", "", "look"}, keys({"x", "l", "o", "o", "k"}), "look"},
};
// clang-format on

TEST(InputTyping, EachChangeOfTheInputIsTypedAsTheDifference) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.label);
    InputTyping typing;
    std::vector<KeyEvent> presses;
    for (const std::string& input : c.inputs) {
      if (input.empty()) {
        typing.clear();
        continue;
      }
      const auto more = typing.follow(input);
      presses.insert(presses.end(), more.begin(), more.end());
    }
    EXPECT_EQ(polled_after(presses), c.expected);
    EXPECT_EQ(typing.shown(), c.shown);
  }
}

TEST(InputTyping, PastedTextTypesEachCharacterAndEachLineBreakOnce) {
  EXPECT_EQ(polled_after(presses_for_text("go n")), keys({"g", "o", " ", "n"}));
  EXPECT_EQ(polled_after(presses_for_text("caf\xc3\xa9\n")), keys({"c", "a", "f", "\x82", "\r"}));
  EXPECT_EQ(polled_after(presses_for_text("a\r\nb\rc\n\nd")), keys({"a", "\r", "b", "\r", "c", "\r", "\r", "d"}));
  // Characters code page 437 lacks, and control characters, are dropped.
  EXPECT_EQ(polled_after(presses_for_text("a\xe2\x82\xac\tb\b")), keys({"a", "b"}));
  EXPECT_EQ(polled_after(presses_for_text("\xe2\x98\xba")), keys({"\x01"}));
}

}  // namespace
}  // namespace console
