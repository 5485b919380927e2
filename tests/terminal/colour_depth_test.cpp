// The colour depth as the terminal's description gives it, and the colours written.
#include "console/terminal/colour_depth.h"

#include <gtest/gtest.h>

#include "console/screen/text_screen.h"

namespace console {
namespace {

TEST(ColourDepth, ChosenFromTheTerminalsDescription) {
  struct Case {
    const char* term;
    const char* colorterm;
    std::optional<int> colours;
    ColourDepth expected;
  };
  const Case cases[] = {
      {"xterm-256color", "truecolor", 256, ColourDepth::Direct},
      {"tmux-256color", "24bit", 256, ColourDepth::Direct},
      {"xterm-direct", "", 16777216, ColourDepth::Direct},
      {"xterm-256color", "", 256, ColourDepth::Indexed256},
      {"screen-256color", "", std::nullopt, ColourDepth::Indexed256},
      {"xterm", "", 8, ColourDepth::Ansi16},
      {"linux", "", 8, ColourDepth::Ansi16},
      {"vt100", "", std::nullopt, ColourDepth::Ansi16},
      {"", "", std::nullopt, ColourDepth::Ansi16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_colour_depth(c.term, c.colorterm, c.colours), c.expected) << c.term << " " << c.colorterm;
  }
}

TEST(ColourDepth, ReadsColoursFromTheInstalledTerminfo) {
  const auto xterm256 = read_terminfo_entry("xterm-256color");
  const auto linux_console = read_terminfo_entry("linux");
  if (!xterm256 || !linux_console) GTEST_SKIP() << "no terminfo entries installed";
  EXPECT_EQ(terminfo_colours(*xterm256), 256);
  EXPECT_EQ(terminfo_colours(*linux_console), 8);
  EXPECT_EQ(terminfo_colours("not a terminfo entry"), std::nullopt);
  EXPECT_EQ(terminfo_colours(xterm256->substr(0, 20)), std::nullopt) << "cut short";
  EXPECT_EQ(read_terminfo_entry("../../etc/passwd"), std::nullopt);
}

TEST(ColourDepth, Nearest256ColourAvoidsTheThemedSixteen) {
  // The CGA palette's levels 00, 55, AA, FF land on the cube's 0, 95, 175, 255 and
  // the greys on the ramp.
  const std::uint8_t expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(nearest_256_colour(CgaPalette[i] & 0xFFFFFF), expected[i]) << i;
  for (std::uint32_t rgb = 0; rgb < 0x1000000; rgb += 0x010203) EXPECT_GE(nearest_256_colour(rgb), 16);
}

TEST(ColourDepth, AnsiColoursFollowTheirOwnOrder) {
  // Palette: black, blue, green, cyan, red, magenta, brown, grey.
  // ANSI:    black, red, green, yellow, blue, magenta, cyan, white.
  const std::uint8_t expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (std::uint8_t i = 0; i < 8; ++i) EXPECT_EQ(ansi_colour(i), expected[i]);
  std::string sgr;
  append_foreground(sgr, ColourDepth::Ansi16, 9, 0);  // light blue
  EXPECT_EQ(sgr, "94");
}

}  // namespace
}  // namespace console
