// The UTF-8 codec: the encoder at each length's bounds, and the decoder on the forms
// that must be characters, the ones that must not (overlong, surrogate, too large,
// broken off), and the ones that are not finished yet.
#include "console/text/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace console {
namespace {

TEST(Utf8, EncodesEachLengthAtItsBounds) {
  const struct {
    char32_t code_point;
    std::string bytes;
    // clang-format off
  } cases[] = {
      {0x00, std::string(1, '\0')}, {0x7F, "\x7f"},
      {0x80, "\xc2\x80"},           {0x7FF, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},      {0x263A, "\xe2\x98\xba"},  {0xFFFF, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"}, {0x1F600, "\xf0\x9f\x98\x80"}, {0x10FFFF, "\xf4\x8f\xbf\xbf"},
  };
  // clang-format on
  for (const auto& c : cases) {
    std::string out;
    append_utf8(out, c.code_point);
    EXPECT_EQ(out, c.bytes) << "U+" << std::hex << static_cast<unsigned>(c.code_point);
    // What the encoder writes, the decoder reads back whole.
    const Utf8Step step = decode_utf8_character(out);
    EXPECT_EQ(step.kind, Utf8Step::Character);
    EXPECT_EQ(step.length, out.size());
    EXPECT_EQ(step.code_point, c.code_point);
  }
}

// The decoder run over all of `bytes`: each step as U+XXXX, "bad/N" or "more".
std::string steps_of(std::string_view bytes) {
  std::string text;
  while (!bytes.empty()) {
    const Utf8Step step = decode_utf8_character(bytes);
    char buffer[24];
    if (step.kind == Utf8Step::Character) {
      std::snprintf(buffer, sizeof buffer, "U+%04X ", static_cast<unsigned>(step.code_point));
    } else if (step.kind == Utf8Step::Invalid) {
      std::snprintf(buffer, sizeof buffer, "bad/%zu ", step.length);
    } else {
      text += "more";
      return text;
    }
    text += buffer;
    bytes.remove_prefix(step.length);
  }
  return text;
}

TEST(Utf8, DecodesOnlyTheShortestWellFormedForms) {
  const struct {
    const char* name;
    std::string bytes;
    std::string steps;
    // clang-format off
  } cases[] = {
      // Characters of each length.
      {"ascii", "a~", "U+0061 U+007E "},
      {"two bytes", "\xc3\xa9", "U+00E9 "},
      {"three bytes", "\xe2\x95\x94", "U+2554 "},
      {"four bytes", "\xf0\x9f\x98\x80", "U+1F600 "},
      {"largest", "\xf4\x8f\xbf\xbf", "U+10FFFF "},
      // Overlong forms: no ASCII byte may come in under a longer form.
      {"overlong slash, two bytes", "\xc0\xaf", "bad/1 bad/1 "},
      {"overlong nul, two bytes", "\xc1\x80", "bad/1 bad/1 "},
      {"overlong esc, three bytes", "\xe0\x80\x9b" "a", "bad/1 bad/1 bad/1 U+0061 "},
      {"overlong, four bytes", "\xf0\x8f\xbf\xbf", "bad/1 bad/1 bad/1 bad/1 "},
      // Surrogates and code points past U+10FFFF are no characters.
      {"surrogate", "\xed\xa0\x80", "bad/1 bad/1 bad/1 "},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "bad/1 bad/1 bad/1 bad/1 "},
      {"lead byte F5", "\xf5\x80\x80\x80", "bad/1 bad/1 bad/1 bad/1 "},
      {"byte FF", "\xff" "b", "bad/1 U+0062 "},
      // A character broken off: the bytes so far are dropped, the next byte starts again.
      {"stray continuation", "\x80" "b", "bad/1 U+0062 "},
      {"broken two-byte", "\xc3" "a", "bad/1 U+0061 "},
      {"broken four-byte", "\xf0\x9f\x98" "a", "bad/3 U+0061 "},
      {"broken by a new lead", "\xe2\x95\xc3\xa9", "bad/2 U+00E9 "},
      // Not finished yet: more bytes are needed before anything can be said.
      {"unfinished two-byte", "\xc3", "more"},
      {"unfinished four-byte", "\xf0\x9f\x98", "more"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(steps_of(c.bytes), c.steps) << c.name;
}

TEST(Utf8, AWholeTextKeepsItsCharactersAndSkipsTheRest) {
  const std::vector<char32_t> expected = {U'a', 0xE9, 0x2554, 0x1F600, U'b'};
  // An overlong slash, a surrogate and a character cut short at the end between them.
  EXPECT_EQ(decode_utf8("a\xc0\xaf\xc3\xa9\xed\xa0\x80\xe2\x95\x94\xf0\x9f\x98\x80"
                        "b\xe2\x95"),
            expected);
}

}  // namespace
}  // namespace console
