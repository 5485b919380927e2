// The character set the terminal is sent, as the locale's environment names it.
#include "console/text/character_set.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(CharacterSet, FollowsTheLocaleThatTheEnvironmentNames) {
  const struct {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    CharacterSet expected;
  } cases[] = {
      {"", "", "en_GB.UTF-8", CharacterSet::Utf8},
      {"", "", "C.UTF-8", CharacterSet::Utf8},
      {"", "", "de_DE.utf8", CharacterSet::Utf8},
      {"", "", "sr_RS.UTF-8@latin", CharacterSet::Utf8},
      {"", "", "en_US.ISO-8859-1", CharacterSet::Latin1},
      {"", "", "de_DE.iso88591", CharacterSet::Latin1},
      {"", "", "fr_FR.ISO-8859-15@euro", CharacterSet::Latin9},
      {"", "", "ru_RU.KOI8-R", CharacterSet::Ascii},
      {"", "", "C", CharacterSet::Ascii},
      {"", "", "POSIX", CharacterSet::Ascii},
      {"", "", "", CharacterSet::Ascii},  // no locale at all is "C"
      // LC_ALL over LC_CTYPE over LANG, the first that is set.
      {"C", "", "en_GB.UTF-8", CharacterSet::Ascii},
      {"", "en_GB.UTF-8", "C", CharacterSet::Utf8},
      {"", "C", "en_GB.UTF-8", CharacterSet::Ascii},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(character_set_from_locale(c.lc_all, c.lc_ctype, c.lang), c.expected)
        << c.lc_all << " | " << c.lc_ctype << " | " << c.lang;
  }
}

}  // namespace
}  // namespace console
