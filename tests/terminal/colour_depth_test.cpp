// The colour depth as the terminal's description gives it, and the colours written.
#include "console/terminal/colour_depth.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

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

// A directory of terminal descriptions, named in TERMINFO for the test's length: one
// good entry and the files a description must never be read from.
class TerminfoDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), "/tmp/terminfo-XXXXXX");
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    directory_ = name.data();
    ASSERT_EQ(mkdir((directory_ + "/x").c_str(), 0700), 0);
    // A legacy entry: magic 0432, two bytes of names, no booleans, 14 numbers of
    // which the last, `colors`, is 256, no strings.
    const std::string header("\x1a\x01\x02\x00\x00\x00\x0e\x00\x00\x00\x00\x00x\x00", 14);
    std::string numbers(26, '\xff');
    numbers += std::string("\x00\x01", 2);
    write_file("x/xgood", header + numbers);
    write_file("x/xlong", header + numbers + std::string(32768, '\0'));
    ASSERT_EQ(mkfifo((directory_ + "/x/xfifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (directory_ + "/x/xzero").c_str()), 0);
    ASSERT_EQ(mkdir((directory_ + "/x/xdir").c_str(), 0700), 0);
    // NOLINTBEGIN(concurrency-mt-unsafe): the test's one thread
    const char* terminfo = std::getenv("TERMINFO");
    saved_terminfo_ = terminfo ? std::optional<std::string>(terminfo) : std::nullopt;
    setenv("TERMINFO", directory_.c_str(), 1);
    // NOLINTEND(concurrency-mt-unsafe)
  }
  void TearDown() override {
    // NOLINTBEGIN(concurrency-mt-unsafe): the test's one thread
    if (saved_terminfo_) {
      setenv("TERMINFO", saved_terminfo_->c_str(), 1);
    } else {
      unsetenv("TERMINFO");
    }
    // NOLINTEND(concurrency-mt-unsafe)
    for (const char* name : {"x/xgood", "x/xlong", "x/xfifo", "x/xzero"}) unlink((directory_ + "/" + name).c_str());
    rmdir((directory_ + "/x/xdir").c_str());
    rmdir((directory_ + "/x").c_str());
    rmdir(directory_.c_str());
  }
  void write_file(const std::string& name, const std::string& bytes) {
    std::FILE* file = std::fopen((directory_ + "/" + name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }

  std::string directory_;
  std::optional<std::string> saved_terminfo_;
};

TEST_F(TerminfoDirectory, ReadsOnlyARegularFileOfAnEntrysSizeAndNeverWaits) {
  const auto good = read_terminfo_entry("xgood");
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(terminfo_colours(*good), 256);
  // Each is found first, so it decides: an unknown terminal, at once.
  for (const char* term : {"xlong", "xfifo", "xzero", "xdir"}) {
    EXPECT_EQ(read_terminfo_entry(term), std::nullopt) << term;
  }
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

TEST(ColourDepth, ForegroundAndBackgroundParametersAtEachDepth) {
  struct Case {
    ColourDepth depth;
    std::uint8_t index;
    const char* foreground;
    const char* background;
  };
  const Case cases[] = {
      {ColourDepth::Direct, 10, "38;2;85;255;85", "48;2;85;255;85"},
      {ColourDepth::Indexed256, 10, "38;5;83", "48;5;83"},
      {ColourDepth::Ansi16, 2, "32", "42"},
      {ColourDepth::Ansi16, 10, "92", "102"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.index));
    const std::uint32_t rgb = CgaPalette[c.index] & 0xFFFFFF;
    std::string foreground;
    std::string background;
    append_foreground(foreground, c.depth, c.index, rgb);
    append_background(background, c.depth, c.index, rgb);
    EXPECT_EQ(foreground, c.foreground);
    EXPECT_EQ(background, c.background);
  }
}

}  // namespace
}  // namespace console
