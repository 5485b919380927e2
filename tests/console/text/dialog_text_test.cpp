// The dialogs' text in UTF-8: each code shows its screen glyph, line breaks stay.
#include "console/text/dialog_text.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

TEST(DialogText, EachCodeShowsItsGlyphAndLineBreaksStay) {
  const struct {
    std::string cp437;
    std::string utf8;
  } cases[] = {
      {"Line:12\nIllegal function call\nContinue?", "Line:12\nIllegal function call\nContinue?"},
      // Control codes are the screen's pictures, not controls a message box would act on.
      {"\x01\x09\x0d\x1b", "\u263a\u25cb\u266a\u2190"},
      {"\x7f", "\u2302"},
      {"\x80\xe1\xdb\xff", "\u00c7\u00df\u2588\u00a0"},
      {std::string(1, '\0'), " "},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_from_cp437(c.cp437), c.utf8) << c.cp437;
}

}  // namespace
}  // namespace console
